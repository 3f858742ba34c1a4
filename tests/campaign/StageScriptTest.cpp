// Stage scripts as the battle drives them: the table runner's spans, pauses,
// random waits and choices, and the stages whose scripts are code.
#include "campaign/RecordingStageHost.h"
#include "campaign/StageRegistry.h"
#include "platform/Random.h"
#include "rules/Item.h"
#include "rules/Misc.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// The seed is set before each test, so results do not depend on which tests ran earlier. One host
// serves every battle of a test, so a test that calls FuncBattle directly must clear the recorded
// spawns itself.
class StageScript : public ::testing::Test {
 protected:
  void SetUp() override { Random::Seed(20240501); }

  // Sets a stage up in a fixed order: host, reset, then the start of the battle, which fills the
  // pool. The stage keeps using the fixture's host, which outlives the stages the tests hold. An
  // unknown name is recorded as a failure and gives null.
  std::unique_ptr<_Stage> Battle(const char* name) {
    auto stage = CreateStage(name);
    EXPECT_NE(stage, nullptr) << name;
    if (!stage) return nullptr;
    stage->Bind(&host);
    stage->ResetTemporaryVariables();
    stage->StartBattle();
    return stage;
  }

  RecordingStageHost host;
};

// Leaves out the items, for checks where these are random or don't matter. Two spawns read as
// "Fangs 2 + Fangs 2".
std::string Kinds(const std::vector<SpawnRecord>& spawns) {
  std::string text;
  for (const auto& spawn : spawns) text += (text.empty() ? "" : " + ") + spawn.kind + " " + std::to_string(spawn.level);
  return text;
}

TEST_F(StageScript, HardshellStageShowsItsTipPausesEveryFourthCallAndEndsAtCall41) {
  auto stage = Battle("Stage2_14");
  auto calls = RunScript(*stage, host);
  // There is one record per call, and its index is the call number. The last record has a wait of
  // 0.
  ASSERT_EQ(calls.size(), 42u);  // calls 0 to 41
  EXPECT_TRUE(calls[0].spawns.empty());
  EXPECT_EQ(calls[0].wait, 50);

  EXPECT_EQ(DescribeSpawns(calls[1].spawns), "Hardshell 6");
  EXPECT_EQ(calls[1].steps, std::vector<std::string>{"tip Hardshell Tips"});
  EXPECT_EQ(calls[1].wait, 35);

  int hardshells = 0;
  for (int what = 2; what <= 40; ++what) {
    const auto& call = calls[what];
    EXPECT_TRUE(call.steps.empty()) << what;
    if (what % 4 == 0) {
      EXPECT_TRUE(call.spawns.empty()) << what;
      EXPECT_EQ(call.wait, 50) << what;
    } else {
      EXPECT_EQ(DescribeSpawns(call.spawns), "Hardshell 6") << what;
      EXPECT_GE(call.wait, 1) << what;
      EXPECT_LE(call.wait, 3) << what;
      ++hardshells;
    }
  }
  // Calls 2 to 40 are 39 calls, and 10 of them are multiples of 4, which leaves 29. The Hardshell
  // of call 1 is checked separately above.
  EXPECT_EQ(hardshells, 29);
  EXPECT_TRUE(calls[40].spawns.empty());  // 40 is a multiple of 4: a pause
  EXPECT_TRUE(calls[41].spawns.empty());
  EXPECT_EQ(calls[41].wait, 0);
}

// One call of one stage, with the bounds its wait may reach, both included.
struct WaitCase {
  const char* stage;
  int call;
  float min;
  float max;
};

// Random waits stay within their bounds and are drawn anew at each call.
TEST_F(StageScript, RandomWaitsStayWithinTheirBoundsAndVary) {
  const WaitCase cases[] = {
      {"Stage1_25", 0, 20, 30},  {"Stage1_25", 5, 20, 30}, {"Stage1_25", 1, 2, 4},   {"Stage1_27", 0, 30, 40},
      {"Stage1_34", 1, 0.8f, 2}, {"Stage2_15", 3, 25, 30}, {"Stage2_23", 2, 10, 16}, {"Stage3_04", 1, 5, 15},
  };
  for (const auto& c : cases) {
    std::set<float> seen;
    // The seed is not set again between rounds, so each round goes on in the random sequence and
    // can draw a new wait.
    for (int round = 0; round < 40; ++round) {
      auto stage = Battle(c.stage);
      // The script is entered at this call without running the earlier ones, since the call number
      // alone decides the step.
      stage->FuncBattle(c.call);
      EXPECT_GE(host.delayedFunc, c.min) << c.stage << " call " << c.call;
      EXPECT_LE(host.delayedFunc, c.max) << c.stage << " call " << c.call;
      seen.insert(host.delayedFunc);
    }
    // This also rules out whole-number waits: between 20 and 30 there are just 11 of those, so
    // more than 20 different values in 40 rounds need fractions.
    EXPECT_GT(seen.size(), 20u) << c.stage << " call " << c.call;
  }
}

