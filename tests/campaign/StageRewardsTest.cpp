// The stage as a progress record and its rewards: coins and experience of
// first and later wins, drop chances, the item reward, names, and the
// monsters the battle asks for.
#include "campaign/RecordingStageHost.h"
#include "campaign/StageRegistry.h"
#include "platform/Random.h"
#include "rules/Item.h"
#include "rules/MonsterRoster.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// Tallies rewards by class name. A draw without an item is recorded as a failure and skipped, so
// the remaining draws still run. The draws use the shared random source, so tests that check
// frequencies seed it first.
std::map<std::string, int> DrawItemRewards(_Stage& stage, int draws) {
  std::map<std::string, int> counts;
  for (int i = 0; i < draws; ++i) {
    auto item = stage.GetItemReward();
    if (!item) {
      ADD_FAILURE() << "no item";
      continue;
    }
    ++counts[item->ClassName()];
  }
  return counts;
}

const std::set<std::string> kDefaultDraw = {"DiscountRing", "Bracer", "Buckler",
                                            "RubyNecklace", "Dagger", "AdventurerBoots"};

TEST(StageRewards, DefaultDrawGivesOneOfSixCommonItemsAndNoEmeraldOffTheTens) {
  Random::Seed(3);
  auto stage = CreateStage("Stage1_21");
  auto counts = DrawItemRewards(*stage, 3000);
  EXPECT_EQ(counts.count("Emerald"), 0u);
  EXPECT_EQ(counts.size(), 6u);
  for (const auto& [kind, count] : counts) {
    EXPECT_TRUE(kDefaultDraw.count(kind)) << kind;
    // 3000 draws over six kinds give 500 each with a standard deviation of about 20, so the limits
    // lie nearly five deviations away.
    EXPECT_GT(count, 400) << kind;  // about 500 each
    EXPECT_LT(count, 600) << kind;
  }
}

TEST(StageRewards, EveryTenthStageMayGiveAnEmeraldInstead) {
  Random::Seed(4);
  // Stage1_10 and Stage3_10 are left out although they are tenth stages: each has a fixed reward,
  // tested below.
  for (const char* name : {"Stage1_20", "Stage1_40", "Stage2_30", "Stage3_20"}) {
    auto stage = CreateStage(name);
    auto counts = DrawItemRewards(*stage, 4000);
    // Indexing adds an entry with count 0 if no Emerald was drawn, so the loop below may meet that
    // kind either way. About 600 of the 4000 draws should be Emeralds, and the limits are 440 and
    // 760.
    int emeralds = counts["Emerald"];
    EXPECT_GT(emeralds, 4000 * 0.11) << name;  // 15 in 100
    EXPECT_LT(emeralds, 4000 * 0.19) << name;
    for (const auto& [kind, count] : counts) EXPECT_TRUE(kind == "Emerald" || kDefaultDraw.count(kind)) << kind;
  }
}

TEST(StageRewards, SomeStagesAlwaysGiveOneFixedKind) {
  const std::pair<const char*, const char*> cases[] = {
      {"Stage1_10", "Broadsword"}, {"Stage1_23", "Broadsword"}, {"Stage1_25", "Broadsword"},
      {"Stage1_29", "Broadsword"}, {"Stage1_33", "Broadsword"}, {"Stage1_35", "Broadsword"},
      {"Stage3_01", "Broadsword"}, {"Stage3_07", "Broadsword"}, {"Stage3_08", "RubyNecklace"},
      {"Stage3_09", "Dagger"},     {"Stage3_10", "Emerald"},
  };
  // No seed is needed, since the kind does not depend on the draw.
  for (const auto& [name, kind] : cases) {
    auto stage = CreateStage(name);
    auto counts = DrawItemRewards(*stage, 50);
    // The size is checked before the lookup on the next line, because indexing a missing kind
    // would add it and change the size.
    EXPECT_EQ(counts.size(), 1u) << name;
    EXPECT_EQ(counts[kind], 50) << name;
  }
}

TEST(StageRewards, DropChancesFollowTheStage) {
  struct ChanceCase {
    const char* stage;
    float firstWin;
    float laterWin;
  };
  // The cases sit on both sides of each change: in dungeon 1 drops begin at stage 10, which has a
  // first-win value of its own, and in dungeon 2 they begin at stage 4.
  const ChanceCase cases[] = {
      {"Stage1_01", 0, 0}, {"Stage1_09", 0, 0},   {"Stage1_10", 100, 10}, {"Stage1_11", 50, 10},
      {"Stage2_03", 0, 0}, {"Stage2_04", 50, 10}, {"Stage3_22", 50, 10},  {"Stage3_30", 50, 10},
  };
  for (const auto& c : cases) {
    auto stage = CreateStage(c.stage);
    // The chances are checked as they stand after this reset, so it has to come first.
    stage->ResetTemporaryVariables();
    EXPECT_EQ(stage->ChanceDropItemFirstTime, c.firstWin) << c.stage;
    EXPECT_EQ(stage->ChanceDropItemDaily, c.laterWin) << c.stage;
  }
}

