/*
 * Checks the simulator's text command: looking up one key, listing the keys a language lacks, and
 * refusing bad arguments.
 */
#include "SimRun.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(TextCommandTest, PrintsTheWordForAKey) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // A key is not its own English text: "BASE HP:" prints as "CASTLE HEALTH:", with or without
  // --lang en. A key found nowhere is printed back unchanged and still exits with 0.
  const Case cases[] = {
      {{"text", "BASE HP:"}, "CASTLE HEALTH:\n"},
      {{"text", "BASE HP:", "--lang", "en"}, "CASTLE HEALTH:\n"},
      {{"text", "Daily Limit", "--lang", "id"}, "Limit Harian\n"},
      {{"text", "Blaze Ability", "--lang", "id"},
       "When summoned, apply Burn to all enemy monsters, dealing xxx damage every 2 seconds for 10 seconds\n"},
      {{"text", "Wooden Spoon", "--lang", "id"}, "Wooden Spoon\n"},
  };
  for (const Case& c : cases) {
    SimRun run = Sim(c.args);
    EXPECT_EQ(run.code, 0) << c.args[1] << run.err;
    EXPECT_EQ(run.out, c.out);
  }
}

TEST(TextCommandTest, ListsTheKeysThatFallBackToEnglish) {
  SimRun run = Sim({"text", "--missing", "--lang", "id"});
  ASSERT_EQ(run.code, 0) << run.err;
  std::istringstream lines(run.out);
  std::vector<std::string> keys;
  for (std::string line; std::getline(lines, line);) keys.push_back(line);
  // The count and both ends are pinned, so translating one of these keys or reordering the list
  // means updating this test.
  ASSERT_EQ(keys.size(), 16u);
  EXPECT_EQ(keys.front(), "Items can be equipped by Monsters level 3 or above");
  EXPECT_EQ(keys.back(), "Tech Robot Ability");

  SimRun english = Sim({"text", "--missing", "--lang", "en"});
  EXPECT_EQ(english.code, 0);
  EXPECT_EQ(english.out, "");
}

TEST(TextCommandTest, RefusesAnUnknownLanguageOrNothingToShow) {
  // "EN" is refused although "en" works, so language codes are case-sensitive.
  for (const auto& args : {std::vector<std::string>{"text", "Stage", "--lang", "fr"},
                           std::vector<std::string>{"text", "--missing", "--lang", "EN"},
                           std::vector<std::string>{"text"}}) {
    SimRun run = Sim(args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // rfind with position 0 can match only at the very start, which makes this a prefix check.
    EXPECT_EQ(run.err.rfind("pebblekin-sim: text: ", 0), 0u) << run.err;
  }
}

}  // namespace
