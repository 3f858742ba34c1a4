/*
 * Tests how battle units behave from entrance to pooled reuse, on a simulated clock. A test places
 * castles and units, moves time on with Run or RunUntil, then reads unit state, pending timers and
 * what the trace, sound, particle and quest recorders noted. Fighter yields a unit already taking
 * part, while Spawn leaves it still entering, and many cases hinge on that difference. Units
 * search for an opponent as they join, so the order in which a test creates them decides who
 * engages whom. Table-driven tests share one battle across their cases and therefore retire their
 * units at the end of each pass.
 */
#include "battle/Buffs.h"
#include "rules/Item.h"
#include "rules/MonsterRoster.h"
#include "rules/Tuning.h"

#include "battle/UnitFixture.h"

#include <cmath>
#include <map>
#include <set>

namespace unit_test {
namespace {

// Length of one simulation step. Run(kFrame) advances a single frame, and the same value serves as
// tolerance because a timer's effect becomes visible only on a frame boundary.
constexpr double kFrame = Time::kFixedStep;

// Adds hook cleanup and a per-defender view of the trace to the shared fixture, which supplies the
// battle and its recorders.
class UnitTest : public UnitFixture {
 protected:
  // Hooks set by the tests capture locals of the test body by reference, and those are gone by the
  // time this runs. They are therefore cleared first, before the base fixture takes the battle
  // apart.
  void TearDown() override {
    ClearMonsterHooks();
    UnitFixture::TearDown();
  }

