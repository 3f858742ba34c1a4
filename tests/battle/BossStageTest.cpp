// Every boss stage as a whole headless battle: the stage's script brings its
// boss once (with one warning), a strong deck kills it, its body leaves three
// mana pick-ups, and the battle runs on to its end.
#include "battle/BattleHarness.h"
#include "battle/BattleServices.h"
#include "battle/EngineBattle.h"
#include "battle/PrefabItemDrop.h"
#include "battle/PrefabMonsterBattle.h"
#include "platform/Node.h"
#include "rules/Monster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the battle reports about its bosses.
struct BossTrace : IBattleTrace {
  // Pointers to the live units, not copies: the test reads the boss's state through them while it
  // steps the battle, so they hold good only as long as the battle does.
  std::vector<const PrefabMonsterBattle*> spawned;
  std::vector<std::string> drops;
  int deaths = 0;
  void OnSpawn(const PrefabMonsterBattle& unit) override {
    if (unit.IsBoss) spawned.push_back(&unit);
  }
  void OnDeath(const Damageable& unit) override {
    if (unit.IsBoss) ++deaths;
  }
  void OnDrop(const Damageable& unit, std::string_view kind) override {
    // The kind arrives as a view, so it is copied into an owned string. Drops of ordinary monsters
    // are filtered out here.
    if (unit.IsBoss) drops.emplace_back(kind);
  }
};

struct BossStage {
  const char* stage;
  const char* bossName;
};

class BossStageTest : public ::testing::TestWithParam<BossStage> {
 protected:
  BossTrace trace;
  void SetUp() override { BattleServices::Current().trace = &trace; }
  // The services hold a pointer to this fixture's trace, which dies with the test, so they are
  // reset before that.
  void TearDown() override { BattleServices::Current() = BattleServices{}; }

  static int ActiveDrops(const EngineBattle& battle) {
    int n = 0;
    for (const PrefabItemDrop* drop : battle.ArrayPrefabItemDrop) n += drop->GetNode()->ActiveSelf() ? 1 : 0;
    return n;
  }
};

TEST_P(BossStageTest, RunsToItsEndWithOneBossThatLeavesThreeDrops) {
  const BossStage& boss = GetParam();
  BattleOptions options;
  options.stage = boss.stage;
  options.seed = 3;
  options.policy = BattlePolicy::Greedy;
  options.tapDrops = false;  // the pick-ups stay where they fell
  options.maxSeconds = 900;
  options.deck = {{"Inferno Dragon", 40, {}}, {"Earth Golem", 40, {}}, {"Blossom", 40, {}}, {"Fire Dragon", 40, {}}};

  BattleHarness harness(options);
  ASSERT_TRUE(harness.SetUp()) << harness.Result().error;
  EngineBattle& battle = *harness.Battle();

  // Until the boss has come and its body has been removed.
  const PrefabMonsterBattle* unit = nullptr;
  int dropsBefore = 0;
  bool removed = false;
  while (!harness.IsOver() && !harness.TimedOut() && !removed) {
    // Sampled before the step while the body still lies there, so the last value is the count just
    // before removal. Pick-ups left by other monsters are then in both counts: with 2 on the
    // ground before, 5 are expected after.
    if (unit && !unit->IsAlive()) dropsBefore = ActiveDrops(battle);
    harness.Step();
    if (!unit && !trace.spawned.empty()) unit = trace.spawned[0];
    // Death alone is not enough: the body stays active for a while, and the pick-ups are counted
    // once it is gone.
    removed = unit && !unit->IsAlive() && !unit->GetNode()->ActiveSelf();
  }
  ASSERT_NE(unit, nullptr) << "no boss came";
  EXPECT_EQ(unit->ThisMonster->name, boss.bossName);
  // The loop also ends when the battle is over or out of time; this tells those endings from a
  // real kill.
  ASSERT_TRUE(removed) << "the boss was not killed: " << harness.Result().result;
  EXPECT_EQ(ActiveDrops(battle), dropsBefore + 3);
  ASSERT_EQ(trace.drops.size(), 3u);
  for (const std::string& kind : trace.drops) {
    EXPECT_TRUE(kind == "Drop15Mana" || kind == "Drop20Mana" || kind == "Drop25Mana") << kind;
  }

  // Carries on with the same battle, so the counts below also catch a second boss or late boss
  // drops.
  BattleResult result = harness.Run();
  EXPECT_EQ(result.result, "win");
  EXPECT_EQ(trace.spawned.size(), 1u);
  EXPECT_EQ(trace.deaths, 1);
  EXPECT_EQ(trace.drops.size(), 3u);
  ASSERT_NE(battle.ParticleWarning1, nullptr);
  EXPECT_EQ(battle.ParticleWarning1->Get<ParticleEffect>()->PlayCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Stages, BossStageTest,
                         ::testing::Values(BossStage{"1-9", "Dragon Boss"}, BossStage{"1-40", "Treant Boss"},
                                           BossStage{"2-30", "Stag Beetle Boss"}),
                         [](const auto& info) {
                           std::string name = info.param.stage;
                           // Test names may not contain a hyphen, so "1-40" becomes "Stage1_40".
                           for (char& c : name) c = c == '-' ? '_' : c;
                           return "Stage" + name;
                         });

}  // namespace
