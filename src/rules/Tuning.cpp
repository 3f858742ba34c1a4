/*
 * Holds the element-advantage table and turns a random number into an item kind for the two reward
 * draws. The mapping from number to kind is kept apart from the random call, so a given number
 * always names the same kind.
 */
#include "rules/Tuning.h"

#include "rules/Item.h"
#include "rules/Misc.h"

std::vector<enumElement> Tuning::GetElementAdvantage(enumElement attacker) {
  using E = enumElement;
  // Each list is one-way and says nothing about the reverse: Water lists Fire but Fire does not
  // list Water, while Holy and Dark list each other.
  switch (attacker) {
    case E::Fire: return {E::Nature, E::Ice, E::Wind};
    case E::Water: return {E::Fire, E::Robot, E::Fighting};
    case E::Nature: return {E::Water, E::Robot, E::Earth, E::Wind};
    case E::Wind: return {E::Earth, E::Flying};
    case E::Earth: return {E::Fire, E::Poison, E::Water, E::Electric};
    case E::Holy: return {E::Dark, E::Magic};
    case E::Dark: return {E::Holy, E::Magic};
    case E::Flying: return {E::Earth, E::Nature, E::Fighting};
    case E::Ice: return {E::Flying, E::Nature, E::Earth};
    case E::Robot: return {E::Earth, E::Ice, E::Poison, E::Wind};
    case E::Fighting: return {E::Poison, E::Dark, E::Robot};
    case E::Poison: return {E::Nature, E::Fighting, E::Water};
    case E::Magic: return {E::Fighting, E::Poison, E::Wind};
    case E::Electric:  // strong against nothing
    case E::None: break;
  }
  return {};
}

const char* Tuning::FirstTierItemForDraw(int r) {
  // Seven rows of 14 values; the last row takes the 99th value as well.
  static constexpr const char* kKinds[] = {"DiscountRing", "Bracer", "Broadsword",     "Buckler",
                                           "RubyNecklace", "Dagger", "AdventurerBoots"};
  // Without this, -14 would give row -1, outside the array.
  if (r < 0) r = 0;
  int row = r / 14;
  // 83 / 14 is row 5 and 84 / 14 is row 6; 98 / 14 is 7, which folds back to row 6.
  return kKinds[row < 6 ? row : 6];
}

const char* Tuning::UncommonItemForDraw(int r) {
  // Nine rows of 10 values; the last row takes the 91st value as well.
  static constexpr const char* kKinds[] = {"CriticalMallet",   "EvasiveBoots", "GoldenBow",
                                           "DeadlyPlant",      "HealingOrb",   "AegisShield",
                                           "RegenerationRing", "WarriorSword", "HasteGlove"};
  if (r < 0) r = 0;
  int row = r / 10;
  // 79 gives row 7 and 80 gives row 8; 90 / 10 is 9, which folds back to row 8.
  return kKinds[row < 8 ? row : 8];
}

std::unique_ptr<_Item> Tuning::GetRandomFirstTierItem() {
  return CreateItem(FirstTierItemForDraw(Misc::Random(0, 98)));
}

std::unique_ptr<_Item> Tuning::GetRandomUncommonItem() { return CreateItem(UncommonItemForDraw(Misc::Random(0, 90))); }
