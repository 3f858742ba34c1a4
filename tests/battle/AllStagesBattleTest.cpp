// Every stage of the campaign as a whole headless battle: the greedy player
// with a mixed deck (melee and ranged, summoners, bouncing and volley shots,
// worn items) fights it to a fallen base, and nothing is logged as a warning
// or an error on the way. The deck's level rises with the dungeon, so the
// later stages are fought out (and danger time reached on the hard ones)
// rather than lost in the first half minute.
#include "battle/BattleHarness.h"
#include "battle/EngineBattle.h"
#include "battle/PrefabItemDrop.h"
#include "campaign/StageTable.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "rules/Tuning.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct StageCase {
  int dungeon;
  int number;
  std::string ClassName() const { return StageClassName("Stage", dungeon, number); }
  std::string Text() const { return std::to_string(dungeon) + "-" + std::to_string(number); }
  friend void PrintTo(const StageCase& stage, std::ostream* out) { *out << stage.Text(); }
};

std::vector<StageCase> AllStages() {
  std::vector<StageCase> stages;
  for (int dungeon = 1; dungeon <= 3; ++dungeon) {
    for (int number = 1; number <= Tuning::DungeonStageNumber[dungeon - 1]; ++number) {
      stages.push_back({dungeon, number});
    }
  }
  return stages;
}

int DeckLevel(int dungeon) {
  constexpr int kLevels[] = {8, 14, 22};
  return kLevels[dungeon - 1];
}

std::vector<DeckEntry> MixedDeck(int level) {
  return {{"Fire Dragon", level, {"Broadsword"}},
          {"Aim Bot", level, {}},
          {"Angel", level, {"RegenerationRing"}},
          {"Bloom", level, {"DeadlyPlant"}},
          {"Gust", level, {"EvasiveBoots"}},
          {"Snakelet", level, {"AegisShield", "HealingOrb"}}};
}

std::string Joined(const std::vector<std::string>& lines) {
  std::ostringstream out;
  for (const std::string& line : lines) out << "\n  " << line;
  return out.str();
}

class AllStagesBattleTest : public ::testing::TestWithParam<StageCase> {};

TEST_P(AllStagesBattleTest, GreedyPlayerFightsItToAFallenBase) {
  const StageCase& stage = GetParam();
  Log::Capture log;
  BattleOptions options;
  options.stage = stage.Text();
  options.seed = 17;
  options.policy = BattlePolicy::Greedy;
  options.deck = MixedDeck(DeckLevel(stage.dungeon));
  BattleResult result = RunHeadlessBattle(options);

  ASSERT_TRUE(result.error.empty()) << result.error;
  EXPECT_EQ(result.stage, stage.ClassName());
  ASSERT_TRUE(result.result == "win" || result.result == "lose")
      << result.result << " after " << result.battleTime << " s";
  EXPECT_LT(result.battleTime, options.maxSeconds);
  EXPECT_GT(result.summons, 0);
  EXPECT_GT(result.spawned[1], 0) << "the enemy never came";
  if (result.result == "win") {
    EXPECT_EQ(result.enemyBaseHP, 0);
    EXPECT_GT(result.castleHP, 0);
  } else {
    EXPECT_EQ(result.castleHP, 0);
  }
  EXPECT_EQ(log.ProblemCount(), 0) << "the log of the battle:" << Joined(log.Lines());
}

// The pick-ups a boss leaves may lie on top of each other: the player takes
// the one on top first and the one beneath on a later turn, and never taps a
// covered one (which would land on the other and log a warning).
TEST(GreedyPlayerTest, TakesPickUpsLyingOnTopOfEachOther) {
  Log::Capture log;
  BattleOptions options;
  options.stage = "1-10";
  options.seed = 3;
  options.policy = BattlePolicy::Greedy;
  BattleHarness harness(options);
  ASSERT_TRUE(harness.SetUp()) << harness.Result().error;
  harness.Step(45);
  EngineBattle& battle = *harness.Battle();
  ASSERT_TRUE(battle.IsPlaying);
  // The nearer one, a little to the side, covers most of the other.
  PrefabItemDrop* below = battle.CreateItemDrop("Drop15Mana", -2, 0, 0.6f);
  PrefabItemDrop* above = battle.CreateItemDrop("Drop20Mana", -2.2f, 0, -0.6f);
  ASSERT_NE(below, nullptr);
  ASSERT_NE(above, nullptr);

  harness.Step(60);
  EXPECT_FALSE(below->GetNode()->ActiveSelf());
  EXPECT_FALSE(above->GetNode()->ActiveSelf());
  EXPECT_EQ(harness.Result().dropsTapped, 2);
  EXPECT_EQ(log.ProblemCount(), 0) << Joined(log.Lines());
}

INSTANTIATE_TEST_SUITE_P(Campaign, AllStagesBattleTest, ::testing::ValuesIn(AllStages()),
                         [](const auto& info) { return info.param.ClassName(); });

}  // namespace