  // Hits the trace recorded on one defender.
  std::vector<combat_test::RecordingTrace::HitRecord> HitsOn(const Damageable& defender) const {
    // Copies the records in trace order, so callers can index them as a sequence of blows and keep
    // them after trace.hits is cleared. The attacker is not filtered.
    std::vector<combat_test::RecordingTrace::HitRecord> found;
    for (const auto& hit : trace.hits) {
      if (hit.defender == &defender) found.push_back(hit);
    }
    return found;
  }
};

// --- engagement --------------------------------------------------------------------

TEST_F(UnitTest, SecondEnemyWalksPastAUnitThatIsAlreadyFighting) {
  PrefabBase& playerCastle = Castle(0);
  Castle(1);
  // The guard cannot move and exists before the first enemy, so the engagement comes from that
  // enemy's own search as it joins, and the guard stays at x = -1 for the position check below.
  PrefabMonsterBattle& guard = Fighter(Mon({.move = 0}), 0, {-1, 0, 0});
  PrefabMonsterBattle& first = Fighter(Mon(), 1, {3, 0, 0});
  ASSERT_EQ(first.EngagedEnemy, &guard);
  EXPECT_EQ(guard.EngagedEnemy, &first) << "the one taken on fights back";

  PrefabMonsterBattle& second = Fighter(Mon(), 1, {5, 0, 1});
  EXPECT_EQ(second.EngagedEnemy, &playerCastle) << "the guard is taken: the castle is all that is left";

  // The second enemy has to get from x = 5 to below -2, more than 7 units, which takes most of
  // these 8 seconds.
  Run(8);
  EXPECT_EQ(guard.EngagedEnemy, &first);
  EXPECT_EQ(first.EngagedEnemy, &guard);
  EXPECT_EQ(second.EngagedEnemy, &playerCastle);
  EXPECT_LT(second.GetNode()->Position().x, guard.GetNode()->Position().x - 1) << "walked on past the fight";
  for (const auto& hit : HitsOn(second)) EXPECT_NE(hit.attacker, &guard);

  // A free unit further back is the next one it takes on.
  PrefabMonsterBattle& reserve = Fighter(Mon({.move = 0}), 0, {-6, 0, 1});
  // The reserve's search on joining skips the first enemy, which is taken, and picks the second.
  // That one was engaged with a castle, which does not count as being taken, so it switches over.
  EXPECT_EQ(reserve.EngagedEnemy, &second);
  EXPECT_EQ(second.EngagedEnemy, &reserve);
}

TEST_F(UnitTest, SearchPicksTheNearestFreeUnitLaterOnEqualDistances) {
  Castle(1);
  // Seen from the hunter at the origin, this unit is 4 away and the next two are both about 2.24
  // away (2 across, 1 in depth). The entering unit is only 1 away and would win if units still
  // entering were counted.
  PrefabMonsterBattle& far = Fighter(Mon({.move = 0}), 1, {4, 0, 0});
  PrefabMonsterBattle& nearA = Fighter(Mon({.move = 0}), 1, {2, 0, -1});
  PrefabMonsterBattle& nearB = Fighter(Mon({.move = 0}), 1, {2, 0, 1});
  PrefabMonsterBattle& entering = Spawn(Mon({.move = 0}), 1, {1, 0, 0});  // not yet taking part
  (void)far;
  (void)entering;

  PrefabMonsterBattle& hunter = Fighter(Mon(), 0, {0, 0, 0});
  EXPECT_EQ(hunter.EngagedEnemy, &nearB) << "equal distances: the later one in the list";
  EXPECT_EQ(nearB.EngagedEnemy, &hunter);
  EXPECT_NE(nearA.EngagedEnemy, &hunter);
}

TEST_F(UnitTest, UnitEngagedWithACastleSearchesAgainEveryPauseAndAStrayTakesIt) {
  PrefabBase& enemyCastle = Castle(1);
  // An enemy that stands there without looking for anyone itself.
  PrefabMonsterBattle& stray = Spawn(Mon({.move = 0}), 1, {0, 0, 0});
  // Dropping its timers and disabling it means the stray never starts its own entrance or search.
  // When IsActive is set by hand later, the engagement can then only come from the walker's
  // repeated search.
  stray.CancelInvoke();
  stray.SetEnabled(false);

  PrefabMonsterBattle& walker = Fighter(Mon(), 0, {-5, 0, 0});
  ASSERT_EQ(walker.EngagedEnemy, &enemyCastle) << "the stray is still entering";
  EXPECT_NEAR(TimeUntil(walker, "FindNewTarget"), 0.6, 1e-6);

  // The search is due at 0.6 s. The stray becomes eligible at 0.1 s, the check at 0.5 s must still
  // find the castle, and the 0.2 s allowed after that spans the due time.
  Run(0.1);
  stray.IsActive = true;
  Run(0.4);
  EXPECT_EQ(walker.EngagedEnemy, &enemyCastle) << "no search before the pause is over";
  ASSERT_TRUE(RunUntil([&] { return walker.EngagedEnemy == &stray; }, 0.2));
  EXPECT_EQ(stray.EngagedEnemy, &walker);
  EXPECT_FALSE(walker.IsInvoking("FindNewTarget")) << "fighting a unit: no more searches";
}

// --- entrance ----------------------------------------------------------------------

TEST_F(UnitTest, EntranceTimeIsShortInFrontOfAnOpponent) {
  struct Case {
    const char* what;
    float x;              // where the player unit enters
    float offsetSpawn;    // the kind's own extra entrance time
    double expected;      // seconds to StartAction
  };
  // Out of reach the entrance takes 1.0 s plus the kind's own offset, so 0.5 gives 1.5. With an
  // opponent within reach it is a flat 0.2 s and the same 0.5 offset is ignored.
  const Case cases[] = {
      {"opponent within reach", -0.2f, 0.5f, 0.2},
      {"opponent out of reach", -5, 0.5f, 1.5},
      {"no extra time", -5, 0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The opponent has to be in place before the unit is spawned, because the entrance time is
    // already fixed when the timer is read straight after Spawn.
    Fighter(Mon({.move = 0}), 1, {1, 0, 0});
    auto monster = Mon();
    monster->OffsetDelaySpawn = c.offsetSpawn;
    PrefabMonsterBattle& unit = Spawn(std::move(monster), 0, {c.x, 0, 0});
    EXPECT_NEAR(TimeUntil(unit, "StartAction"), c.expected, 1e-6);

    double start = Now();
    EXPECT_FALSE(unit.IsActive);
    ASSERT_TRUE(RunUntil([&] { return unit.IsActive; }, 3));
    // The unit may never act early, but may act up to one frame late, since the timer runs out
    // between two steps. The 1e-6 absorbs rounding in the clock.
    EXPECT_GE(Now() - start, c.expected - 1e-6);
    EXPECT_LE(Now() - start, c.expected + kFrame + 1e-6);

    // The list holds plain pointers, so it is emptied before another frame runs over destroyed
    // units. Otherwise the old opponent at x = 1 would also shape the next case's entrance time.
    for (Damageable* d : battle->ArrayDamageable) d->GetNode()->Destroy();
    battle->ArrayDamageable.clear();
    Run(kFrame);
  }
}

TEST_F(UnitTest, UnitStillEnteringWhenTheBattleStopsNeverActs) {
  Castle(1);
  PrefabMonsterBattle& unit = Spawn(Mon(), 0, {-5, 0, 0});
  // The battle stops while StartAction is still pending, and 2 s is longer than the 1.0 s a plain
  // entrance takes.
  battle->IsPlaying = false;
  Run(2);
  EXPECT_FALSE(unit.IsActive);
  // Resuming does not bring the entrance back: whatever came due during the stop is lost, so the
  // unit stays inactive and does not leave its place.
  battle->IsPlaying = true;
  Run(1);
  EXPECT_FALSE(unit.IsActive);
  EXPECT_NEAR(unit.GetNode()->Position().x, -5, 1e-6);
}

TEST_F(UnitTest, SummonAbilityFiresAfterItsAnimation) {
  std::vector<std::pair<Damageable*, double>> fired;
  // The hook takes the place of the ability's effect and notes which unit fired it and when.
  SetAbilityTriggerHook("FireDragon", [&](_Monster&, Damageable* unit, std::string_view) {
    fired.emplace_back(unit, Now());
  });
  Castle(1);
  auto monster = Mon();
  monster->addTag(EnumTag::AbilitySummon);
  PrefabMonsterBattle& unit = Spawn(std::move(monster), 0, {-5, 0, 0});
  ASSERT_TRUE(RunUntil([&] { return unit.IsActive; }, 2));
  // The animation trigger is set in the same frame the unit becomes active, while the ability
  // follows 0.3 s later. That is why the hook must still be silent here and must have run once
  // after 0.4 s.
  double started = Now();
  EXPECT_EQ(unit.ThisAnimator->TriggerCount("UseAbility"), 1);
  EXPECT_TRUE(fired.empty());
  Run(0.4);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].first, &unit);
  EXPECT_NEAR(fired[0].second - started, 0.3, kFrame + 1e-6);
}

// --- walking -----------------------------------------------------------------------

TEST_F(UnitTest, WalkingDistanceFromMoveHasteAndSlow) {
  struct Case {
    float move, haste, slow;
    float perSecond;
  };
  // Distance per second is (move + haste) / 10 * 1.1, then scaled by 1 - slow. For the combined
  // case that is 1.65 * (1 - 0.5) = 0.825, so slow also cuts the part gained from haste.
  const Case cases[] = {
      {10, 0, 0, 1.1f},
      {16, 0, 0, 1.76f},
      {10, 5, 0, 1.65f},      // (10 + 5) / 10 * 1.1
      {10, 0, 0.5f, 0.55f},
      {10, 5, 0.5f, 0.825f},  // haste and slow together
      {0, 0, 0, 0},
  };
  PrefabBase& castle = Castle(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "move " << c.move << " haste " << c.haste << " slow " << c.slow);
    // Starting at depth 1.5 shows that a unit heading for a castle changes only its x; walking at
    // the castle's centre would pull z away from 1.5.
    PrefabMonsterBattle& unit = Fighter(Mon({.move = c.move}), 0, {-5, 0, 1.5f});
    ASSERT_EQ(unit.EngagedEnemy, &castle);
    unit.BlitzMovePlus = c.haste;
    unit.SlowDebuff = c.slow;
    // Asks for the distance covered in one whole second. The run below must add up to the same
    // distance frame by frame, within the wider tolerance of 1e-3.
    EXPECT_NEAR(unit.GetMoveSpeed(1.0f), c.perSecond, 1e-5);

    Run(1.0);
    Vec3 at = unit.GetNode()->Position();
    EXPECT_NEAR(at.x - -5.0f, c.perSecond, 1e-3);
    EXPECT_FLOAT_EQ(at.z, 1.5f) << "toward a castle along its own depth line";
    EXPECT_FLOAT_EQ(at.y, 0);
    if (c.perSecond > 0) {
      EXPECT_TRUE(unit.IsMoving);
      EXPECT_TRUE(unit.ThisAnimator->GetBool("Moving"));
      EXPECT_GT(unit.GetNode()->Forward().x, 0.5f) << "turned toward where it walks";
    } else {
      EXPECT_FALSE(unit.IsMoving);
    }
    // Takes the unit out without going through KillUnit, so no death sequence runs alongside the
    // next case.
    unit.GetNode()->SetActive(false);
    unit.ThisHP = 0;
  }
}

