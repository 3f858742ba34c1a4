/*
 * Runs the simulator's monster command in-process and checks the JSON it prints, one object per
 * line, or the one-line error it gives instead. Each test hands its arguments to Sim, checks the
 * exit code first and then parses the captured output with Lines. Expected figures are base plus
 * growth times level minus one, truncated to whole numbers. They are written out by hand for
 * single kinds and recomputed from CreateMonster for the full list. The last test covers refused
 * arguments, which must leave standard output empty.
 */
#include "SimRun.h"
#include "rules/Monster.h"
#include "rules/MonsterRoster.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each line has to be a complete JSON document: parse throws on anything else, an empty line
// included, and the test then fails. The ordered variant keeps keys in printed order, which the
// key list check below depends on.
std::vector<nlohmann::ordered_json> Lines(const std::string& text) {
  std::vector<nlohmann::ordered_json> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
  return lines;
}

}  // namespace

TEST(MonsterCommand, OneKindAtALevel) {
  SimRun run = Sim({"monster", "Flaming Dragon", "--level", "5"});
  ASSERT_EQ(run.code, 0) << run.err;
  auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 1u);
  const auto& m = lines[0];
  std::vector<std::string> keys;
  for (const auto& [key, value] : m.items()) keys.push_back(key);
  // Compares order as well as names, so adding, dropping or moving a printed field means changing
  // this list.
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "prefabName", "rarity", "elements", "tags", "ability", "level",
                                            "cost", "maxHP", "attack", "luck", "aspd", "move", "range", "melee",
                                            "cooldown", "abilityNumber", "totalPower", "description"}));
  EXPECT_EQ(m["name"], "Flaming Dragon");
  EXPECT_EQ(m["prefabName"], "FlamingDragon");
  EXPECT_EQ(m["rarity"], "Common");
  EXPECT_EQ(m["elements"], nlohmann::ordered_json({"Fire", "Flying"}));
  EXPECT_EQ(m["tags"], nlohmann::ordered_json({"AbilityOnDealDamage"}));
  EXPECT_EQ(m["ability"], "Flaming Dragon Ability");
  EXPECT_EQ(m["level"], 5);
  EXPECT_EQ(m["cost"], 15);
  EXPECT_EQ(m["maxHP"], 47);   // 36 + 2.75 x 4
  EXPECT_EQ(m["attack"], 20);  // 12 + 2.2 x 4 = 20.8
  EXPECT_EQ(m["luck"], 21);    // 15 + 1.7 x 4 = 21.8
  EXPECT_EQ(m["aspd"], 2.6);
  EXPECT_EQ(m["range"], 1.4);
  EXPECT_EQ(m["melee"], true);
  // Sums to 256. The quotient 20 / 2.6 is 7.69 and is truncated to 7 before it is multiplied by 5,
  // giving 35.
  EXPECT_EQ(m["abilityNumber"], 6);
  // 5 + 5 x trunc(20 / 2.6) + 5 x 12 + 2 x (47 + 21) + 20
  EXPECT_EQ(m["totalPower"], 5 + 35 + 60 + 136 + 20);
  EXPECT_EQ(m["description"], "Apply Burn when attacking, dealing 6 damage every 2 seconds for 10 seconds");
}

TEST(MonsterCommand, FloatsPrintAsWritten) {
  SimRun run = Sim({"monster", "FireDragon"});
  ASSERT_EQ(run.code, 0) << run.err;
  // Searches the raw text because parsed numbers would hide the difference between 16 and 16.0.
  // The comma in the pattern pins the end of the number, so 1.35 followed by stray
  // single-precision digits would not match.
  EXPECT_NE(run.out.find("\"aspd\":1.35,"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"move\":16.0,"), std::string::npos) << run.out;
}

TEST(MonsterCommand, ItemsAreWornInSlotOrder) {
  // The list mixes a space after a comma, a name with a space in it and names without one, and all
  // of them must be found.
  SimRun run = Sim({"monster", "Bloom", "--items", "Broadsword, Golden Bow,HasteGlove,DiscountRing"});
  ASSERT_EQ(run.code, 0) << run.err;
  auto m = Lines(run.out).at(0);
  EXPECT_EQ(m["attack"], 7 + 2 + 2);
  EXPECT_EQ(m["range"], 4.5);
  EXPECT_EQ(m["aspd"], 1.98);  // 2.2 less 10 %
  EXPECT_EQ(m["cost"], 31);
  EXPECT_EQ(m["melee"], false);
}

