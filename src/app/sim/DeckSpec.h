#pragma once
// The deck of a simulated battle as one line of text:
//
//   "Fire Dragon:5,Breeze:4[Broadsword+Leather Armor],Bee"
//
// Entries are separated by commas, in summon-bar order (at most six). Each
// is a monster kind as the game writes it (spaces optional), an optional
// ":level" (1 when left out) and an optional list of worn items in square
// brackets, joined by '+', worn in slots 0, 1, ... in that order.
#include "battle/BattleHarness.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// Monster levels the simulator accepts.
constexpr int kMinMonsterLevel = 1;
constexpr int kMaxMonsterLevel = 100;

// A whole number in [min, max] written in full ("5", not "5x" or " 5").
std::optional<int> ParseWholeNumber(std::string_view text, int min, int max);

// The deck the text describes, every name checked against the game's kinds;
// nothing with a one-line reason in *error naming the bad part.
std::optional<std::vector<DeckEntry>> ParseDeckSpec(std::string_view text, std::string* error);

}  // namespace sim