TEST_F(UnitTest, WalksStraightAtAUnitAndTurnsGradually) {
  PrefabMonsterBattle& target = Fighter(Mon({.move = 0}), 1, {4, 0, 2});
  PrefabMonsterBattle& unit = Fighter(Mon(), 0, {-4, 0, 0});
  ASSERT_EQ(unit.EngagedEnemy, &target);
  // Facing the wrong way separates walking from turning: the unit must step toward the target from
  // the first frame, even while its body still points elsewhere.
  unit.GetNode()->SetRotation(Quat::FromEuler(0, -90, 0));  // facing away (-x)

  Run(kFrame);
  // The target lies 8 across and 2 in depth from the start, so a straight step has a z to x ratio
  // of 0.25 whatever its length.
  Vec3 step = unit.GetNode()->Position() - Vec3{-4, 0, 0};
  EXPECT_NEAR(step.z / step.x, 2.0f / 8.0f, 1e-4) << "straight at the opponent, depth included";
  // From roughly 180 degrees off, a third of the turn leaves about 120, and the cosine of that is
  // about -0.5, so the forward x is still negative.
  EXPECT_LT(unit.GetNode()->Forward().x, 0) << "one frame turns only a third of the way";
  Run(1);
  // The heading to the target has an x of about 0.97 (8 over the square root of 68), so 0.9 asks
  // for a nearly finished turn.
  EXPECT_GT(unit.GetNode()->Forward().x, 0.9f);
}

// --- attacking ------------------------------------------------------------------------

