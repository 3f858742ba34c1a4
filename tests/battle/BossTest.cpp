// The three boss units on a hand-built lane: their entrances, the dragon's
// breath strip and schedule, the stag beetle's guard, charges and retreat,
// the treant's fall, staged walk and poison cloud, and what they leave when
// they die.
#include "battle/BattleTemplates.h"
#include "battle/Buffs.h"
#include "battle/UnitFixture.h"
#include "battle/bosses/BossUnits.h"
#include "battle/bosses/PrefabMonsterDragonBoss.h"
#include "battle/bosses/PrefabMonsterStagBeetleBoss.h"
#include "battle/bosses/PrefabMonsterTreantBoss.h"
#include "rules/MonsterRoster.h"
#include "ui/TweenManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using unit_test::Stats;
using unit_test::UnitFixture;

// Events can happen only on a frame, so the time tolerances below are given as multiples of this
// step.
constexpr double kFrame = Time::kFixedStep;

struct BossSound : unit_test::RecordingSound {
  std::vector<std::string> music;
  void playMusic(std::string_view path) override { music.emplace_back(path); }
};

struct RecordingPopups : IBattlePopups {
  struct Tip {
    std::string key;
    double time;
  };
  std::vector<Tip> tips;
  void ShowBattleTips(std::string_view key) override {
    // Stamped with game time, which lets a tip be compared with the times of sounds and landings.
    tips.push_back({std::string(key), Engine::Shared()->time.RunningTime()});
  }
};

class BossTest : public UnitFixture {
 protected:
  BossSound bossSound;
  RecordingPopups popups;

  void SetUp() override {
    // The base set-up goes first, so the two recorders set below replace whatever sound and popup
    // services it leaves.
    UnitFixture::SetUp();
    engine.tree.PersistentRoot()->CreateChild("Tweens")->Add<TweenManager>();
    BattleServices::Current().sound = &bossSound;
    BattleServices::Current().popups = &popups;
  }

  // A boss body with the animation parameters of the boss templates,
  // started on the enemy side as the battle's spawn does.
  template <typename T>
  T& SpawnBoss(std::string_view kind) {
    // Only a starting place: the entrance moves the boss itself, as the dragon test shows by
    // finding it at (24, 10, 0) straight after this call.
    Node* node = MakeNode(kind, {7.5f, 0, 0});
    node->SetLocalEulerAngles({0, -90, 0});
    // The animator gets its flags and triggers before the boss component is added and Ctr runs, so
    // that they exist when the entrance first uses them.
    auto* animator = node->Add<Animator>();
    animator->DefineBool("Moving");
    for (const char* trigger : {"UseAbility", "Attack", "Dead", "Win", "Idle", "Spawn", "Attack Smash"}) {
      animator->DefineTrigger(trigger);
    }
    // The boss models drive their entrance and breath with flags.
    for (const char* flag : {"BossSpawn", "BossAttack", "Defend", "Moving Back"}) animator->DefineBool(flag);
    T* boss = node->Add<T>();
    // The boss is listed in the battle and has its uid before Ctr starts it on side 1, the enemy
    // side.
    battle->ArrayDamageable.push_back(boss);
    boss->uid = nextUid++;
    boss->Ctr(CreateMonster(kind), 1);
    return *boss;
  }

  // A player unit that stands where it is put and deals no damage.
  PrefabMonsterBattle& Bystander(float x, float z = 0) {
    Stats s;
    // Enough to outlast a whole test: 14 breath ticks of 15 cost it just 210.
    s.hp = 100000;
    s.atk = 0;
    s.range = 0.1f;
    s.move = 0;
    return Fighter(Mon(s), 0, {x, 0, z});
  }

  // Picks out the hits between exactly these two combatants, in the order they were traced, as
  // game times.
  std::vector<double> HitTimes(const Damageable& attacker, const Damageable& defender) const {
    std::vector<double> times;
    for (const auto& hit : trace.hits) {
      if (hit.attacker == &attacker && hit.defender == &defender) times.push_back(hit.time);
    }
    return times;
  }

  // Takes a moment on the game clock, where Run takes a span. Calls in one test must therefore use
  // rising times.
  void RunTo(double time) { Run(time - Now()); }
};

