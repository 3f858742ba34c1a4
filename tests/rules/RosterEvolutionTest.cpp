#include "rules/Evolution.h"
#include "rules/MonsterRoster.h"

#include <gtest/gtest.h>

// Every evolution entry names two existing kinds by their exact names, so
// the library, the evolution screen and the decks find them.
TEST(RosterEvolution, EveryEntryNamesExistingKinds) {
  for (const EvolutionEntry& entry : EvolutionLines()) {
    SCOPED_TRACE(std::string(entry.MonsterName) + " -> " + std::string(entry.MonsterEvolve));
    auto base = CreateMonster(entry.MonsterName);
    auto evolved = CreateMonster(entry.MonsterEvolve);
    ASSERT_NE(base, nullptr);
    ASSERT_NE(evolved, nullptr);
    EXPECT_EQ(base->name, entry.MonsterName);
    EXPECT_EQ(evolved->name, entry.MonsterEvolve);
    EXPECT_GT(entry.LevelReq, 1);
    EXPECT_EQ(GetBaseMonsterName(entry.MonsterName), entry.MonsterName) << "a base is never itself evolved";
  }
}

TEST(RosterEvolution, LinesInLibraryOrder) {
  auto lines = EvolutionLines();
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines.front().MonsterName, "Fire Dragon");
  EXPECT_EQ(lines.front().LevelReq, 4);
  EXPECT_EQ(lines.front().MonsterEvolve, "Flaming Dragon");
  EXPECT_EQ(lines[1].MonsterEvolve, "Inferno Dragon");
  EXPECT_EQ(lines[1].LevelReq, 11);
  EXPECT_EQ(lines[15].MonsterEvolve, "Blossom");
  EXPECT_EQ(lines[15].LevelReq, 15);
  EXPECT_EQ(lines.back().MonsterName, "Tech Robot");
  EXPECT_EQ(lines.back().LevelReq, 14);
  EXPECT_EQ(lines.back().MonsterEvolve, "Tanker Robot");
}

TEST(RosterEvolution, BaseOfALine) {
  const std::pair<const char*, const char*> cases[] = {
      {"Inferno Dragon", "Fire Dragon"},  // second form: from the base, not the first evolution
      {"Flaming Dragon", "Fire Dragon"},
      {"Fire Dragon", "Fire Dragon"},
      {"Magma Golem", "Earth Golem"},     // evolution without class derivation
      {"Snow Bomb", "Bomb"},
      {"Phantom", "Phantom"},             // no line at all
      {"FlamingDragon", "FlamingDragon"}, // names, not class names
  };
  for (const auto& [name, base] : cases) EXPECT_EQ(GetBaseMonsterName(name), base) << name;
}