TEST(MonsterCommand, NameMayBeGivenInWords) {
  // The kind arrives as two separate arguments, which have to be joined before the lookup; the
  // option after them must not become part of the name.
  SimRun run = Sim({"monster", "Inferno", "Dragon", "--level", "11"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(Lines(run.out).at(0)["prefabName"], "InfernoDragon");
}

// Every kind at level 7: health, attack and luck are the kind's base figure
// plus six steps of its growth, summed in single precision and truncated
// once, worked out here from the kind's raw numbers.
TEST(MonsterCommand, AllKindsOneLineEach) {
  SimRun run = Sim({"monster", "--all", "--level", "7"});
  ASSERT_EQ(run.code, 0) << run.err;
  auto lines = Lines(run.out);
  EXPECT_EQ(lines.size(), 57u);
  std::set<std::string> kinds;
  // Level 7 is six steps above level 1. The float literal keeps the sum in single precision, and
  // the cast drops the fraction: base 12 with growth 2.2 gives 25.2, so 25.
  auto grown = [](float base, float growth) { return static_cast<int>(base + growth * 6.0f); };
  for (const auto& m : lines) {
    const std::string kind = m["prefabName"].get<std::string>();
    kinds.insert(kind);
    EXPECT_EQ(m["level"], 7);
    std::unique_ptr<_Monster> raw = CreateMonster(kind);
    // Stops here on an unknown kind, because the lines below dereference the pointer.
    ASSERT_NE(raw, nullptr) << kind;
    EXPECT_EQ(m["maxHP"], grown(raw->hp, raw->growthhp)) << kind;
    EXPECT_EQ(m["attack"], grown(raw->atk, raw->growthatk)) << kind;
    EXPECT_EQ(m["luck"], grown(raw->luck, raw->growthluck)) << kind;
    // Melee follows from range alone: 1.4 counts as melee, 4.5 does not.
    EXPECT_EQ(m["melee"], raw->range < 2) << kind;
  }
  // The set drops duplicates, so equal sizes mean no kind was printed twice.
  EXPECT_EQ(kinds.size(), lines.size());
  EXPECT_TRUE(kinds.count("PracticeDummy"));
}

TEST(MonsterCommand, RefusesWhatItCannotShow) {
  struct Case {
    std::vector<std::string> args;
    std::string named;  // what the error line must name
  };
  // The levels step just outside the accepted range at both ends (0 and 101), then try a fraction,
  // a word and a number too large for a 32-bit int. Naming a kind together with --all is refused
  // just like giving neither.
  const Case cases[] = {
      {{"monster", "Water Dragon"}, "Water Dragon"},
      {{"monster", "Fire Dragon", "--level", "0"}, "'0'"},
      {{"monster", "Fire Dragon", "--level", "-2"}, "'-2'"},
      {{"monster", "Fire Dragon", "--level", "1.5"}, "'1.5'"},
      {{"monster", "Fire Dragon", "--level", "ten"}, "'ten'"},
      {{"monster", "Fire Dragon", "--level", "101"}, "'101'"},
      {{"monster", "Fire Dragon", "--level", "99999999999"}, "'99999999999'"},
      {{"monster", "--all", "--level", "x"}, "'x'"},
      {{"monster", "Fire Dragon", "--items", "Bracer,Spoon"}, "'Spoon'"},
      {{"monster", "Fire Dragon", "--items", "Bracer,,Dagger"}, "empty item name"},
      {{"monster", "Fire Dragon", "--items", "Emerald"}, "'Emerald'"},
      {{"monster", "Fire Dragon", "--items", "Bracer,Bracer,Bracer,Bracer,Bracer"}, "at most 4"},
      {{"monster"}, "NAME or --all"},
      {{"monster", "Bee", "--all"}, "NAME or --all"},
  };
  for (const Case& c : cases) {
    // Labels a failure with the case's last argument, since all cases share the same checks.
    SCOPED_TRACE(c.args.back());
    SimRun run = Sim(c.args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    // Exactly one newline means the reason is a single line, with no usage text after it.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}
