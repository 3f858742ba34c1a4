// The headless battle: a whole battle to its result, the same battle again
// for the same seed, and what it reports.
#include "battle/BattleHarness.h"
#include "battle/EngineBattle.h"
#include "battle/PrefabBase.h"
#include "battle/PrefabMonsterSummon.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "rules/Monster.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// Sets only the stage, seed and policy. The deck and time limit keep their defaults, so a test
// that needs others assigns them on the returned value before running.
BattleOptions Options(const std::string& stage, uint64_t seed, BattlePolicy policy) {
  BattleOptions options;
  options.stage = stage;
  options.seed = seed;
  options.policy = policy;
  return options;
}

// What two runs must agree on.
auto Fingerprint(const BattleResult& r) {
  // The tuple compares exactly, battleTime included, with no tolerance. The error text is not part
  // of it, so a caller that wants a battle really played has to check error separately.
  return std::make_tuple(r.result, r.stars, r.castleHP, r.enemyBaseHP, r.battleTime, r.spawned[0], r.spawned[1],
                         r.kills[0], r.kills[1], r.summons, r.dropsTapped, r.frames);
}

TEST(HarnessTest, FirstStagePlayedGreedilyEndsInAResult) {
  BattleResult result = RunHeadlessBattle(Options("1-1", 1, BattlePolicy::Greedy));
  ASSERT_TRUE(result.error.empty()) << result.error;
  EXPECT_EQ(result.stage, "Stage1_01");
  ASSERT_TRUE(result.result == "win" || result.result == "lose") << result.result;
  EXPECT_GT(result.summons, 0);
  EXPECT_EQ(result.spawned[0], result.summons);  // the player's units all came from the bar
  EXPECT_GT(result.spawned[1], 0);
  EXPECT_GT(result.battleTime, 1.0);
  EXPECT_LT(result.battleTime, 600.0);
  EXPECT_GT(result.frames, 0);
  // Either outcome is accepted, but the losing side's base must stand at exactly 0. A loss is
  // compared with a plain 0 stars and not with StarsForCastle, which gives 1 even for 0 of 0.
  if (result.result == "win") {
    EXPECT_GT(result.castleHP, 0);
    EXPECT_EQ(result.enemyBaseHP, 0);
    EXPECT_EQ(result.stars, StarsForCastle(result.castleHP, result.castleMaxHP));
  } else {
    EXPECT_EQ(result.castleHP, 0);
    EXPECT_EQ(result.stars, 0);
  }
}

TEST(HarnessTest, SameSeedAndPolicyGiveTheSameBattle) {
  for (BattlePolicy policy : {BattlePolicy::Greedy, BattlePolicy::Random}) {
    BattleResult first = RunHeadlessBattle(Options("1-4", 11, policy));
    BattleResult second = RunHeadlessBattle(Options("1-4", 11, policy));
    // Checking the first run is enough here: a second run that ended in an error would carry a
    // different result string and fail the fingerprint comparison.
    ASSERT_TRUE(first.error.empty()) << first.error;
    EXPECT_EQ(Fingerprint(first), Fingerprint(second)) << BattlePolicyName(policy);
  }
}

TEST(HarnessTest, TheSeedReachesTheBattle) {
  // Depths, spawner draws and rolls come from the seed: over a few seeds
  // the battles do not all play out alike.
  BattleResult base = RunHeadlessBattle(Options("1-4", 1, BattlePolicy::Greedy));
  bool anyDiffers = false;
  for (uint64_t seed : {2u, 3u, 4u}) {
    // One differing seed out of three is enough, since a single pair could coincide by chance. The
    // || short-circuits, so once a difference is found the remaining battles are not run.
    anyDiffers = anyDiffers || Fingerprint(RunHeadlessBattle(Options("1-4", seed, BattlePolicy::Greedy))) !=
                                   Fingerprint(base);
  }
  EXPECT_TRUE(anyDiffers);
}

TEST(HarnessTest, WithoutAPlayerTheCastleFallsOrTimeRunsOut) {
  BattleOptions options = Options("1-1", 5, BattlePolicy::None);
  // Nobody summons for the player, so the run may end in a loss or reach this limit. Only when it
  // is a timeout must the clock have got to 400 seconds.
  options.maxSeconds = 400;
  BattleResult result = RunHeadlessBattle(options);
  EXPECT_EQ(result.summons, 0);
  EXPECT_EQ(result.spawned[0], 0);
  EXPECT_NE(result.result, "win");
  if (result.result == "timeout") {
    EXPECT_GE(result.battleTime, 400.0);
  }
}