// --- dragon --------------------------------------------------------------------

TEST_F(BossTest, DragonFliesInLandsAndWaitsBeforeItsFirstBreath) {
  auto& dragon = SpawnBoss<PrefabMonsterDragonBoss>("DragonBoss");
  EXPECT_TRUE(dragon.IsBoss);
  EXPECT_FALSE(dragon.IsActive);
  // The "StartAction" step must not be pending, or the boss could become active before its
  // entrance is over.
  EXPECT_FALSE(dragon.IsInvoking("StartAction"));
  EXPECT_EQ(dragon.GetNode()->LocalPosition(), (Vec3{24, 10, 0}));
  ASSERT_NE(dragon.ParticleFireBreath, nullptr);
  EXPECT_FALSE(dragon.ParticleFireBreath->ActiveSelf());

  // The landing comes at about 5.3 s, so it is bracketed by one look just before and one just
  // after.
  RunTo(5.2);
  EXPECT_FALSE(dragon.isLanded);
  RunTo(5.4);
  EXPECT_TRUE(dragon.isLanded);
  EXPECT_TRUE(dragon.IsActive);
  EXPECT_TRUE(dragon.ThisAnimator->GetBool("BossSpawn"));
  // The body is still settling when isLanded turns true; by now it must have reached its fighting
  // place at x = 4.
  RunTo(6.2);
  EXPECT_LT(Vec3::Distance(dragon.GetNode()->LocalPosition(), {4, 0, 0}), 1e-4f);

  // A unit right in front of it is never bitten or clawed: only the breath hurts.
  auto& nearby = Bystander(5.5f);
  // The first breath is due 15 s after landing, at 5.3 + 15 = 20.3 s: silence at 20.0 and fire at
  // 20.5 bracket it.
  RunTo(20.0);
  EXPECT_TRUE(HitTimes(dragon, nearby).empty());
  EXPECT_EQ(bossSound.Count("DragonFireBreath"), 0);
  RunTo(20.5);
  EXPECT_EQ(bossSound.Count("DragonFireBreath"), 1);
  EXPECT_TRUE(dragon.ThisAnimator->GetBool("BossAttack"));
  EXPECT_TRUE(dragon.ParticleFireBreath->ActiveSelf());
  EXPECT_TRUE(dragon.ParticleFireBreath->Get<ParticleEffect>()->IsPlaying());
  EXPECT_LT(Vec3::Distance(dragon.ParticleFireBreath->LocalPosition(), {2.5f, -4.64f, 5.5f}), 1e-5f);
}

TEST_F(BossTest, BreathBurnsTheStripEveryHalfSecondAndNothingOutsideIt) {
  struct Case {
    float x;
    bool burnt;
  };
  // Pairs of places close to each end of the strip: its player-side end lies between -4.2 and
  // -4.0, its other end between 2.5 and 3.0, short of the dragon at 4.
  const Case cases[] = {{-4.2f, false}, {-4.0f, true}, {0.0f, true}, {2.5f, true}, {3.0f, false}};
  auto& dragon = SpawnBoss<PrefabMonsterDragonBoss>("DragonBoss");
  auto& castle = Castle(0);
  std::vector<PrefabMonsterBattle*> units;
  // Placed off the centre line in z, so a unit need not stand straight in front of the dragon to
  // be burnt.
  for (const Case& c : cases) units.push_back(&Bystander(c.x, 1.5f));

  // The breath runs from about 20.3 to 27.3 s and the next starts near 50.8 s, so exactly one
  // whole breath is on record.
  RunTo(30);
  // at() throws when no breath was heard, which fails the test instead of reading past the end.
  const double breathStart = bossSound.TimesOf("DragonFireBreath").at(0);
  for (size_t i = 0; i < units.size(); ++i) {
    SCOPED_TRACE(cases[i].x);
    std::vector<double> times = HitTimes(dragon, *units[i]);
    if (!cases[i].burnt) {
      EXPECT_TRUE(times.empty());
      continue;
    }
    // Seven seconds of breath, a tick every half second.
    ASSERT_GE(times.size(), 13u);
    // 7 / 0.5 gives 14 ticks, but the last falls on the very moment the breath ends and may be
    // lost to frame rounding, hence 13 or 14.
    EXPECT_LE(times.size(), 14u);
    EXPECT_NEAR(times.front() - breathStart, 0.5, 2 * kFrame);
    for (size_t k = 1; k < times.size(); ++k) EXPECT_NEAR(times[k] - times[k - 1], 0.5, 1.5 * kFrame);
    EXPECT_LE(times.back() - breathStart, 7 + kFrame);
    // Each tick costs 15: 14 ticks leave 99790. Other damage to the unit would show up here.
    EXPECT_EQ(units[i]->ThisHP, 100000 - 15 * static_cast<int>(times.size()));
  }
  EXPECT_TRUE(HitTimes(dragon, castle).empty());
  EXPECT_FALSE(dragon.ThisAnimator->GetBool("BossAttack"));
  EXPECT_FALSE(dragon.ParticleFireBreath->Get<ParticleEffect>()->IsPlaying());
}