TEST_F(UnitTest, AttackRhythmAndWindUpBySide) {
  struct Case {
    int side;
    float offsetImpact, aspd;
    double windUp;
  };
  // The wind-up is 0.23 s for side 0 and 0.25 s for side 1, plus the kind's impact offset: 0.4 +
  // 0.23 = 0.63. Changing aspd from 1.5 to 2.2 does not alter it.
  const Case cases[] = {
      {0, 0, 1.5f, 0.23},
      {1, 0, 1.5f, 0.25},
      {0, 0.4f, 2.2f, 0.63},
      {1, 0.4f, 2.2f, 0.65},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " offset " << c.offsetImpact);
    auto monster = Mon({.move = 0, .aspd = c.aspd});
    monster->OffsetAttackImpact = c.offsetImpact;
    float x = c.side == 0 ? -0.5f : 0.5f;
    // The two sides are mirrored, with 1.5 between the units either way. An aspd of 99 makes the
    // opponent's recovery so long that it strikes at most once during a case.
    PrefabMonsterBattle& opponent = Fighter(Mon({.move = 0, .aspd = 99}), 1 - c.side, {-x * 2, 0, 0});
    PrefabMonsterBattle& unit = Fighter(std::move(monster), c.side, {x, 0, 0});
    ASSERT_EQ(unit.EngagedEnemy, &opponent);

    // Called directly, with no frame run since the unit joined, so the recovery and the impact
    // timer can be read at their full values before time reduces them.
    unit.AttackTarget();
    EXPECT_NEAR(unit.DelayAttack, c.aspd / Tuning::BattleGameSpeed, 1e-6);
    EXPECT_NEAR(TimeUntil(unit, "DelayedImpact"), c.windUp, 1e-6);
    EXPECT_EQ(unit.ThisAnimator->TriggerCount("Attack"), 1);

    // Both units die before their blows land, and so neither can be found or hit in the next case.
    unit.KillUnit();
    opponent.KillUnit();
    Run(kFrame);
  }
}

TEST_F(UnitTest, UnitRecoversBetweenBlows) {
  PrefabMonsterBattle& opponent = Fighter(Mon({.move = 0, .aspd = 99}), 1, {1, 0, 0});
  Fighter(Mon({.move = 0, .aspd = 1.1f}), 0, {0, 0, 0});
  Run(3.05);
  // A blow every 1.1 / 1.1 s (rounded up to whole frames), each landing
  // 0.23 s after it starts.
  auto hits = HitsOn(opponent);
  // Blows start near 0, 1, 2 and 3 s and land 0.23 s later. The fourth would land at about 3.23 s,
  // after the 3.05 s run, which leaves three.
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_NEAR(hits[0].time, kFrame + 0.23, kFrame + 1e-6);
  // Recovery is never cut short, so the gap may not drop below 1.0 s. The upper slack of 2.5
  // frames covers rounding of both the recovery and the impact to whole frames.
  for (size_t i = 1; i < hits.size(); ++i) {
    double gap = hits[i].time - hits[i - 1].time;
    EXPECT_GE(gap, 1.0 - 1e-6);
    EXPECT_LE(gap, 1.0 + 2.5 * kFrame);
  }
}

TEST_F(UnitTest, MeleeBlowLandsOutOfReachButNotOnTheDead) {
  for (bool opponentDies : {false, true}) {
    SCOPED_TRACE(opponentDies ? "opponent died during the wind-up" : "opponent stepped away");
    trace.hits.clear();
    sound.played.clear();
    auto target = Mon({.hp = 100, .move = 0, .aspd = 99});
    // The opponent fights back, so its own attack sound is emptied to let the SfxHit counts below
    // speak for the unit's blow alone.
    target->sfxAttack.clear();
    PrefabMonsterBattle& opponent = Fighter(std::move(target), 1, {1, 0, 0});
    PrefabMonsterBattle& unit = Fighter(Mon({.move = 0}), 0, {0, 0, 0});
    Run(kFrame);
    // After one frame the blow has started but not landed, which is the moment both variants need.
    // The 0.3 s run further down then outlasts the 0.23 s wind-up.
    ASSERT_TRUE(unit.IsInvoking("DelayedImpact"));

    if (opponentDies) {
      opponent.KillUnit();
    } else {
      opponent.GetNode()->SetPosition({6, 0, 0});
    }
    // Starts the record afresh, so that it holds just what lands after the opponent moved or died.
    trace.hits.clear();
    Run(0.3);
    auto hits = HitsOn(opponent);
    if (opponentDies) {
      EXPECT_TRUE(hits.empty());
      EXPECT_EQ(sound.Count("SfxHit"), 0) << "no sound for a blow that never comes";
    } else {
      ASSERT_EQ(hits.size(), 1u);
      // The opponent went from 1 to 6 units away and is still hit for the full amount: reach
      // matters when a blow starts, not when it lands. Death during the wind-up does cancel it.
      EXPECT_EQ(hits[0].attacker, &unit);
      EXPECT_EQ(hits[0].damage, 40);
      EXPECT_EQ(hits[0].source, DamageSource::Attack);
      EXPECT_EQ(sound.Count("SfxHit"), 1);
    }
    unit.KillUnit();
    opponent.KillUnit();
    // Longer than the two seconds a body stays, so the next variant starts without the old pair on
    // the field.
    Run(2.1);
  }
}

TEST_F(UnitTest, KillingBlowClearsTheOpponentAndTheNextSearchFollows) {
  PrefabBase& castle = Castle(1);
  // With 30 HP a single 40 point blow is enough, and the castle is there as the next thing to
  // find.
  PrefabMonsterBattle& victim = Fighter(Mon({.hp = 30, .move = 0, .aspd = 99}), 1, {1, 0, 0});
  PrefabMonsterBattle& unit = Fighter(Mon({.move = 0}), 0, {0, 0, 0});
  Run(0.3);
  EXPECT_FALSE(victim.IsAlive());
  // The engagement is cleared as the victim dies, but the castle is not picked up at once. The
  // unit has no opponent until its recovery is over.
  EXPECT_EQ(unit.EngagedEnemy, nullptr);
  Run(1.2);  // recovered: the castle is next
  EXPECT_EQ(unit.EngagedEnemy, &castle);
}

