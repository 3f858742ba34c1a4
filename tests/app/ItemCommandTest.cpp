/*
 * Runs the item command and checks its exact output, first for a known item as one JSON line, then
 * for an unknown and a missing name, where standard output must stay empty.
 */
#include "SimRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(ItemCommandTest, PrintsOneItemAsOneJsonLine) {
  // In the raw strings \n stays a backslash and an n, as JSON escapes it; only the last, ordinary
  // literal adds a real line break.
  const std::string goldenBow =
      R"({"itemName":"Golden Bow","className":"GoldenBow","rarity":"Uncommon","icon":"Equipment/GoldenBow",)"
      R"("stats":[{"stat":"Attack","value":2.0},{"stat":"RangePlus","value":0.5}],)"
      R"("description":"Attack +2\nRange Attack +0.5 (Only affected Ranged Monsters)\n"})"
      "\n";
  // The display name and the class name must find the same item.
  for (const char* name : {"Golden Bow", "GoldenBow"}) {
    SimRun run = Sim({"item", name});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, goldenBow) << name;
  }
  SimRun ring = Sim({"item", "Discount Ring"});
  EXPECT_NE(ring.out.find(R"("rarity":"Common")"), std::string::npos) << ring.out;
  EXPECT_NE(ring.out.find(R"({"stat":"Cost","value":-1.0})"), std::string::npos) << ring.out;
}

TEST(ItemCommandTest, UnknownItemIsNamedAndExitsWithTwo) {
  SimRun run = Sim({"item", "Wooden Spoon"});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "pebblekin-sim: item: unknown item 'Wooden Spoon'\n");
}

TEST(ItemCommandTest, MissingNameIsAnError) {
  SimRun run = Sim({"item"});
  // Only a nonzero status is required here, not a particular one.
  EXPECT_NE(run.code, 0);
  EXPECT_EQ(run.out, "");
}

}  // namespace