TEST_F(BossTest, BreathsComeLaterEachTimeAndTheTipOnceAfterTheFirst) {
  SpawnBoss<PrefabMonsterDragonBoss>("DragonBoss");
  // The breaths are due at about 20.3, 50.8 and 89.8 s, so this stops shortly after the third
  // begins.
  RunTo(92);
  std::vector<double> breaths = bossSound.TimesOf("DragonFireBreath");
  ASSERT_EQ(breaths.size(), 3u);
  EXPECT_NEAR(breaths[0], 5.3 + 15, 2 * kFrame);
  // The wait starts the frame after a breath ends: a frame late at most.
  EXPECT_NEAR(breaths[1] - breaths[0], 7 + 23.5, 3 * kFrame);
  // The waits are 15, 23.5 and 32 s, 8.5 s longer each time; the 7 s are the breath before the
  // wait.
  EXPECT_NEAR(breaths[2] - breaths[1], 7 + 32, 3 * kFrame);
  // Three breaths have begun by now, so a tip tied to each of them would be counted more than
  // once.
  ASSERT_EQ(popups.tips.size(), 1u);
  EXPECT_EQ(popups.tips[0].key, "Stage 9 Tips");
  // Measured from the start of the breath, so the tip appears while the first breath is still
  // burning.
  EXPECT_NEAR(popups.tips[0].time - breaths[0], 4, 2 * kFrame);
}

// --- stag beetle -------------------------------------------------------------------

TEST_F(BossTest, BeetleRisesAfterSixSecondsIntoItsGuard) {
  auto& beetle = SpawnBoss<PrefabMonsterStagBeetleBoss>("StagBeetleBoss");
  // It waits below the ground, at y = -3, until it rises.
  EXPECT_EQ(beetle.GetNode()->LocalPosition(), (Vec3{7, -3, 0}));
  RunTo(5.9);
  EXPECT_FALSE(beetle.IsActive);
  EXPECT_EQ(particles.Count("ParticleStagBeetleSpawn"), 0);
  RunTo(6.7);
  EXPECT_EQ(beetle.ThisAnimator->TriggerCount("Spawn"), 1);
  EXPECT_EQ(particles.Count("ParticleStagBeetleSpawn"), 1);
  EXPECT_TRUE(beetle.IsActive);
  EXPECT_LT(Vec3::Distance(beetle.GetNode()->LocalPosition(), {7, 0, 0}), 1e-4f);
  EXPECT_FLOAT_EQ(beetle.PercentageReduceDamage, 0.5f);
  EXPECT_TRUE(beetle.ThisAnimator->GetBool("Defend"));
  // The guard timer starts between 4.8 and 7.8 s and counts down. Up to 0.6 s of it may have run
  // since the rise, so the lowest value accepted is 4.2.
  EXPECT_GE(beetle.CountDefend, 4.8f - 0.6f);
  EXPECT_LE(beetle.CountDefend, 7.8f);
}