// --- volleys and projectiles ------------------------------------------------------------

TEST_F(UnitTest, RangedImpactShotsByAbility) {
  struct Case {
    const char* kind;
    const char* ability;
    float abilityNumber;
    float abilityGrowth;
    const char* projectile;
    int shots;
    int bounces;
  };
  // The whole part of abilityNumber gives the extra shots of a Bud Ability: 0.9 adds none, 2.7
  // adds two for three in all. For a Gust Ability the number becomes bounces instead, so 2 still
  // means one shot.
  const Case cases[] = {
      {"Fire Dragon", "", 0, 0, "FireDragonProjectile", 1, 0},
      {"Bud", "Bud Ability", 0.9f, 0, "BudProjectile", 1, 0},
      // The raw number counts, not its level growth; an evolution shares
      // its line's projectile.
      {"Bloom", "Bud Ability", 2.7f, 3, "BudProjectile", 3, 0},
      {"Gust", "Gust Ability", 2, 0, "BreezeProjectile", 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto monster = Mon({.range = 6, .move = 0}, c.kind);
    monster->ability = c.ability;
    monster->abilityNumber = c.abilityNumber;
    monster->abilityGrowth = c.abilityGrowth;
    monster->level = 3;
    monster->sfxAttackImpact = "Thud";
    PrefabMonsterBattle& target = Fighter(Mon({.move = 0, .aspd = 99}), 1, {2, 0, 0});
    PrefabMonsterBattle& shooter = Fighter(std::move(monster), 0, {-3, 0, 0});
    Run(kFrame);
    EXPECT_TRUE(ActiveShots().empty()) << "nothing leaves before the wind-up";
    // Together with the frame before it this passes the 0.23 s wind-up, yet stays short enough for
    // the shots to be in flight when they are inspected.
    Run(0.25);

    auto shots = ActiveShots();
    ASSERT_EQ(static_cast<int>(shots.size()), c.shots);
    Vec3 center = shooter.GetCenterPosition();
    for (int i = 0; i < c.shots; ++i) {
      PrefabProjectile& shot = *shots[i];
      EXPECT_EQ(shot.GetNode()->Name(), c.projectile);
      EXPECT_EQ(shot.Attacker, &shooter);
      EXPECT_EQ(shot.Target, &target);
      EXPECT_EQ(shot.SavedDamage, 0);
      EXPECT_EQ(shot.sfxOnImpact, "Thud");
      // The first shot carries no change, and later ones lose half their damage. Each place in the
      // volley also costs 8 speed, so three shots get 0, -8 and -16. This relies on ActiveShots
      // returning them in firing order.
      EXPECT_FLOAT_EQ(shot.multiplierDamage, i == 0 ? 0.0f : -0.5f);
      EXPECT_FLOAT_EQ(shot.SpeedModifier, -8.0f * static_cast<float>(i));
      EXPECT_EQ(shot.Bounces, c.bounces);
      EXPECT_NEAR(shot.GetNode()->Position().y, center.y, 0.4f) << "leaves from the shooter's middle";
    }
    target.KillUnit();
    shooter.KillUnit();
    // Besides letting the bodies leave, the wait must see out shots still in flight, because the
    // next case begins by expecting none.
    Run(2.1);
  }
}

TEST_F(UnitTest, VolleyLandsFullThenHalfStrengthSlowerShotsLater) {
  auto monster = Mon({.atk = 40, .range = 8, .move = 0, .aspd = 99}, "Bloom");
  monster->ability = "Bud Ability";
  // Two extra shots make a volley of three, and the shooter's aspd of 99 keeps a second volley out
  // of the 3 s run.
  monster->abilityNumber = 2;
  monster->element = {enumElement::Fire};  // fire on fire: no bonus
  PrefabMonsterBattle& target = Fighter(Mon({.move = 0, .aspd = 99}), 1, {3, 0, 0});
  PrefabMonsterBattle& shooter = Fighter(std::move(monster), 0, {-3, 0, 0});
  Run(3);
  auto hits = HitsOn(target);
  ASSERT_EQ(hits.size(), 3u);
  for (const auto& hit : hits) {
    EXPECT_EQ(hit.attacker, &shooter);
    EXPECT_EQ(hit.source, DamageSource::Projectile);
  }
  // The first shot deals the full 40 and the others 40 * (1 - 0.5) = 20. Since each is slower than
  // the one before, they arrive one after another, not together.
  EXPECT_EQ(hits[0].damage, 40);
  EXPECT_EQ(hits[1].damage, 20);
  EXPECT_EQ(hits[2].damage, 20);
  EXPECT_LT(hits[0].time, hits[1].time);
  EXPECT_LT(hits[1].time, hits[2].time);
}

TEST_F(UnitTest, MeleeImpactNeedsNoProjectile) {
  PrefabMonsterBattle& target = Fighter(Mon({.move = 0, .aspd = 99}), 1, {1, 0, 0});
  Fighter(Mon({.move = 0}), 0, {0, 0, 0});
  Run(0.3);
  // The blow has landed by now, so an empty projectile list shows that the hit came straight from
  // the unit.
  EXPECT_TRUE(battle->ArrayProjectile.empty());
  EXPECT_EQ(HitsOn(target).size(), 1u);
}

// --- animation ------------------------------------------------------------------------

TEST_F(UnitTest, MovingFlagIsSetOnceAndOtherModesFireTheirTrigger) {
  PrefabMonsterBattle& unit = Spawn(Mon(), 0, {-5, 0, 0});
  Animator& animator = *unit.ThisAnimator;
  using Mode = PrefabMonsterBattle::enumAnimationMode;

  // A second request for the mode already playing must leave the same state as the first. The unit
  // is only spawned and no frame runs, so nothing but these calls changes its animation.
  unit.ChangeAnimation(Mode::Moving);
  unit.ChangeAnimation(Mode::Moving);
  EXPECT_TRUE(unit.IsMoving);
  EXPECT_TRUE(animator.GetBool("Moving"));

  const Mode others[] = {Mode::UseAbility, Mode::Attack, Mode::Dead, Mode::Win, Mode::Idle, Mode::BossSpawn,
                         Mode::BossAttack};
  // Going back to Moving before each mode makes the flag's clearing visible every time. Each mode
  // is listed once, hence a trigger count of exactly 1.
  for (Mode mode : others) {
    unit.ChangeAnimation(Mode::Moving);
    unit.ChangeAnimation(mode);
    EXPECT_FALSE(unit.IsMoving);
    EXPECT_FALSE(animator.GetBool("Moving"));
    EXPECT_EQ(animator.LastTrigger(), AnimationModeName(mode));
    EXPECT_EQ(animator.TriggerCount(AnimationModeName(mode)), 1);
  }
}

// --- death ------------------------------------------------------------------------------

TEST_F(UnitTest, LastGiftRaisesNearbyLivingAlliesOnly) {
  auto dying = Mon();
  // The gift of 7 is added to both current and maximum HP, so the ally at 40 of 50 ends at 47 of
  // 57.
  Wear(*dying, MakeItem({{EnumItemStats::DeadHealing, 7}}));
  PrefabMonsterBattle& giver = Fighter(std::move(dying), 0, {0, 0, 0});
  PrefabMonsterBattle& hurt = Fighter(Mon({.hp = 50, .move = 0}), 0, {2, 0, 0});
  hurt.ThisHP = 40;
  PrefabMonsterBattle& edge = Fighter(Mon({.hp = 50, .move = 0}), 0, {5.0f, 0, 0});  // 4.5 from the body's box
  // A tenth further out than the one before, this ally is 4.6 from the body's box and just misses
  // the gift.
  PrefabMonsterBattle& beyond = Fighter(Mon({.hp = 50, .move = 0}), 0, {5.1f, 0, 0});
  PrefabMonsterBattle& entering = Spawn(Mon({.hp = 50, .move = 0}), 0, {-1, 0, 0});
  PrefabMonsterBattle& fallen = Fighter(Mon({.hp = 50, .move = 0}), 0, {1, 0, 1});
  fallen.KillUnit();
  PrefabMonsterBattle& foe = Fighter(Mon({.hp = 50, .move = 0}), 1, {1, 0, -1});
  PrefabBase& castle = CastleAt(0, {-2, 0, 0}, 500);
  // Counted before the death so that only effects from the gift are compared: one each for hurt,
  // edge and entering.
  int effectsBefore = particles.Count("ParticleBuffAngel");

  giver.KillUnit();

  EXPECT_EQ(hurt.ThisHP, 47);
  EXPECT_EQ(hurt.ThisMaxHP, 57);
  EXPECT_EQ(edge.ThisMaxHP, 57);
  EXPECT_EQ(entering.ThisMaxHP, 57) << "an ally still entering counts";
  EXPECT_EQ(beyond.ThisMaxHP, 50);
  EXPECT_EQ(fallen.ThisMaxHP, 50);
  EXPECT_EQ(foe.ThisMaxHP, 50);
  EXPECT_EQ(castle.ThisMaxHP, 500);
  EXPECT_EQ(particles.Count("ParticleBuffAngel") - effectsBefore, 3);
  const auto* effect = particles.LastNamed("ParticleBuffAngel");
  ASSERT_NE(effect, nullptr);
  // Allies are served in the order they joined the battle, which makes the entering one the last
  // of the three to get an effect.
  EXPECT_EQ(effect->at, entering.GetCenterPosition()) << "at the ally's middle";
}

TEST_F(UnitTest, DeathPlaysOutAndTheBodyLeavesAfterTwoSeconds) {
  std::vector<Damageable*> fired;
  SetAbilityTriggerHook("FireDragon", [&](_Monster&, Damageable* unit, std::string_view) { fired.push_back(unit); });
  auto monster = Mon();
  monster->addTag(EnumTag::AbilityDead);
  PrefabMonsterBattle& unit = Fighter(std::move(monster), 1, {0, 0, 0});

  unit.KillUnit();
  // A timer set after death and due at 5 s. It must be gone once the body leaves at 2 s, or it
  // would run on into the pooled unit's next life.
  unit.Invoke("Leftover", 5, [] {});
  EXPECT_FALSE(unit.IsActive);
  EXPECT_EQ(unit.ThisAnimator->LastTrigger(), "Dead");
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0], &unit);
  EXPECT_EQ(quests.Total(enumQuestObjective::DefeatEnemies), 1);

  Run(1.9);
  EXPECT_TRUE(unit.GetNode()->ActiveSelf()) << "the body stays for its fall";
  Run(0.2);
  EXPECT_FALSE(unit.GetNode()->ActiveSelf());
  EXPECT_FALSE(unit.IsInvoking());
  EXPECT_EQ(particles.Count("ParticleDead"), 1);
  EXPECT_TRUE(ActiveDrops().empty());
}