TEST(StageRewards, FirstWinPaysTheFirstWinAmountsAndLaterWinsTheOthers) {
  auto stage = CreateStage("Stage1_01");
  stage->SetCanPlay();
  EXPECT_EQ(stage->GetCoinReward(), 10);
  EXPECT_EQ(stage->GetEXPReward(), 24);
  // The saved state alone switches the amounts: coins go from 10 to 3 and experience from 24 to 1,
  // with no change to the stored rewards.
  stage->SetHasWin();
  EXPECT_EQ(stage->GetCoinReward(), 3);
  EXPECT_EQ(stage->GetEXPReward(), 1);
}

TEST(StageRewards, StateOnlyMovesForwardAndStarsOnlyGrow) {
  auto stage = CreateStage("Stage1_05");
  EXPECT_TRUE(stage->IsLocked());
  EXPECT_FALSE(stage->GetCanPlay());
  stage->SetCanPlay();
  EXPECT_EQ(stage->ThisSaveState, 1);
  EXPECT_TRUE(stage->GetCanPlay());
  EXPECT_FALSE(stage->HasWinBefore());
  stage->SetHasWin();
  // Unlocking a stage that was already won must not take its state from 2 back to 1, or the
  // first-win reward would be paid again.
  stage->SetCanPlay();
  EXPECT_EQ(stage->ThisSaveState, 2);
  EXPECT_TRUE(stage->HasWinBefore());
  stage->SetStar(3);
  // A worse result later on leaves the better star count in place.
  stage->SetStar(2);
  EXPECT_EQ(stage->GetStar(), 3);
}

TEST(StageRewards, NamesOfAStage) {
  auto stage = CreateStage("Stage1_05");
  EXPECT_EQ(stage->GetName(), "Silent Forest 1 - 5");
  EXPECT_EQ(stage->GetOriginalName(), "Stage 1-5");
  auto mine = CreateStage("Stage2_07");
  // The 1 after the dungeon's name is not the dungeon's rank: it stays 1 here, in dungeon 2. The
  // rank appears in the original name instead.
  EXPECT_EQ(mine->GetName(), "Underground Mine 1 - 7");
  EXPECT_EQ(mine->GetOriginalName(), "Stage 2-7");
}

TEST(StageRewards, DangerTimeSendsAnInfernoDragonAtThePlayersLevel) {
  RecordingStageHost host;
  host.playerLevel = 7;
  auto stage = CreateStage("Stage3_30");
  // The dragon's level is read from the host, so the stage must be bound before it is asked for
  // one.
  stage->Bind(&host);
  stage->StartBattle();
  auto dragon = stage->GetDangerTimeMonster();
  ASSERT_NE(dragon, nullptr);
  EXPECT_EQ(dragon->ClassName(), "InfernoDragon");
  EXPECT_EQ(dragon->level, 7);
  EXPECT_TRUE(dragon->EquippedItem.empty());
}

TEST(StageRewards, DangerTimeListWinsWhenAStageHasOne) {
  auto stage = CreateStage("Stage1_11");
  // No host is bound here: a monster from the stage's own list does not need the player's level.
  stage->DangerTimeMonsters.push_back(CreateMonster("Bee"));
  EXPECT_EQ(stage->GetDangerTimeMonster()->ClassName(), "Bee");
}

TEST(StageRewards, EmptyPoolGivesNoRandomMonster) {
  auto stage = CreateStage("Stage1_01");
  // Stage 1 of dungeon 1 leaves its pool empty even after the battle has started, and callers must
  // expect null in that case.
  stage->StartBattle();
  EXPECT_EQ(stage->GetRandomMonster(), nullptr);
}

TEST(StageRewards, RandomMonsterIsUniformOverThePool) {
  Random::Seed(9);
  auto stage = CreateStage("Stage1_36");  // Fangs ×3, Phantom, Fire Dragon ×3
  stage->StartBattle();
  std::map<std::string, int> counts;
  // A kind is weighted by repeating it in the pool. Seven entries share 7000 draws, about 1000
  // each, so three entries of Fangs give about 3000.
  for (int i = 0; i < 7000; ++i) ++counts[stage->GetRandomMonster()->ClassName()];
  EXPECT_NEAR(counts["Fangs"], 3000, 200);
  EXPECT_NEAR(counts["Phantom"], 1000, 150);
  EXPECT_NEAR(counts["FireDragon"], 3000, 200);
}

}  // namespace