TEST_F(StageScript, RandomWaitComesFromTheSharedSource) {
  auto stage = Battle("Stage1_23");
  // Seeded after the battle is set up, so that anything drawn during setup does not shift the
  // sequence. The comparison holds only while the wait is the first draw of the call, so a new
  // draw placed before it fails here.
  Random::Seed(77);
  stage->FuncBattle(1);
  float wait = host.delayedFunc;
  Random::Seed(77);
  EXPECT_EQ(wait, Random::Shared().RangeFloat(15, 25));
  EXPECT_EQ(DescribeSpawns(host.spawns), "Fangs 2 + Fangs 2 + Fangs 2");
}

TEST_F(StageScript, PauseRuleAndEndCallOfASpanWithPausesEveryFifthCall) {
  auto stage = Battle("Stage1_25");
  auto calls = RunScript(*stage, host);
  ASSERT_EQ(calls.size(), 32u);
  int spawned = 0;
  for (int what = 1; what <= 30; ++what) {
    if (what % 5 == 0) {
      EXPECT_TRUE(calls[what].spawns.empty()) << what;
      // Pauses wait at least 20 and spawning calls at most 4, so the two kinds of call cannot be
      // mistaken for each other.
      EXPECT_GE(calls[what].wait, 20) << what;
    } else {
      EXPECT_EQ(Kinds(calls[what].spawns), "Hardshell 2") << what;
      EXPECT_LE(calls[what].wait, 4) << what;
      ++spawned;
    }
  }
  // 30 calls less the 6 multiples of 5.
  EXPECT_EQ(spawned, 24);
  EXPECT_EQ(calls[31].wait, 0);
}

// The call's roll r picks the branch: the first whose bound r does not pass.
TEST_F(StageScript, RandomChoiceFollowsTheRollThresholds) {
  struct ChoiceCase {
    const char* stage;
    std::vector<std::pair<int, std::string>> branches;  // upper bound of r, kind spawned
  };
  const ChoiceCase cases[] = {
      {"Stage2_03", {{32, "Spison 4"}, {65, "FireDragon 4"}, {99, "Fangs 4"}}},
      {"Stage1_38", {{24, "Earthworm 4"}, {49, "Bomb 4"}, {74, "Hardshell 4"}, {99, "Breeze 4"}}},
      {"Stage2_19", {{32, "Spison 7"}, {65, "FireDragon 7"}, {99, "Fangs 7"}}},
  };
  for (const auto& c : cases) {
    auto stage = Battle(c.stage);
    std::set<std::string> kindsSeen;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
      // The same seed is set twice: once to read the roll in advance, then again so that the stage
      // draws that very roll. This needs the roll to be the first draw of the call.
      Random::Seed(seed);
      int r = Misc::Random();
      Random::Seed(seed);
      stage->FuncBattle(1);
      std::string expected;
      // Bounds are inclusive and tried in rising order. In Stage2_03 a roll of 32 gives Spison,
      // while 33 passes the first bound and gives FireDragon.
      for (const auto& [upTo, kind] : c.branches) {
        if (r <= upTo) {
          expected = kind;
          break;
        }
      }
      ASSERT_EQ(Kinds(host.spawns), expected) << c.stage << " r=" << r;
      kindsSeen.insert(expected);
      // Without this the next seed would be compared against the spawns of both calls.
      host.spawns.clear();
    }
    // Makes sure the seeds reached every branch, since a branch that was never rolled would
    // otherwise go unchecked.
    EXPECT_EQ(kindsSeen.size(), c.branches.size()) << c.stage;
  }
}

TEST_F(StageScript, PoolEntriesKeepTheItemsDrawnAtTheStartOfTheBattle) {
  auto stage = Battle("Stage3_01");
  ASSERT_EQ(stage->ArrayMonster.size(), 5u);
  // Collects what the five entries wear after the start of the battle. Each later draw has to
  // match one of these, so an item drawn afresh for a copy would sooner or later show up as a
  // stranger.
  std::set<std::vector<std::string>> entryItems;
  for (const auto& entry : stage->ArrayMonster) {
    EXPECT_EQ(entry->ClassName(), "Flameboar");
    EXPECT_EQ(entry->level, 9);
    ASSERT_EQ(entry->EquippedItem.size(), 1u);
    EXPECT_EQ(entry->EquippedItem[0]->ThisRarity, RarityName::Common);
    entryItems.insert({entry->EquippedItem[0]->ClassName()});
  }
  for (int draw = 0; draw < 40; ++draw) {
    auto copy = stage->GetRandomMonster();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->EquippedItem.size(), 1u);
    EXPECT_TRUE(entryItems.count({copy->EquippedItem[0]->ClassName()})) << copy->EquippedItem[0]->ClassName();
    // A deep copy: changing it leaves the pool alone.
    copy->level = 99;
    copy->EquippedItem.clear();
  }
  // Each of the 40 copies was changed above. If a copy shared its monster or its item list with
  // the pool, an entry would now show level 99 or no item.
  for (const auto& entry : stage->ArrayMonster) {
    EXPECT_EQ(entry->level, 9);
    EXPECT_EQ(entry->EquippedItem.size(), 1u);
  }
}

