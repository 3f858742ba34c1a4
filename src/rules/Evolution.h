#pragma once
// The evolution lines: a monster of the base kind at the required level can
// evolve into the evolved kind. A base kind may have two evolutions; the
// second is reached from the base kind, not from the first evolution. The
// monster library is filled from these entries, in this order.
#include <span>
#include <string_view>

struct EvolutionEntry {
  std::string_view MonsterName;    // base kind's name ("Fire Dragon")
  int LevelReq;                    // level the base monster must have
  std::string_view MonsterEvolve;  // evolved kind's name ("Flaming Dragon")
};

// The 20 entries in library order.
std::span<const EvolutionEntry> EvolutionLines();

// The base name of the first entry whose evolved name is `name`, or `name`
// itself: base forms and kinds without evolutions map to themselves. (When
// nothing matches the view is of the argument, so keep that alive.)
std::string_view GetBaseMonsterName(std::string_view name);
