/*
 * Holds the evolution table as compile-time data and answers lookups in it. EvolutionLines hands
 * out a view of the static table, so the view stays valid for the whole program, while
 * GetBaseMonsterName searches it backwards, from evolved name to base name.
 */
#include "rules/Evolution.h"

#include <array>

namespace {

constexpr std::array<EvolutionEntry, 20> kEvolutionLines{{
    {"Fire Dragon", 4, "Flaming Dragon"},
    {"Fire Dragon", 11, "Inferno Dragon"},
    {"Breeze", 7, "Gust"},
    {"Bomb", 5, "Snow Bomb"},
    {"Flora", 6, "Sunflora"},
    {"Fangs", 9, "Vesper"},
    {"Ghost", 8, "Spooky"},
    {"Hardshell", 8, "Spikeshell"},
    {"Bee", 6, "Bumble"},
    {"Bee", 12, "Queen Bee"},
    {"Earth Golem", 8, "Magma Golem"},
    {"Earth Golem", 9, "Ice Golem"},
    {"Deimos", 12, "Deivalos"},
    {"Snakelet", 12, "Hydralet"},
    {"Bud", 7, "Bloom"},
    {"Bud", 15, "Blossom"},
    {"Blaze", 8, "Blaze Kid"},
    {"Grim Stalker", 9, "Grim Reaper"},
    {"Tech Robot", 8, "Metal Robot"},
    {"Tech Robot", 14, "Tanker Robot"},
}};

}  // namespace

std::span<const EvolutionEntry> EvolutionLines() { return kEvolutionLines; }

std::string_view GetBaseMonsterName(std::string_view name) {
  // One step is enough, because no base name in the table is also an evolved name.
  for (const EvolutionEntry& entry : kEvolutionLines) {
    if (entry.MonsterEvolve == name) return entry.MonsterName;
  }
  return name;
}
