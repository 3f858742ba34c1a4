// The hundred stages: each creatable by its class name with its rewards and
// battle set-up, and each script runs to its end with kinds that exist.
#include "campaign/RecordingStageHost.h"
#include "campaign/StageRegistry.h"
#include "platform/Log.h"
#include "platform/Random.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Lists the names in dungeon order, 40 + 30 + 30 = 100. The two-digit padding gives every name the
// same layout, which the tests below use both to read numbers out of a name and to compare names
// as text.
std::vector<std::string> AllStageNames() {
  std::vector<std::string> names;
  const int counts[] = {40, 30, 30};
  for (int dungeon = 1; dungeon <= 3; ++dungeon) {
    for (int number = 1; number <= counts[dungeon - 1]; ++number) {
      char name[32];
      std::snprintf(name, sizeof name, "Stage%d_%02d", dungeon, number);
      names.push_back(name);
    }
  }
  return names;
}

TEST(StageCatalogue, EveryStageIsCreatableByItsClassNameAsANewLockedStage) {
  auto names = AllStageNames();
  ASSERT_EQ(names.size(), 100u);
  // The registry must hold exactly as many names as were just listed. As each listed one is also
  // created below, an extra or missing registration shows up.
  EXPECT_EQ(StageRegistry().Names().size(), 100u);
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto stage = CreateStage(names[i]);
    ASSERT_NE(stage, nullptr) << names[i];
    EXPECT_EQ(stage->GetClassName(), names[i]);
    EXPECT_EQ(stage->ThisDungeonName, "Stage");
    // In "Stage2_14" position 5 is the dungeon digit and the number starts at position 7, giving 2
    // and 14. A padded "07" reads as 7.
    EXPECT_EQ(stage->ThisDungeonRank, names[i][5] - '0');
    EXPECT_EQ(stage->ThisStageNumber, std::stoi(names[i].substr(7)));
    EXPECT_TRUE(stage->IsLocked());
    EXPECT_EQ(stage->GetStar(), 0);
    EXPECT_EQ(stage->GetEnergyReq(), 2);
  }
  // One past the end of dungeon 1 and a fourth dungeon: unknown names give a null stage.
  EXPECT_EQ(CreateStage("Stage1_41"), nullptr);
  EXPECT_EQ(CreateStage("Stage4_01"), nullptr);
}

// Expected values for one stage. The first pair of rewards is for the first clear, the later pair
// is checked against the daily rewards, and poolSize counts the entries of ArrayMonster.
struct RowCase {
  const char* stage;
  int firstCoin, firstExp, laterCoin, laterExp;
  int baseHP, baseDamage;
  float mana;
  std::size_t poolSize;
};

TEST(StageCatalogue, RowsGiveRewardsBaseManaRateAndPool) {
  const RowCase cases[] = {
      {"Stage1_01", 10, 24, 3, 1, 100, 5, 3, 0},         {"Stage1_09", 30, 50, 5, 3, 150, 9, 3, 0},
      {"Stage1_10", 15, 41, 6, 3, 300, 10, 2, 3},        {"Stage1_25", 20, 48, 8, 5, 320, 11, 2.3f, 1},
      {"Stage1_36", 28, 59, 11, 8, 350, 14, 2.3f, 7},    {"Stage1_40", 40, 100, 11, 8, 350, 14, 2.2f, 4},
      {"Stage2_01", 31, 64, 12, 9, 450, 15, 2.3f, 3},    {"Stage2_14", 40, 80, 15, 11, 500, 21, 2.7f, 3},
      {"Stage2_17", 40, 80, 15, 11, 500, 21, 2.7f, 6},   {"Stage2_30", 55, 120, 18, 12, 550, 22, 2.7f, 11},
      {"Stage3_05", 65, 140, 22, 16, 600, 27, 2.85f, 5}, {"Stage3_14", 70, 150, 24, 18, 650, 28, 2, 4},
      {"Stage3_22", 80, 170, 28, 22, 1300, 30, 2.9f, 5}, {"Stage3_25", 85, 180, 30, 24, 1300, 30, 2.9f, 7},
      {"Stage3_30", 85, 180, 30, 24, 1300, 30, 2.9f, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    auto stage = CreateStage(c.stage);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->FirstTimeRewardCoin, c.firstCoin);
    EXPECT_EQ(stage->FirstTimeRewardEXP, c.firstExp);
    EXPECT_EQ(stage->DailyRewardCoin, c.laterCoin);
    EXPECT_EQ(stage->DailyRewardEXP, c.laterExp);
    // Rewards are already there on a newly created stage, while base values, mana rate and pool
    // are read after StartBattle.
    stage->StartBattle();
    EXPECT_EQ(stage->BaseHP, c.baseHP);
    EXPECT_EQ(stage->BaseDamage, c.baseDamage);
    EXPECT_FLOAT_EQ(stage->ManaPerSecond, c.mana);
    EXPECT_EQ(stage->ArrayMonster.size(), c.poolSize);
  }
}

