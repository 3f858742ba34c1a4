/*
 * Pins the game's tuning tables: which elements beat which, which item a draw number gives, and
 * what levels cost. The two draw functions map a number to an item kind and are checked directly,
 * first at the edges of each band and then over their whole range. The random draws are checked
 * through the shared generator, so those results depend on the seed and on the order of calls.
 */
#include "platform/Random.h"
#include "rules/Item.h"
#include "rules/Tuning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using E = enumElement;

TEST(TuningTest, ElementAdvantageTable) {
  // The attacker is the key and the elements it beats are the value, compared in order. Electric
  // and None beat nothing but still need an entry, because the loop below asks for each named
  // element.
  const std::map<E, std::vector<E>> expected = {
      {E::Fire, {E::Nature, E::Ice, E::Wind}},
      {E::Water, {E::Fire, E::Robot, E::Fighting}},
      {E::Nature, {E::Water, E::Robot, E::Earth, E::Wind}},
      {E::Wind, {E::Earth, E::Flying}},
      {E::Earth, {E::Fire, E::Poison, E::Water, E::Electric}},
      {E::Holy, {E::Dark, E::Magic}},
      {E::Dark, {E::Holy, E::Magic}},
      {E::Flying, {E::Earth, E::Nature, E::Fighting}},
      {E::Ice, {E::Flying, E::Nature, E::Earth}},
      {E::Robot, {E::Earth, E::Ice, E::Poison, E::Wind}},
      {E::Fighting, {E::Poison, E::Dark, E::Robot}},
      {E::Poison, {E::Nature, E::Fighting, E::Water}},
      {E::Electric, {}},
      {E::Magic, {E::Fighting, E::Poison, E::Wind}},
      {E::None, {}},
  };
  for (const auto& [member, name] : EnumTraits<E>::names) {
    // A fatal check, since at() on the next line would throw for an element that has no entry
    // here.
    ASSERT_TRUE(expected.count(member)) << name;
    EXPECT_EQ(Tuning::GetElementAdvantage(member), expected.at(member)) << name;
  }
  // An element outside the enumeration (a damaged file) beats nothing.
  EXPECT_TRUE(Tuning::GetElementAdvantage(static_cast<E>(99)).empty());
}

TEST(TuningTest, ElementAdvantageIsNotSymmetric) {
  auto beats = [](E attacker, E defender) {
    auto list = Tuning::GetElementAdvantage(attacker);
    return std::find(list.begin(), list.end(), defender) != list.end();
  };
  EXPECT_TRUE(beats(E::Earth, E::Electric));
  // A missing reverse entry is not a rule for every pair: Holy and Dark each beat the other.
  EXPECT_FALSE(beats(E::Electric, E::Earth));
  EXPECT_TRUE(beats(E::Holy, E::Magic));
  EXPECT_TRUE(beats(E::Dark, E::Magic));
  EXPECT_FALSE(beats(E::Magic, E::Holy));
}

TEST(TuningTest, CommonDrawRowsAtTheirBoundaries) {
  // Bands are 14 numbers wide, so 83 is still the Dagger (83 / 14 = 5) and 84 starts the boots. 98
  // would begin an eighth band, but falls to the boots as well.
  const std::pair<int, std::string> cases[] = {
      {0, "DiscountRing"},     {13, "DiscountRing"},    {14, "Bracer"},          {27, "Bracer"},
      {28, "Broadsword"},      {41, "Broadsword"},      {42, "Buckler"},         {55, "Buckler"},
      {56, "RubyNecklace"},    {69, "RubyNecklace"},    {70, "Dagger"},          {83, "Dagger"},
      {84, "AdventurerBoots"}, {97, "AdventurerBoots"}, {98, "AdventurerBoots"},
  };
  for (const auto& [r, kind] : cases) EXPECT_EQ(Tuning::FirstTierItemForDraw(r), kind) << r;
}

TEST(TuningTest, UncommonDrawRowsAtTheirBoundaries) {
  // Here the bands are 10 wide. 90 is one past the ninth band and goes to the HasteGlove.
  const std::pair<int, std::string> cases[] = {
      {0, "CriticalMallet"},    {9, "CriticalMallet"},    {10, "EvasiveBoots"}, {19, "EvasiveBoots"},
      {20, "GoldenBow"},        {29, "GoldenBow"},        {30, "DeadlyPlant"},  {39, "DeadlyPlant"},
      {40, "HealingOrb"},       {49, "HealingOrb"},       {50, "AegisShield"},  {59, "AegisShield"},
      {60, "RegenerationRing"}, {69, "RegenerationRing"}, {70, "WarriorSword"}, {79, "WarriorSword"},
      {80, "HasteGlove"},       {89, "HasteGlove"},       {90, "HasteGlove"},
  };
  for (const auto& [r, kind] : cases) EXPECT_EQ(Tuning::UncommonItemForDraw(r), kind) << r;
}