TEST_F(StageScript, ScriptSpawnsDrawTheirRandomItemsAnewAtEachSpawn) {
  auto stage = Battle("Stage3_15");
  auto calls = RunScript(*stage, host);
  std::set<std::string> kinds;
  int spawns = 0;
  for (const auto& call : calls) {
    for (const auto& spawn : call.spawns) {
      EXPECT_EQ(spawn.kind, "Deivalos");
      EXPECT_EQ(spawn.side, 1);
      ASSERT_EQ(spawn.items.size(), 1u);
      // The record holds class names only, so an item is built from the name to read its rarity.
      EXPECT_EQ(CreateItem(spawn.items[0])->ThisRarity, RarityName::Uncommon);
      kinds.insert(spawn.items[0]);
      ++spawns;
    }
  }
  EXPECT_EQ(spawns, 30);
  // An item drawn once for the whole battle would give a single kind over the 30 spawns, so
  // several kinds show a draw at each spawn.
  EXPECT_GT(kinds.size(), 3u);
}

TEST_F(StageScript, FixedItemsAreWornInOrder) {
  auto stage = Battle("Stage2_29");
  stage->FuncBattle(1);
  // Order and repeats both count: the two pairs of boots must appear as separate items after the
  // mallet.
  EXPECT_EQ(DescribeSpawns(host.spawns), "Spooky 5 [CriticalMallet, AdventurerBoots, AdventurerBoots]");
  auto pool = Battle("Stage3_22");
  // The pool is filled when the battle starts, so its items can be read without running any call.
  ASSERT_EQ(pool->ArrayMonster.size(), 5u);
  std::vector<std::string> first;
  for (const auto& item : pool->ArrayMonster[0]->EquippedItem) first.push_back(item->ClassName());
  EXPECT_EQ(first, (std::vector<std::string>{"HealingOrb", "Buckler", "Buckler", "Buckler"}));
}

TEST_F(StageScript, ForestStage26GrowsItsPoolInsteadOfSpawning) {
  auto stage = Battle("Stage1_26");
  ASSERT_EQ(stage->ArrayMonster.size(), 3u);
  auto calls = RunScript(*stage, host);
  ASSERT_EQ(calls.size(), 11u);
  EXPECT_EQ(calls[0].wait, 40);
  for (const auto& call : calls) EXPECT_TRUE(call.spawns.empty()) << call.call;
  for (int what = 1; what <= 9; ++what) {
    EXPECT_GE(calls[what].wait, 30);
    EXPECT_LE(calls[what].wait, 45);
  }
  EXPECT_EQ(calls[10].wait, 0);
  // Three entries from the start plus two for each of calls 1 to 9 make 21.
  ASSERT_EQ(stage->ArrayMonster.size(), 21u);
  // Added entries come in pairs at 3 and 4, 5 and 6, up to 19 and 20. Both halves of a pair are
  // the same kind, so one roll decides for two monsters.
  for (std::size_t i = 3; i < 21; i += 2) {
    EXPECT_EQ(stage->ArrayMonster[i]->ClassName(), stage->ArrayMonster[i + 1]->ClassName());
    EXPECT_EQ(stage->ArrayMonster[i]->level, 3);
  }

  // Which pair is added follows the call's roll.
  for (uint64_t seed = 1; seed <= 120; ++seed) {
    // A new battle for each seed, since the pool grows with each call and the checks need the
    // added pair at positions 3 and 4. It is set up before seeding, so setup cannot use up the
    // roll.
    auto fresh = Battle("Stage1_26");
    Random::Seed(seed);
    int r = Misc::Random();
    Random::Seed(seed);
    fresh->FuncBattle(1);
    ASSERT_EQ(fresh->ArrayMonster.size(), 5u);
    const char* expected = r <= 32 ? "EarthGolem" : r <= 65 ? "MagmaGolem" : "IceGolem";
    EXPECT_EQ(fresh->ArrayMonster[3]->ClassName(), expected) << r;
    EXPECT_EQ(fresh->ArrayMonster[4]->ClassName(), expected) << r;
  }
}