TEST_F(BossTest, GuardHalvesAttacksButNotDamageOverTime) {
  struct Case {
    const char* info;
    int guarded;
    int open;
  };
  // The beetle is a fighter: poison ticks hit it half as hard again.
  const Case cases[] = {{"", 50, 100}, {"critical", 50, 100}, {"poison", 150, 150}, {"burn", 100, 100}};
  auto& beetle = SpawnBoss<PrefabMonsterStagBeetleBoss>("StagBeetleBoss");
  RunTo(6.7);
  ASSERT_GT(beetle.CountDefend, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.info);
    // The guard is switched by hand, so both states are compared without waiting for the boss's
    // own timer.
    beetle.DefendState(true);
    int before = beetle.ThisHP;
    beetle.TakeDamage(100, c.info);
    EXPECT_EQ(before - beetle.ThisHP, c.guarded);
    beetle.DefendState(false);
    before = beetle.ThisHP;
    beetle.TakeDamage(100, c.info);
    EXPECT_EQ(before - beetle.ThisHP, c.open);
  }

  // A real burn keeps its full ticks through the guard.
  beetle.DefendState(true);
  ApplyBurn(beetle, 40);
  int before = beetle.ThisHP;
  // Long enough for one burn tick, which comes after 2 s, and too short for the second at 4 s.
  Run(2.1);
  // The guard must still be running, or the full tick could be explained by the guard having
  // dropped.
  ASSERT_GT(beetle.CountDefend, 0);
  EXPECT_EQ(before - beetle.ThisHP, 40);
}

TEST_F(BossTest, BeetleWithNobodyToFightKeepsGuardingAtItsPlace) {
  auto& beetle = SpawnBoss<PrefabMonsterStagBeetleBoss>("StagBeetleBoss");
  auto& castle = Castle(0);
  RunTo(7);
  int guards = 0;
  int unguardedFrames = 0;
  float wasReduction = beetle.PercentageReduceDamage;
  float farthest = 0;
  // A minute of play at 30 frames a second, stepped one by one so that a guard open for a single
  // frame is not missed.
  for (int frame = 0; frame < 60 * 30; ++frame) {
    engine.Step(Time::kFixedStep);
    farthest = std::max(farthest, Vec3::Distance(beetle.GetNode()->LocalPosition(), {7, 0, 0}));
    // Counts the moments the reduction goes from zero back up, which is when a new guard begins.
    if (beetle.PercentageReduceDamage > 0 && wasReduction == 0) ++guards;
    if (beetle.PercentageReduceDamage == 0) ++unguardedFrames;
    wasReduction = beetle.PercentageReduceDamage;
  }
  // Compared exactly: the beetle may not take even one small step toward the castle.
  EXPECT_EQ(farthest, 0.0f);
  // With guards of at most 7.8 s, a minute holds at least seven renewals; six leaves some slack.
  EXPECT_GE(guards, 6);  // 4.8 to 7.8 s each
  EXPECT_LE(unguardedFrames, guards);  // one frame out of the guard each time
  EXPECT_EQ(castle.ThisHP, 1000);
  EXPECT_EQ(beetle.EngagedEnemy, nullptr);
}

