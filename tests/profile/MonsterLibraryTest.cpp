// The evolution lines and the base form of every monster.
#include "profile/MonsterLibrary.h"

#include <gtest/gtest.h>

namespace {

TEST(MonsterLibrary, HoldsTheTwentyEvolutionLinesInOrder) {
  MonsterLibrary library;
  // This must stop the test on failure, because front() and back() on an empty vector are
  // undefined.
  ASSERT_EQ(library.ArrayDBMonster.size(), 20u);
  const DBMonster& first = library.ArrayDBMonster.front();
  EXPECT_EQ(first.MonsterName, "Fire Dragon");
  EXPECT_EQ(first.LevelReq, 4);
  EXPECT_EQ(first.MonsterEvolve, "Flaming Dragon");
  const DBMonster& last = library.ArrayDBMonster.back();
  EXPECT_EQ(last.MonsterName, "Tech Robot");
  EXPECT_EQ(last.LevelReq, 14);
  EXPECT_EQ(last.MonsterEvolve, "Tanker Robot");
}

TEST(MonsterLibrary, MapsEvolvedFormsToTheirBase) {
  MonsterLibrary library;
  // The second evolution leads straight back to the base in one call, so Inferno Dragon gives Fire
  // Dragon and not Flaming Dragon. A name found in no line, such as Nobody, is returned unchanged.
  struct Case {
    const char* name;
    const char* base;
  } cases[] = {
      {"Inferno Dragon", "Fire Dragon"}, {"Flaming Dragon", "Fire Dragon"}, {"Fire Dragon", "Fire Dragon"},
      {"Queen Bee", "Bee"},              {"Ice Golem", "Earth Golem"},      {"Snow Bomb", "Bomb"},
      {"Phantom", "Phantom"},            {"Nobody", "Nobody"},
  };
  for (const Case& c : cases) EXPECT_EQ(library.GetBaseMonster(c.name), c.base) << c.name;
}

TEST(MonsterLibrary, TheFirstMatchingEntryWins) {
  MonsterLibrary library;
  // Added entries come after the built-in lines. Inferno Dragon already belongs to the Fire Dragon
  // line, so this later Bee entry loses, while Wraith is new and resolves to Phantom.
  library.AddMonsterDB("Bee", 3, "Inferno Dragon");
  library.AddMonsterDB("Phantom", 3, "Wraith");
  EXPECT_EQ(library.GetBaseMonster("Inferno Dragon"), "Fire Dragon");
  EXPECT_EQ(library.GetBaseMonster("Wraith"), "Phantom");
}

}  // namespace