TEST(HarnessTest, TimeLimitEndsTheRunAsTimeout) {
  BattleOptions options = Options("1-1", 5, BattlePolicy::None);
  options.maxSeconds = 5;
  // The harness is held here, unlike in RunHeadlessBattle, because the battle itself is looked at
  // after the run has ended.
  BattleHarness harness(options);
  BattleResult result = harness.Run();
  EXPECT_EQ(result.result, "timeout");
  EXPECT_EQ(result.stars, 0);
  // The clock moves in steps, so it may stop up to a thirtieth of a second from the limit. The
  // extra 1e-6 absorbs rounding.
  EXPECT_NEAR(result.battleTime, 5.0, 1.0 / 30 + 1e-6);
  ASSERT_NE(harness.Battle(), nullptr);
  EXPECT_TRUE(harness.Battle()->IsPlaying);  // stopped from outside, not by a base
}

TEST(HarnessTest, DeckSpecIsWhatTheBarOffers) {
  BattleOptions options = Options("1-6", 3, BattlePolicy::None);
  // Each entry is a name, a level and the items worn. "EarthGolem" is written without its space
  // and must still resolve to the monster named "Earth Golem".
  options.deck = {{"Fire Dragon", 5, {"Broadsword"}}, {"Bee", 2, {}}, {"EarthGolem", 1, {}}};
  BattleHarness harness(options);
  // SetUp alone builds the battle and its bar without playing it, so the slots are read before
  // anything has been summoned.
  ASSERT_TRUE(harness.SetUp()) << harness.Result().error;
  EngineBattle* battle = harness.Battle();
  ASSERT_NE(battle, nullptr);
  ASSERT_EQ(battle->ArrayPrefabMonsterSummon.size(), 6u);
  const _Monster* dragon = battle->ArrayPrefabMonsterSummon[0]->ThisMonster;
  ASSERT_NE(dragon, nullptr);
  EXPECT_EQ(dragon->name, "Fire Dragon");
  EXPECT_EQ(dragon->level, 5);
  ASSERT_EQ(dragon->EquippedItem.size(), 1u);
  EXPECT_EQ(battle->ArrayPrefabMonsterSummon[1]->ThisMonster->name, "Bee");
  EXPECT_EQ(battle->ArrayPrefabMonsterSummon[2]->ThisMonster->name, "Earth Golem");
  // The bar keeps six slots whatever the deck holds. With three monsters, slots 3 to 5 still exist
  // but their nodes are switched off.
  for (int i = 3; i < 6; ++i) EXPECT_FALSE(battle->ArrayPrefabMonsterSummon[i]->GetNode()->ActiveSelf()) << i;
}

TEST(HarnessTest, UnknownNamesAreReportedNotRun) {
  Log::Capture log;
  struct Case {
    BattleOptions options;
    const char* fragment;
  };
  BattleOptions badStage = Options("9-9", 1, BattlePolicy::Greedy);
  BattleOptions badMonster = Options("1-1", 1, BattlePolicy::Greedy);
  badMonster.deck = {{"Unicorn", 1, {}}};
  BattleOptions badItem = Options("1-1", 1, BattlePolicy::Greedy);
  badItem.deck = {{"Bee", 1, {"Lightsaber"}}};
  // Each case has exactly one wrong name, and the error must contain that name, so a general
  // failure message would not pass.
  for (const Case& c : {Case{badStage, "9-9"}, Case{badMonster, "Unicorn"}, Case{badItem, "Lightsaber"}}) {
    BattleResult result = RunHeadlessBattle(c.options);
    EXPECT_EQ(result.result, "error");
    EXPECT_NE(result.error.find(c.fragment), std::string::npos) << result.error;
  }
}

TEST(HarnessTest, StarsFollowTheCastlesShare) {
  struct Case {
    int hp, max, stars;
  };
  // The cases sit on both sides of each threshold: a full castle gives 3 stars, 99% down to 30%
  // gives 2, and 29% or less gives 1. The 0 of 0 case must give 1 without dividing by zero.
  for (Case c : {Case{100, 100, 3}, Case{99, 100, 2}, Case{30, 100, 2}, Case{29, 100, 1}, Case{1, 1000, 1},
                 Case{0, 0, 1}}) {
    EXPECT_EQ(StarsForCastle(c.hp, c.max), c.stars) << c.hp << "/" << c.max;
  }
}

TEST(HarnessTest, PolicyNames) {
  for (BattlePolicy policy : {BattlePolicy::None, BattlePolicy::Greedy, BattlePolicy::Random}) {
    BattlePolicy parsed = BattlePolicy::None;
    // The name must parse back to the same policy. For None the value proves nothing, as parsed
    // starts out as None, so the returned true is what counts there.
    ASSERT_TRUE(ParseBattlePolicy(BattlePolicyName(policy), &parsed));
    EXPECT_EQ(parsed, policy);
  }
  // A failed parse must leave the output as it was, so a caller can fill in a default first and
  // keep it when the name is unknown.
  BattlePolicy untouched = BattlePolicy::Greedy;
  EXPECT_FALSE(ParseBattlePolicy("clever", &untouched));
  EXPECT_EQ(untouched, BattlePolicy::Greedy);
}

}  // namespace