TEST(StageCatalogue, EachDungeonHasItsBackgroundMusicAndBase) {
  struct DungeonCase {
    const char* stage;
    const char* background;
    const char* music;
    const char* base;
  };
  // One stage stands for each dungeon. The first has an empty EnemyBase, the other two name
  // theirs.
  const DungeonCase cases[] = {
      {"Stage1_20", "BackgroundForest", "Music/MusicStage1", ""},
      {"Stage2_05", "BackgroundStage2", "Music/MusicStage2", "EnemyMine"},
      {"Stage3_30", "BackgroundStage3", "Music/MusicStage3", "EnemyGoldMine"},
  };
  for (const auto& c : cases) {
    auto stage = CreateStage(c.stage);
    stage->StartBattle();
    EXPECT_EQ(stage->BackgroundName, c.background);
    EXPECT_EQ(stage->StringMusic, c.music);
    EXPECT_EQ(stage->EnemyBase, c.base);
  }
}

TEST(StageCatalogue, PoolEntriesHaveTheirLevelsAndItems) {
  auto stage = CreateStage("Stage2_14");
  stage->StartBattle();
  ASSERT_EQ(stage->ArrayMonster.size(), 3u);
  // One row per pool entry, in pool order. The comparison minds the wearing order, and an item
  // worn twice must appear twice.
  const std::vector<std::vector<std::string>> items = {
      {"AdventurerBoots", "Bracer"}, {"AdventurerBoots", "AdventurerBoots"}, {"Broadsword", "Broadsword"}};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& entry = *stage->ArrayMonster[i];
    EXPECT_EQ(entry.ClassName(), "Hardshell");
    EXPECT_EQ(entry.level, 6);
    std::vector<std::string> worn;
    for (const auto& item : entry.EquippedItem) worn.push_back(item->ClassName());
    EXPECT_EQ(worn, items[i]);
  }
  // A second battle on the same stage object starts from a fresh pool.
  stage->StartBattle();
  EXPECT_EQ(stage->ArrayMonster.size(), 3u);
}

// Every stage after the tutorial runs the spawner and the script together;
// every script ends, and every kind and item it names exists.
TEST(StageCatalogue, EveryScriptRunsToItsEndWithKnownKinds) {
  // Fixes the random sequence, so a failure in one of the hundred scripts can be repeated.
  Random::Seed(11);
  // The number is the index of the last call, counted from 0. Stage1_10 ends on call 3 and so
  // makes four calls, hence the + 1 in the size check.
  const std::pair<const char*, std::size_t> endCalls[] = {
      {"Stage1_10", 3},  {"Stage1_17", 5},  {"Stage1_32", 41}, {"Stage1_37", 30}, {"Stage2_04", 40},
      {"Stage2_07", 10}, {"Stage2_12", 40}, {"Stage3_13", 40}, {"Stage3_23", 31}, {"Stage3_30", 31},
  };
  // Collects log lines across all stages; each one becomes a failure at the end.
  Log::Capture log;
  for (const auto& name : AllStageNames()) {
    SCOPED_TRACE(name);
    RecordingStageHost host;
    auto stage = CreateStage(name);
    // The script reports its spawns and waits through the host, so it has to be bound before the
    // script runs.
    stage->Bind(&host);
    stage->ResetTemporaryVariables();
    stage->StartBattle();
    // Comparing as text works because of the padding: "Stage1_09" sorts before "Stage1_10", and
    // dungeons 2 and 3 sort after both. The nine stages before it are run by hand-written script
    // alone.
    bool tutorial = name < std::string("Stage1_10");
    EXPECT_EQ(stage->StageAI, tutorial ? EnumStageAI::Manual : EnumStageAI::Both);
    if (!tutorial) {
      EXPECT_FALSE(stage->ArrayMonster.empty());
    }
    EXPECT_TRUE(stage->DangerTimeMonsters.empty());
    auto calls = RunScript(*stage, host);
    // RunScript gives up after 300 calls, so a script that never finishes shows here as a last
    // wait still above 0.
    EXPECT_EQ(calls.back().wait, 0) << "script did not end";
    int spawned = 0;
    for (const auto& call : calls) {
      EXPECT_GE(call.wait, 0);
      spawned += static_cast<int>(call.spawns.size());
    }
    // This stage's script may run without a spawn of its own; its pool was still checked to be
    // filled above.
    if (name != "Stage1_26") {
      EXPECT_GT(spawned, 0);
    }
    for (const auto& [endName, endCall] : endCalls) {
      if (name == endName) {
        EXPECT_EQ(calls.size(), endCall + 1);
      }
    }
  }
  // Reported after the loop, where the stage name trace no longer applies, so the logged text
  // itself has to tell what went wrong.
  for (const auto& line : log.Lines()) ADD_FAILURE() << line;
}

TEST(StageCatalogue, StageTwoSevenAndTwelveShowTheirTipOnTheSecondCall) {
  const std::pair<const char*, const char*> cases[] = {{"Stage2_07", "tip Ghost Tips"},
                                                       {"Stage2_12", "tip Breeze Tips"}};
  for (const auto& [name, tip] : cases) {
    RecordingStageHost host;
    auto stage = CreateStage(name);
    stage->Bind(&host);
    stage->StartBattle();
    auto calls = RunScript(*stage, host);
    // Calls count from 0. Call 1 spawns one monster and waits 3 s, then call 2 shows the tip and
    // spawns nothing. No other call may record a step.
    EXPECT_EQ(calls[1].wait, 3) << name;
    EXPECT_EQ(calls[1].spawns.size(), 1u) << name;
    EXPECT_EQ(calls[2].steps, std::vector<std::string>{tip}) << name;
    EXPECT_TRUE(calls[2].spawns.empty()) << name;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (i != 2) {
        EXPECT_TRUE(calls[i].steps.empty()) << name << " call " << i;
      }
    }
  }
}

}  // namespace