// Each draw value is equally likely, so the shares are the counts of values
// per kind: 15 of 99 for the boots, 14 for each other common kind; 11 of 91
// for the glove, 10 for each other uncommon kind.
TEST(TuningTest, DrawSharesPerKind) {
  // Counting creates an entry only for a kind that was actually drawn, so the map sizes below give
  // the number of kinds that can be reached.
  std::map<std::string, int> common, uncommon;
  // Both upper bounds are inclusive: 6 x 14 + 15 makes 99 values here, and 8 x 10 + 11 makes 91 in
  // the next loop.
  for (int r = 0; r <= 98; ++r) ++common[Tuning::FirstTierItemForDraw(r)];
  for (int r = 0; r <= 90; ++r) ++uncommon[Tuning::UncommonItemForDraw(r)];
  ASSERT_EQ(common.size(), 7u);
  ASSERT_EQ(uncommon.size(), 9u);
  for (const auto& [kind, count] : common) EXPECT_EQ(count, kind == "AdventurerBoots" ? 15 : 14) << kind;
  for (const auto& [kind, count] : uncommon) EXPECT_EQ(count, kind == "HasteGlove" ? 11 : 10) << kind;
  EXPECT_FALSE(common.count("Emerald") || uncommon.count("Emerald"));
}

TEST(TuningTest, DrawsMakeFreshItemsOfTheirTierFromTheSharedSource) {
  // A fixed seed makes the run repeatable, so the checks on which kinds turn up cannot fail by
  // chance from one run to the next.
  Random::Seed(7);
  std::set<std::string> commonSeen, uncommonSeen;
  std::vector<std::string> firstRun;
  // Enough rounds for each kind to appear: even a share of 10 in 91 comes up about 44 times in 400
  // draws.
  for (int i = 0; i < 400; ++i) {
    auto common = Tuning::GetRandomFirstTierItem();
    auto uncommon = Tuning::GetRandomUncommonItem();
    ASSERT_TRUE(common && uncommon);
    EXPECT_EQ(common->ThisRarity, RarityName::Common);
    EXPECT_EQ(uncommon->ThisRarity, RarityName::Uncommon);
    EXPECT_FALSE(common->ArrayItemStats.empty());
    commonSeen.insert(common->ClassName());
    uncommonSeen.insert(uncommon->ClassName());
    if (i < 20) firstRun.push_back(common->ClassName());
  }
  EXPECT_EQ(commonSeen.size(), 7u);
  EXPECT_EQ(uncommonSeen.size(), 9u);
  EXPECT_FALSE(uncommonSeen.count("Emerald"));

  // Seeding with the same value again restarts the sequence, so the first 20 common draws must
  // repeat.
  Random::Seed(7);
  for (const std::string& kind : firstRun) {
    EXPECT_EQ(Tuning::GetRandomFirstTierItem()->ClassName(), kind);
    // The result is dropped but the draw is needed. Both tiers take from one source, so leaving it
    // out would shift each later common draw.
    Tuning::GetRandomUncommonItem();
  }
}

TEST(TuningTest, LevelUpCostsAboveLevelTen) {
  // With 24 entries the last index is 23, which is where the loop below ends.
  EXPECT_EQ(std::size(Tuning::PlayerMonsterLevelUPCost), 24u);
  EXPECT_EQ(Tuning::PlayerMonsterLevelUPCost[10], 860);
  // Index 11 holds zero, between the 860 before it and the flat 1000 from index 12 on.
  EXPECT_EQ(Tuning::PlayerMonsterLevelUPCost[11], 0);
  for (int level = 12; level <= 23; ++level) EXPECT_EQ(Tuning::PlayerMonsterLevelUPCost[level], 1000) << level;
  EXPECT_EQ(std::size(Tuning::PlayerMaxExp), 11u);
  EXPECT_EQ(Tuning::PlayerMaxExp[10], 99999);
}

}  // namespace