TEST_F(StageScript, VolcanoStage14SendsWavesWithBreathersAndEndsAtCall56) {
  auto stage = Battle("Stage3_14");
  auto calls = RunScript(*stage, host);
  ASSERT_EQ(calls.size(), 57u);
  EXPECT_TRUE(calls[0].spawns.empty());
  EXPECT_EQ(calls[0].wait, 8);
  for (int what = 1; what <= 55; ++what) {
    const auto& call = calls[what];
    if (what % 5 == 0) {
      EXPECT_TRUE(call.spawns.empty()) << what;
      EXPECT_EQ(call.wait, 15) << what;
      continue;
    }
    // Breathers have been skipped above, so the waves are calls 1 to 4, 6 to 9, 11 to 14 and 16 to
    // 19, and MagmaGolem holds the rest up to 54. The wait changes with that last group, from 4 to
    // 10.
    std::string kind = what < 5    ? "Tamago"
                       : what < 10 ? "FireDragon"
                       : what < 15 ? "Snakelet"
                       : what < 20 ? "Tamago"
                                   : "MagmaGolem";
    // Stops the test if the call spawned nothing, because the next lines index the first spawn.
    ASSERT_EQ(Kinds(call.spawns), kind + " 10") << what;
    ASSERT_EQ(call.spawns[0].items.size(), 1u) << what;
    EXPECT_EQ(CreateItem(call.spawns[0].items[0])->ThisRarity, RarityName::Uncommon) << what;
    EXPECT_EQ(call.wait, what < 20 ? 4 : 10) << what;
  }
  EXPECT_EQ(calls[56].wait, 0);
  EXPECT_TRUE(calls[56].spawns.empty());
}

TEST_F(StageScript, VolcanoStage22AlternatesMinotosAndPausesWithOneHydralet) {
  auto stage = Battle("Stage3_22");
  auto calls = RunScript(*stage, host);
  ASSERT_EQ(calls.size(), 42u);
  EXPECT_EQ(calls[0].wait, 15);
  int minotos = 0;
  for (int what = 1; what <= 40; ++what) {
    const auto& call = calls[what];
    // Call 5 is odd as well, so it must be tested before the rule for odd calls.
    if (what == 5) {
      EXPECT_EQ(DescribeSpawns(call.spawns), "Hydralet 12 [DeadlyPlant, Buckler, Buckler, Buckler]");
      EXPECT_EQ(call.wait, 30);
    } else if (what % 2 == 1) {
      EXPECT_EQ(DescribeSpawns(call.spawns), "Minotos 11 [HealingOrb]") << what;
      EXPECT_EQ(call.wait, 1) << what;
      ++minotos;
    } else {
      EXPECT_TRUE(call.spawns.empty()) << what;
      EXPECT_EQ(call.wait, 15) << what;
    }
  }
  // Calls 1 to 40 have 20 odd numbers, and call 5 goes to the Hydralet.
  EXPECT_EQ(minotos, 19);
  EXPECT_TRUE(calls[41].spawns.empty());
  EXPECT_EQ(calls[41].wait, 0);
}

TEST_F(StageScript, BossStagesSpawnTheirBossExactlyOnce) {
  struct BossCase {
    const char* stage;
    const char* boss;
    int level;
    float firstWait;
  };
  const BossCase cases[] = {
      {"Stage1_09", "DragonBoss", 1, 10},
      {"Stage1_40", "TreantBoss", 4, 5},
      {"Stage2_30", "StagBeetleBoss", 1, 10},
  };
  for (const auto& c : cases) {
    auto stage = Battle(c.stage);
    auto calls = RunScript(*stage, host);
    EXPECT_EQ(calls[0].wait, c.firstWait) << c.stage;
    int bosses = 0;
    for (const auto& call : calls) {
      for (const auto& spawn : call.spawns) {
        // Other monsters may follow the boss, as in Stage1_09, and they don't count here.
        if (spawn.kind != c.boss) continue;
        ++bosses;
        EXPECT_EQ(call.call, 1) << c.stage;
        EXPECT_EQ(spawn.level, c.level) << c.stage;
      }
    }
    EXPECT_EQ(bosses, 1) << c.stage;
    EXPECT_EQ(calls.back().wait, 0) << c.stage;
  }
}

TEST_F(StageScript, TheTwoBigBossesEndTheScriptWithTheirEntrance) {
  for (const char* name : {"Stage1_40", "Stage2_30"}) {
    auto stage = Battle(name);
    auto calls = RunScript(*stage, host);
    // Call 0 is the opening wait, and call 1 brings the boss and ends the script with a wait of 0.
    // Later monsters can then only come from the pool, which is why it must not be empty.
    ASSERT_EQ(calls.size(), 2u) << name;
    EXPECT_EQ(calls[1].spawns.size(), 1u) << name;
    EXPECT_FALSE(stage->ArrayMonster.empty()) << name;  // the spawner keeps going
  }
}

}  // namespace