TEST_F(BossTest, BeetleChargesTheNearestUnitForThreeOrFourBlowsThenBacksOff) {
  auto& beetle = SpawnBoss<PrefabMonsterStagBeetleBoss>("StagBeetleBoss");
  // The farther unit is created first, so picking whichever comes first in the battle's list would
  // choose the wrong one. From x = 7 the distances are 10 and 5.
  auto& far = Bystander(-3);
  auto& nearest = Bystander(2);
  RunTo(7);
  // Other units' requests do not change its mind.
  EXPECT_TRUE(beetle.ForceEngage(&far));
  EXPECT_EQ(beetle.EngagedEnemy, nullptr);

  // CountAttack turns positive when the guard gives way to a charge. The longest guard is 7.8 s,
  // so 9 s is enough.
  ASSERT_TRUE(RunUntil([&] { return beetle.CountAttack > 0; }, 9));
  // Kept now because the counter goes down as blows are struck.
  const int blows = beetle.CountAttack;
  EXPECT_GE(blows, 3);
  EXPECT_LE(blows, 4);
  EXPECT_EQ(beetle.PercentageReduceDamage, 0.0f);
  EXPECT_EQ(beetle.EngagedEnemy, &nearest);

  // The counter drops when a blow begins; its damage follows about half a second later through
  // "DelayedImpact".
  ASSERT_TRUE(RunUntil([&] { return beetle.CountAttack < blows; }, 3));
  EXPECT_GT(TimeUntil(beetle, "DelayedImpact"), 0.5 - 1.5 * kFrame);
  EXPECT_LE(TimeUntil(beetle, "DelayedImpact"), 0.5 + 1e-6);
  // The pause between blows is the monster's attack time divided by 1.1, less at most the frame
  // that has just passed.
  EXPECT_NEAR(beetle.DelayAttack, beetle.ThisMonster->GetAspd() / 1.1f, kFrame + 1e-4);

  ASSERT_TRUE(RunUntil([&] { return beetle.CountAttack == 0 && beetle.DelayAttack <= 0; }, 10));
  // Longer than the half second a blow needs to land, so the last one is in the trace before the
  // hits are counted.
  Run(0.6);
  EXPECT_EQ(HitTimes(beetle, nearest).size(), static_cast<size_t>(blows));
  EXPECT_TRUE(HitTimes(beetle, far).empty());

  // Backing off: 0.4 of its walking speed, facing the player.
  ASSERT_TRUE(beetle.ThisAnimator->GetBool("Moving Back"));
  float x0 = beetle.GetNode()->LocalPosition().x;
  Run(0.5);
  float walk = beetle.ThisMonster->GetMove() / 10;
  // The speed is GetMove() / 10 units a second, so a move of 10 would give 0.4 x 1 x 0.5 = 0.2
  // units. A rising x means away from the player, while the forward direction below still points
  // at him.
  EXPECT_NEAR(beetle.GetNode()->LocalPosition().x - x0, 0.4f * walk * 0.5f, 0.02f);
  EXPECT_LT(beetle.GetNode()->Forward().x, -0.99f);

  ASSERT_TRUE(RunUntil([&] { return beetle.PercentageReduceDamage > 0; }, 5));
  // The guard returns within half a unit of its place, not necessarily exactly on it.
  EXPECT_LE(Vec3::Distance(beetle.GetNode()->LocalPosition(), {7, 0, 0}), 0.5f);
  EXPECT_FALSE(beetle.ThisAnimator->GetBool("Moving Back"));
  EXPECT_EQ(beetle.EngagedEnemy, nullptr);
}

// --- treant ----------------------------------------------------------------------

TEST_F(BossTest, TreantPoisonsWhatIsNearInXEvenWhileFalling) {
  auto& treant = SpawnBoss<PrefabMonsterTreantBoss>("TreantBoss");
  struct Case {
    float x;
    int side;
    bool poisoned;
  };
  // The cloud reaches 3.5 in x from the treant at 7: 3.6 and 10.4 are 3.4 away and poisoned, 3.4
  // and 10.6 are 3.6 away and spared. The last unit is close but on the treant's own side.
  const Case cases[] = {{3.4f, 0, false}, {3.6f, 0, true}, {10.4f, 0, true}, {10.6f, 0, false}, {6.0f, 1, false}};
  std::vector<PrefabMonsterBattle*> units;
  for (const Case& c : cases) {
    Stats s;
    s.atk = 0;
    s.move = 0;
    s.range = 0.1f;
    units.push_back(&Fighter(Mon(s), c.side, {c.x, 0, -2}));
  }
  // Castles are poisoned too: this one is 2 away in x.
  auto& castle = CastleAt(0, {5, 0, 2}, 1000, 0);

  RunTo(1.1);
  ASSERT_FALSE(treant.isLanded);
  // The treant is still high above the lane, so height cannot count in the distance.
  EXPECT_GT(treant.GetNode()->LocalPosition().y, 17);
  for (size_t i = 0; i < units.size(); ++i) {
    SCOPED_TRACE(cases[i].x);
    const PoisonDebuff* poison = units[i]->GetNode()->Get<PoisonDebuff>();
    // A missing component and an inactive one both mean not poisoned.
    EXPECT_EQ(poison != nullptr && poison->IsActive, cases[i].poisoned);
    if (cases[i].poisoned) {
      EXPECT_EQ(poison->PoisonDebuffDamage, treant.ThisMonster->GetAbilityNumber());
    }
  }
  const PoisonDebuff* castlePoison = castle.GetNode()->Get<PoisonDebuff>();
  ASSERT_NE(castlePoison, nullptr);
  EXPECT_TRUE(castlePoison->IsActive);

  // Renewed every half second, the poison keeps ticking while they stay.
  RunTo(5);
  // Index 1 stands inside the reach, index 0 just outside it, and index 4 belongs to the treant's
  // side.
  EXPECT_LT(units[1]->ThisHP, units[1]->ThisMaxHP);
  EXPECT_EQ(units[0]->ThisHP, units[0]->ThisMaxHP);
  EXPECT_EQ(units[4]->ThisHP, units[4]->ThisMaxHP);
}