TEST_F(UnitTest, OnlyEnemyDeathsCountTowardDefeatEnemies) {
  PrefabMonsterBattle& mine = Fighter(Mon(), 0, {-2, 0, 0});
  PrefabMonsterBattle& theirs = Fighter(Mon(), 1, {2, 0, 0});
  // An enemy killed before it starts to act still counts, which brings the total to 2.
  PrefabMonsterBattle& entering = Spawn(Mon(), 1, {4, 0, 0});
  mine.KillUnit();
  EXPECT_EQ(quests.Total(enumQuestObjective::DefeatEnemies), 0);
  theirs.KillUnit();
  entering.KillUnit();
  EXPECT_EQ(quests.Total(enumQuestObjective::DefeatEnemies), 2);
}

TEST_F(UnitTest, BodyLeavesItsDropOrABossLeavesThree) {
  struct Case {
    const char* what;
    bool boss;
    const char* dropOnDead;
    int drops;
  };
  // A boss leaves three drops whether or not it also won a roll; its own DropItemOnDead does not
  // add a fourth.
  const Case cases[] = {
      {"plain unit", false, "", 0},
      {"unit that won the drop roll", false, "Drop20Mana", 1},
      {"boss without a roll", true, "", 3},
      {"boss with a roll too", true, "Drop15Mana", 3},
  };
  const std::set<std::string> manaKinds = {"Drop15Mana", "Drop20Mana", "Drop25Mana"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrefabMonsterBattle& unit = Fighter(Mon(), 1, {1, 0, 0.5f});
    unit.IsBoss = c.boss;
    unit.DropItemOnDead = c.dropOnDead;
    // Taken while the unit is alive, since the drops are measured against this point about two
    // seconds later, when the body leaves.
    Vec3 center = unit.GetCenterPosition();
    unit.KillUnit();
    Run(1.9);
    EXPECT_TRUE(ActiveDrops().empty());
    Run(0.2);

    auto drops = ActiveDrops();
    ASSERT_EQ(static_cast<int>(drops.size()), c.drops);
    for (PrefabItemDrop* drop : drops) {
      Vec3 at = drop->GetNode()->Position();
      // Boss drops are scattered up to 2 units in x and z at the height of the body's middle, with
      // kinds picked by chance. A rolled drop has a fixed kind and lies exactly at the middle.
      if (c.boss) {
        EXPECT_TRUE(manaKinds.count(drop->GetNode()->Name())) << drop->GetNode()->Name();
        EXPECT_LE(std::fabs(at.x - center.x), 2.0f);
        EXPECT_LE(std::fabs(at.z - center.z), 2.0f);
        EXPECT_FLOAT_EQ(at.y, center.y);
      } else {
        EXPECT_EQ(drop->GetNode()->Name(), c.dropOnDead);
        EXPECT_FLOAT_EQ(at.x, center.x);
        EXPECT_FLOAT_EQ(at.y, center.y);
        EXPECT_FLOAT_EQ(at.z, center.z);
      }
    }
    EXPECT_TRUE(unit.DropItemOnDead.empty()) << "the next life starts without it";
    // The next case counts active drops, so this one's must be put away first.
    for (PrefabItemDrop* drop : drops) drop->GetNode()->SetActive(false);
  }
}