TEST_F(BossTest, TreantDropsThenWalksTowardThePlayerInStages) {
  auto& treant = SpawnBoss<PrefabMonsterTreantBoss>("TreantBoss");
  RunTo(5.9);
  // Still at its full height just before 6 s, so the drop itself takes little more than a second.
  EXPECT_EQ(treant.GetNode()->LocalPosition().y, 18);
  ASSERT_TRUE(RunUntil([&] { return treant.isLanded; }, 2));
  EXPECT_NEAR(Now(), 7.0, 2 * kFrame);
  EXPECT_TRUE(treant.IsActive);
  // It may have taken its first step in the landing frame.
  EXPECT_LT(Vec3::Distance(treant.GetNode()->LocalPosition(), {7, 0, 0}), 0.01f);
  // The walk's goal lies 12 units ahead, but it is covered in stages and not in one go.
  EXPECT_LT(Vec3::Distance(treant.movePositionTarget, {-5, 0, 0}), 1e-4f);
  const auto* landing = particles.LastNamed("ParticleTreantSpawn");
  ASSERT_NE(landing, nullptr);
  EXPECT_NEAR(landing->at.y, 0.2f, 1e-5f);

  // Walk, pause, walk: record how long each lasts.
  const float speed = treant.ThisMonster->GetMove() / 10;
  const double walkStart = Now();
  // A positive DelayAttack marks the pause that ends a stage. Stages last 4.8 to 7.8 s, so 8 s
  // covers the longest.
  ASSERT_TRUE(RunUntil([&] { return treant.DelayAttack > 0; }, 8));
  const double walkTime = Now() - walkStart;
  EXPECT_GE(walkTime, 4.8 - kFrame);
  EXPECT_LE(walkTime, 7.8 + 2 * kFrame);
  // The distance must equal speed times time, which rules out a stop or a jump during the stage.
  EXPECT_NEAR(7 - treant.GetNode()->LocalPosition().x, speed * walkTime, 2 * speed * kFrame);
  EXPECT_FALSE(treant.ThisAnimator->GetBool("Moving"));
  EXPECT_FALSE(treant.IsMoving);

  const float pausedAt = treant.GetNode()->LocalPosition().x;
  const double pauseStart = Now();
  // The pause ends when x first falls below the place where the treant stopped. The longest pause
  // is 13 s, within the 14 allowed.
  ASSERT_TRUE(RunUntil([&] { return treant.GetNode()->LocalPosition().x < pausedAt; }, 14));
  const double pauseTime = Now() - pauseStart;
  EXPECT_GE(pauseTime, 9 - kFrame);
  EXPECT_LE(pauseTime, 13 + 2 * kFrame);
  EXPECT_TRUE(treant.ThisAnimator->GetBool("Moving"));
}

// --- all three ---------------------------------------------------------------------

struct BossKind {
  const char* kind;
  const char* roar;
  const char* tip;
  double tipTime;
};
// The dragon's tip follows its first breath, at 5.3 + 15 + 4 = 24.3 s; the other two come 18 s
// after the spawn.
const BossKind kBosses[] = {
    {"DragonBoss", "DragonRoar", "Stage 9 Tips", 5.3 + 15 + 4},
    {"StagBeetleBoss", "StagBeetleRoar", "Stag Beetle Tips", 18},
    {"TreantBoss", "TreantRoar", "Stage 40 Tips", 18},
};

// BossTest is already a test class, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second test base.
class EachBossTest : public BossTest, public ::testing::WithParamInterface<BossKind> {
 protected:
  // SpawnBoss needs its type at compile time, so the name is turned into a type here. A name that
  // matches neither check gives a treant.
  PrefabMonsterBattle& SpawnKind(std::string_view kind) {
    if (kind == "DragonBoss") return SpawnBoss<PrefabMonsterDragonBoss>(kind);
    if (kind == "StagBeetleBoss") return SpawnBoss<PrefabMonsterStagBeetleBoss>(kind);
    return SpawnBoss<PrefabMonsterTreantBoss>(kind);
  }
};

TEST_P(EachBossTest, PlaysItsRoarAndTheBossMusicAndShowsItsTipOnce) {
  const BossKind& boss = GetParam();
  SpawnKind(boss.kind);
  // Checked before the first frame runs: roar and music belong to the spawn itself, not to the
  // landing.
  EXPECT_EQ(bossSound.Count(boss.roar), 1);
  ASSERT_EQ(bossSound.music.size(), 1u);
  EXPECT_EQ(bossSound.music[0], "Music/MusicBoss_1");
  // Well past the latest tip and past the dragon's second breath, so a repeated tip would be
  // caught.
  RunTo(60);
  ASSERT_EQ(popups.tips.size(), 1u);
  EXPECT_EQ(popups.tips[0].key, boss.tip);
  EXPECT_NEAR(popups.tips[0].time, boss.tipTime, 2 * kFrame);
}

TEST_P(EachBossTest, DeathLeavesExactlyThreeManaDropsAndStopsItsSteps) {
  const BossKind& boss = GetParam();
  auto& unit = SpawnKind(boss.kind);
  // The slowest entrance, the treant's, ends at about 7 s.
  ASSERT_TRUE(RunUntil([&] { return unit.IsActive; }, 8));
  unit.DropItemOnDead = "Drop15Mana";  // a boss ignores the ordinary drop roll
  unit.TakeDamage(1000000, "");
  EXPECT_FALSE(unit.IsAlive());
  EXPECT_TRUE(unit.IsInvoking("DisableThis"));
  EXPECT_FALSE(unit.IsInvoking("PoisonCloud"));
  Run(2.2);
  EXPECT_FALSE(unit.GetNode()->ActiveSelf());
  // Without a name this asks about every scheduled step, so nothing may be left to fire on the
  // removed body.
  EXPECT_FALSE(unit.IsInvoking());
  auto drops = ActiveDrops();
  ASSERT_EQ(drops.size(), 3u);
  for (PrefabItemDrop* drop : drops) {
    const std::string& name = drop->GetNode()->Name();
    EXPECT_TRUE(name == "Drop15Mana" || name == "Drop20Mana" || name == "Drop25Mana") << name;
  }
}

TEST_P(EachBossTest, ItsTemplateCarriesItsClassAndItsSpawnWarnsOnce) {
  const BossKind& boss = GetParam();
  // The other tests add the boss component by hand; this one takes the route through templates and
  // SpawnUnit, so a template with the wrong class would show.
  RegisterBossUnits();
  RegisterBattleTemplates(engine.templates);
  Node* warning = engine.tree.SceneRoot()->CreateChild("WarningBoss");
  Node* effect = warning->CreateChild("ParticleWarning1");
  // The battle has no scene here, so the warning and its effect are built by hand to have a play
  // count to read.
  effect->Add<ParticleEffect>();
  battle->WarningBoss = warning;
  battle->ParticleWarning1 = effect;

  PrefabMonsterBattle* unit = battle->SpawnUnit(*CreateMonster(boss.kind), 1);
  ASSERT_NE(unit, nullptr);
  EXPECT_TRUE(unit->IsBoss);
  // The kind is a C string, so it is compared as a string_view; a plain == on the pointers would
  // compare addresses.
  const bool rightClass = boss.kind == std::string_view("DragonBoss")        ? dynamic_cast<PrefabMonsterDragonBoss*>(unit) != nullptr
                          : boss.kind == std::string_view("StagBeetleBoss") ? dynamic_cast<PrefabMonsterStagBeetleBoss*>(unit) != nullptr
                                                                            : dynamic_cast<PrefabMonsterTreantBoss*>(unit) != nullptr;
  EXPECT_TRUE(rightClass);
  Run(3);
  EXPECT_EQ(effect->Get<ParticleEffect>()->PlayCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Bosses, EachBossTest, ::testing::ValuesIn(kBosses),
                         [](const auto& info) { return std::string(info.param.kind); });

}  // namespace