TEST_F(UnitTest, BossDropKindsFollowTheRollBands) {
  // Many bosses: every kind shows up, the big one least often.
  std::map<std::string, int> seen;
  // A fixed seed keeps the counts the same from run to run, which the comparisons between kinds
  // depend on.
  Random::Seed(7);
  for (int i = 0; i < 60; ++i) {
    PrefabMonsterBattle& boss = Fighter(Mon(), 1, {1, 0, 0});
    boss.IsBoss = true;
    boss.KillUnit();
    // Called directly to skip the two-second wait, as this is the step that leaves the drops. With
    // 60 bosses and three drops each, the total must be 180.
    boss.DisableThis();
    for (PrefabItemDrop* drop : ActiveDrops()) {
      ++seen[drop->GetNode()->Name()];
      // Put away once counted, or the next boss's pass would count it again.
      drop->GetNode()->SetActive(false);
    }
  }
  EXPECT_EQ(seen["Drop15Mana"] + seen["Drop20Mana"] + seen["Drop25Mana"], 180);
  EXPECT_GT(seen["Drop15Mana"], seen["Drop20Mana"]);
  EXPECT_GT(seen["Drop20Mana"], seen["Drop25Mana"]);
  EXPECT_GT(seen["Drop25Mana"], 0);
}

// --- item effects and pooled lives ------------------------------------------------------------

TEST_F(UnitTest, RegenerationAndGrowingAttackRunOnTheirOwnClocks) {
  auto monster = Mon({.hp = 100, .move = 0});
  // Regeneration gives 4 HP every 3 s and the attack gain adds 3 every 5 s. Checks sit about 0.1 s
  // either side of a tick, or just after it.
  Wear(*monster, MakeItem({{EnumItemStats::RegenHP, 4}, {EnumItemStats::GainAttack, 3}}));
  PrefabMonsterBattle& unit = Fighter(std::move(monster), 0, {-5, 0, 0});
  unit.ThisHP = 90;
  Run(2.9);
  EXPECT_EQ(unit.ThisHP, 90);
  Run(0.2);
  EXPECT_EQ(unit.ThisHP, 94);
  EXPECT_EQ(unit.AttackBuff, 0);
  // Now at 5.1 s: the first attack gain has come, while the second regeneration tick is still due
  // at 6 s.
  Run(2.0);
  EXPECT_EQ(unit.AttackBuff, 3);
  EXPECT_EQ(particles.Count("ParticleGainAttack"), 1);
  EXPECT_NEAR(particles.LastNamed("ParticleGainAttack")->at.z, unit.GetNode()->Position().z + 0.5f, 1e-5);
  Run(1.0);  // 6 s: 98
  EXPECT_EQ(unit.ThisHP, 98);
  Run(3.0);  // 9 s: full, not above
  EXPECT_EQ(unit.ThisHP, 100);
  EXPECT_EQ(unit.AttackBuff, 3);
  // Now at 10.1 s, just past the second attack gain.
  Run(1.0);
  EXPECT_EQ(unit.AttackBuff, 6);
}

TEST_F(UnitTest, PooledUnitStartsItsNextLifeClean) {
  auto first = Mon({.hp = 100});
  Wear(*first, MakeItem({{EnumItemStats::RegenHP, 4}, {EnumItemStats::Evasion, 20}}));
  PrefabMonsterBattle& unit = Fighter(std::move(first), 0, {-5, 0, 0});
  // This buff, the moving flag, the evasion and the regeneration timer are all leftovers that the
  // next life must not inherit.
  unit.AttackBuff = 9;
  unit.ChangeAnimation(PrefabMonsterBattle::enumAnimationMode::Moving);
  EXPECT_EQ(unit.EvasionChance, 20);
  unit.KillUnit();
  Run(2.1);
  ASSERT_FALSE(unit.GetNode()->ActiveSelf());

  auto second = Mon({.hp = 70});
  second->PrefabScale = 1.5f;
  unit.GetNode()->SetLocalPosition({-7.5f, 0, 0});
  // Sets up the same object again with a monster that wears nothing, so every item value has to
  // return to 0 and HP comes from the new monster. The unit is also back in its entrance, hence
  // not active.
  unit.Ctr(std::move(second), 0);
  EXPECT_TRUE(unit.GetNode()->ActiveSelf());
  EXPECT_FALSE(unit.IsActive);
  EXPECT_EQ(unit.ThisHP, 70);
  EXPECT_EQ(unit.ThisMaxHP, 70);
  EXPECT_EQ(unit.EvasionChance, 0);
  EXPECT_EQ(unit.RegenHP, 0);
  EXPECT_EQ(unit.AttackBuff, 0);
  // A regeneration timer left running would go on ticking for a unit without the item.
  EXPECT_FALSE(unit.IsInvoking("FuncRegenHP"));
  EXPECT_FALSE(unit.IsMoving);
  EXPECT_FALSE(unit.ThisAnimator->GetBool("Moving"));
  EXPECT_EQ(unit.GetNode()->LocalScale(), (Vec3{1.5f, 1.5f, 1.5f}));
}

TEST_F(UnitTest, DummyNeitherSearchesNorMoves) {
  auto monster = Mon();
  monster->addTag(EnumTag::IsDummy);
  PrefabMonsterBattle& dummy = Fighter(std::move(monster), 1, {2, 0, 0});
  EXPECT_TRUE(dummy.IsDummy);
  EXPECT_EQ(dummy.EngagedEnemy, nullptr);
  PrefabMonsterBattle& attacker = Fighter(Mon(), 0, {0.6f, 0, 0});
  EXPECT_EQ(attacker.EngagedEnemy, &dummy) << "a dummy is a fallback target";
  // A second is enough for the attacker to land a blow, yet the dummy keeps its place and never
  // strikes back.
  Run(1);
  EXPECT_FLOAT_EQ(dummy.GetNode()->Position().x, 2);
  EXPECT_FALSE(HitsOn(dummy).empty());
  EXPECT_TRUE(HitsOn(attacker).empty());
}

}  // namespace
}  // namespace unit_test
