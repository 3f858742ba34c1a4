/*
 * Fires single shots at units and castles and checks their flight, the damage they do, how they
 * end and where they bounce. The fixture places units that do not act by themselves and builds
 * each shot by hand: speed and position come first, then Ctr starts it with an attacker, a target
 * and, for some, a fixed damage figure. The tests then advance the clock and read the outcome from
 * the recorded hits, sounds and particles and from the shot's own fields. Loops that count hits
 * clear the trace for each case, because the recorders last for the whole test.
 */
#include "rules/Item.h"

#include "battle/UnitFixture.h"

#include <cmath>

namespace unit_test {
namespace {

constexpr double kFrame = Time::kFixedStep;

class ProjectileTest : public UnitFixture {
 protected:
  // A unit that stands where it is put and never acts by itself.
  PrefabMonsterBattle& Still(std::unique_ptr<_Monster> monster, int side, Vec3 at) {
    PrefabMonsterBattle& unit = Spawn(std::move(monster), side, at);
    // Drops the calls scheduled while spawning, and the next line any enemy already chosen, so the
    // unit neither walks off nor adds hits of its own to the trace.
    unit.CancelInvoke();
    unit.EngagedEnemy = nullptr;
    return unit;
  }
  // A shot in flight from `at`, built by hand like a pooled one.
  PrefabProjectile& Shot(Vec3 at, Damageable* attacker, Damageable* target, int damage = 0, float speed = 50) {
    Node* node = holder->CreateChild("TestProjectile");
    auto* shot = node->Add<PrefabProjectile>();
    shot->speed = speed;
    // The position has to be set before Ctr, which shifts the shot by its template offset from
    // wherever it stands at that moment.
    node->SetPosition(at);
    // The figure picks the kind of shot: above 0 it is a fixed amount, and 0 means the attacker's
    // full attack, worked out when the shot lands.
    if (damage > 0) {
      shot->Ctr(attacker, damage, target);
    } else {
      shot->Ctr(attacker, target);
    }
    return *shot;
  }
  std::vector<combat_test::RecordingTrace::HitRecord> HitsOn(const Damageable& defender) const {
    std::vector<combat_test::RecordingTrace::HitRecord> found;
    for (const auto& hit : trace.hits) {
      if (hit.defender == &defender) found.push_back(hit);
    }
    return found;
  }
};

// --- flight ------------------------------------------------------------------------

TEST_F(ProjectileTest, FliesAtItsSpeedAndLandsAtTheTargetsX) {
  struct Case {
    const char* what;
    Vec3 from;
    float speedModifier;
    bool dontRotate;
    double landsAfter;  // seconds
  };
  // A shot lands within 0.8 of the target's x, here 4, so from -2 it has 3.2 + 2 = 5.2 to cover.
  // Speed 50 is 5 units a second, or 1.04 seconds. The modifier -8 makes it 42, or 4.2 a second,
  // and about 1.24 seconds.
  const Case cases[] = {
      // 5.2 to cover at 5 units a second (speed 50).
      {"level flight", {-2, 1, 0}, 0, false, 5.2 / 5.0},
      {"a slower second shot", {-2, 1, 0}, -8, false, 5.2 / 4.2},
      {"no turning", {-2, 1, 0}, 0, true, 5.2 / 5.0},
      // Only x counts: far above the target but within 0.8 of its x.
      {"above the target", {3.3f, 6, 2}, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    trace.hits.clear();
    PrefabMonsterBattle& shooter = Still(Mon(), 0, {-6, 0, 0});
    PrefabMonsterBattle& target = Still(Mon(), 1, {4, 0, 0});
    PrefabProjectile& shot = Shot(c.from, &shooter, &target);
    shot.SpeedModifier = c.speedModifier;
    shot.DontRotate = c.dontRotate;
    double start = Now();

    Run(kFrame);
    if (c.landsAfter > 0) {
      EXPECT_TRUE(HitsOn(target).empty());
      if (c.dontRotate) {
        EXPECT_NEAR(shot.GetNode()->Forward().z, 1, 1e-5) << "kept its template's facing";
      } else {
        EXPECT_NEAR(shot.GetNode()->Forward().x, 1, 1e-4) << "faces the target's middle";
      }
    }
    ASSERT_TRUE(RunUntil([&] { return !HitsOn(target).empty(); }, 3));
    // It lands in the frame after the one that brought it in reach.
    double landed = HitsOn(target)[0].time - start;
    EXPECT_GE(landed, c.landsAfter - 1e-6);
    // Two frames of slack: one because the point of reach falls somewhere inside a frame, and one
    // because the hit comes in the frame after that.
    EXPECT_LE(landed, c.landsAfter + 2 * kFrame + 1e-6);
    EXPECT_FALSE(shot.GetNode()->ActiveSelf()) << "no bounces: the flight is over";
    EXPECT_FALSE(shot.IsActive);
  }
}

TEST_F(ProjectileTest, HomesOnTheTargetsMiddleWhileItMoves) {
  PrefabMonsterBattle& shooter = Still(Mon(), 0, {-6, 0, 0});
  PrefabMonsterBattle& target = Still(Mon(), 1, {4, 0, 0});
  PrefabProjectile& shot = Shot({-4, 0, 0}, &shooter, &target);
  Run(0.5);
  target.GetNode()->SetPosition({4, 0, 2});
  // After one second in total the shot has covered at most 5 units of the 7.2 to its landing
  // point, so the position read below is that of a shot still in flight.
  Run(0.5);
  Vec3 at = shot.GetNode()->Position();
  EXPECT_GT(at.z, 0.2f) << "turned toward where the target went";
  EXPECT_GT(at.y, 0.2f) << "aims at the middle of the box, not the feet";
}

TEST_F(ProjectileTest, FrozenWhileTheBattleIsNotPlaying) {
  PrefabMonsterBattle& shooter = Still(Mon(), 0, {-6, 0, 0});
  PrefabMonsterBattle& target = Still(Mon(), 1, {4, 0, 0});
  PrefabProjectile& shot = Shot({-2, 1, 0}, &shooter, &target);
  battle->IsPlaying = false;
  Run(1);
  EXPECT_FLOAT_EQ(shot.GetNode()->Position().x, -2);
  // The target dies while the battle is stopped. In a running battle this would make the shot
  // vanish in the next frame.
  target.KillUnit();
  Run(1);
  EXPECT_TRUE(shot.GetNode()->ActiveSelf()) << "not even a lost target ends a frozen flight";
}

// --- what a hit does --------------------------------------------------------------------

TEST_F(ProjectileTest, FullAttackOrFixedFigureBySource) {
  struct Case {
    const char* what;
    bool fromCastle;
    int savedDamage;
    float multiplier;
    int reduce;  // the defender's ReduceIncomingDamage
    DamageSource source;
    int damage;
  };
  // For a full attack the multiplier is added to 1, so 40 * (1 - 0.5) = 20. A fixed figure still
  // passes the defender's reduction, 30 - 5 = 25. Its source is Base when a castle fired and
  // Ability when a unit did.
  const Case cases[] = {
      {"full attack", false, 0, 0, 0, DamageSource::Projectile, 40},
      {"full attack, second of a volley", false, 0, -0.5f, 0, DamageSource::Projectile, 20},
      {"a castle's shot", true, 30, 0, 0, DamageSource::Base, 30},
      {"an ability's fixed shot", false, 12, 0, 0, DamageSource::Ability, 12},
      {"fixed figure through the defender's items", true, 30, 0, 5, DamageSource::Base, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    trace.hits.clear();
    sound.played.clear();
    Damageable* attacker = c.fromCastle ? static_cast<Damageable*>(&Castle(0, 1000, c.savedDamage))
                                        : &Still(Mon({.atk = 40}), 0, {-6, 0, 0});
    auto defender = Mon({.hp = 500});
    // The item has to be worn before the monster is moved into its unit on the next line, after
    // which this pointer is empty.
    if (c.reduce) Wear(*defender, MakeItem({{EnumItemStats::ReduceIncomingDamage, static_cast<float>(c.reduce)}}));
    PrefabMonsterBattle& target = Still(std::move(defender), 1, {4, 0, 0});
    // Half a unit from the target's x and so already within 0.8, which lets the hit land in the
    // single frame run below.
    PrefabProjectile& shot = Shot({3.5f, 1, 0}, attacker, &target, c.savedDamage);
    shot.multiplierDamage = c.multiplier;
    shot.sfxOnImpact = "Boom";
    Run(kFrame);

    auto hits = HitsOn(target);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].source, c.source);
    EXPECT_EQ(hits[0].attacker, attacker);
    EXPECT_EQ(hits[0].damage, c.damage);
    EXPECT_EQ(sound.Count("Boom"), 1);
    target.KillUnit();
  }
}

TEST_F(ProjectileTest, FixedShotsNeverCriticalWeakOrDropping) {
  battle->PseudoRandomDrop = 100;  // any roll for a drop would win
  for (bool fixed : {true, false}) {
    SCOPED_TRACE(fixed ? "fixed figure" : "full attack");
    trace.hits.clear();
    auto monster = Mon({.atk = 40, .luck = 100});
    monster->element = {enumElement::Fire};
    PrefabMonsterBattle& shooter = Still(std::move(monster), 0, {-6, 0, 0});
    // Two charges, so that spending one on the full attack shows as 1, and the fixed shot leaves
    // both.
    shooter.CriticalHitAttack = 2;
    // With 10 HP the target dies from the fixed 12 as well as from the full attack. A drop is
    // decided on a death, so both kinds have to kill for the comparison to mean anything.
    auto defender = Mon({.hp = 10});
    defender->element = {enumElement::Nature};  // weak to fire
    PrefabMonsterBattle& target = Still(std::move(defender), 1, {4, 0, 0});
    Shot({3.5f, 1, 0}, &shooter, &target, fixed ? 12 : 0);
    Run(kFrame);

    auto hits = HitsOn(target);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FALSE(target.IsAlive());
    if (fixed) {
      EXPECT_EQ(hits[0].tags, "");
      EXPECT_EQ(hits[0].damage, 12);
      EXPECT_EQ(shooter.CriticalHitAttack, 2) << "no critical charge spent";
      EXPECT_EQ(target.DropItemOnDead, "");
    } else {
      // The tags are joined without a separator, weakness first and then the critical.
      EXPECT_EQ(hits[0].tags, "ElementWeakcritical");
      EXPECT_EQ(shooter.CriticalHitAttack, 1);
      EXPECT_NE(target.DropItemOnDead, "") << "a unit's full attack rolls for a drop";
    }
  }
}

TEST_F(ProjectileTest, FixedShotsAreStillEvaded) {
  auto defender = Mon({.hp = 500});
  Wear(*defender, MakeItem({{EnumItemStats::Evasion, 100}}));
  PrefabMonsterBattle& target = Still(std::move(defender), 1, {4, 0, 0});
  PrefabBase& castle = Castle(0, 1000, 30);
  Shot({3.5f, 1, 0}, &castle, &target, 30);
  Run(kFrame);
  auto hits = HitsOn(target);
  // An evaded shot is still recorded as a hit, marked as a miss, and the target keeps its full HP.
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_TRUE(hits[0].miss);
  EXPECT_EQ(target.ThisHP, 500);
}

TEST_F(ProjectileTest, LostTargetMakesTheShotVanish) {
  // A target can be lost by dying, by its node being switched off while it still lives, or by the
  // pointer being cleared. The shot has to treat the three alike.
  enum class Loss { Died, Removed, None };
  for (Loss loss : {Loss::Died, Loss::Removed, Loss::None}) {
    SCOPED_TRACE(static_cast<int>(loss));
    trace.hits.clear();
    PrefabMonsterBattle& shooter = Still(Mon(), 0, {-6, 0, 0});
    PrefabMonsterBattle& target = Still(Mon(), 1, {4, 0, 0});
    PrefabProjectile& shot = Shot({-2, 1, 0}, &shooter, &target);
    // These three are set away from zero so that the checks at the end can tell a reset from
    // values that were never changed. A pooled shot that kept them would carry them into its next
    // flight.
    shot.Bounces = 2;
    shot.multiplierDamage = -0.5f;
    shot.SpeedModifier = -8;
    Run(0.3);
    // Particles pile up over the cases, so only the difference from this count belongs to the
    // current one.
    int before = particles.Count("ProjectileGone");
    if (loss == Loss::Died) target.KillUnit();
    if (loss == Loss::Removed) target.GetNode()->SetActive(false);
    if (loss == Loss::None) shot.Target = nullptr;
    // Taken before the frame runs: the effect must appear at exactly this point, so the shot
    // notices the loss before it moves any further.
    Vec3 where = shot.GetNode()->Position();
    trace.hits.clear();

    Run(kFrame);
    EXPECT_EQ(particles.Count("ProjectileGone") - before, 1);
    EXPECT_EQ(particles.LastNamed("ProjectileGone")->at, where);
    EXPECT_FALSE(shot.GetNode()->ActiveSelf());
    EXPECT_FALSE(shot.IsActive);
    EXPECT_EQ(shot.Bounces, 0);
    EXPECT_EQ(shot.multiplierDamage, 0);
    EXPECT_EQ(shot.SpeedModifier, 0);
    EXPECT_TRUE(trace.hits.empty());
  }
}

TEST_F(ProjectileTest, StartMovesByTheTemplateOffsetFromWhereItWasPlaced) {
  Node* node = holder->CreateChild("Offset");
  auto* shot = node->Add<PrefabProjectile>();
  shot->OffsetPosition = {0, 0.5f, 0.25f};
  // Puts the shot in the state of one lying in the pool, inactive and switched off. Ctr has to
  // wake it, and must accept a null attacker and a null target.
  node->SetActive(false);
  node->SetPosition({1, 1, 0});
  shot->IsActive = false;
  shot->Ctr(nullptr, 7, nullptr);
  EXPECT_TRUE(node->ActiveSelf());
  EXPECT_TRUE(shot->IsActive);
  EXPECT_EQ(shot->SavedDamage, 7);
  EXPECT_EQ(node->Position(), (Vec3{1, 1.5f, 0.25f}));
  shot->Ctr(nullptr, nullptr);
  EXPECT_EQ(shot->SavedDamage, 0) << "a full-attack start forgets an old fixed figure";
}

// --- bounces ----------------------------------------------------------------------------

TEST_F(ProjectileTest, GustShotBouncesAwayAndMayComeBackTwoJumpsLater) {
  auto monster = Mon({.atk = 40});
  monster->element = {enumElement::Fire};
  PrefabMonsterBattle& shooter = Still(std::move(monster), 0, {-6, 0, 0});
  PrefabMonsterBattle& first = Still(Mon({.hp = 500}), 1, {0, 0, 0});
  PrefabMonsterBattle& second = Still(Mon({.hp = 500}), 1, {1.5f, 0, 0});
  // 5 away from the first target and 3.5 from the second, so it is beyond the bounce reach of 3
  // from either.
  PrefabMonsterBattle& outOfReach = Still(Mon({.hp = 500}), 1, {5, 0, 0});
  PrefabProjectile& shot = Shot({-3, 1, 0}, &shooter, &first);
  shot.Bounces = 2;

  Run(2);
  ASSERT_EQ(trace.hits.size(), 3u);
  // first (factor 1), second (never straight back to first), first again.
  EXPECT_EQ(trace.hits[0].defender, &first);
  // Each jump takes 0.5 off the multiplier, so the factor runs 1, 0.5, 0 and the damage 40, 20, 0.
  // The last one still counts as a hit although it hurts nobody.
  EXPECT_EQ(trace.hits[0].damage, 40);
  EXPECT_EQ(trace.hits[1].defender, &second);
  EXPECT_EQ(trace.hits[1].damage, 20);
  EXPECT_EQ(trace.hits[2].defender, &first);
  EXPECT_EQ(trace.hits[2].damage, 0);
  EXPECT_TRUE(HitsOn(outOfReach).empty());
  EXPECT_FALSE(shot.GetNode()->ActiveSelf());
  EXPECT_EQ(shot.Bounces, 0);
  EXPECT_EQ(shot.multiplierDamage, 0);
}

TEST_F(ProjectileTest, BounceTakesTheNearestLivingCombatantOfTheTargetsSide) {
  struct Candidate {
    int side;
    float x;
    enum State { Fighting, Entering, Dead, Castle } state;
  };
  struct Case {
    const char* what;
    std::vector<Candidate> others;
    int expected;  // index into others; -1: the flight ends
  };
  using C = Candidate;
  const Case cases[] = {
      {"nearest within reach", {{1, 2.5f, C::Fighting}, {1, 1.5f, C::Fighting}}, 1},
      {"equal distances: the later one", {{1, -1, C::Fighting}, {1, 1, C::Fighting}}, 1},
      {"the shooter's side is never hit", {{0, 0.5f, C::Fighting}, {1, 2, C::Fighting}}, 1},
      {"the dead are passed over", {{1, 0.5f, C::Dead}, {1, 2, C::Fighting}}, 1},
      {"a unit still entering counts", {{1, 2, C::Fighting}, {1, 0.5f, C::Entering}}, 1},
      {"castles count", {{1, 2.5f, C::Fighting}, {1, 1, C::Castle}}, 1},
      {"exactly 3 away", {{1, 3, C::Fighting}}, 0},
      {"just beyond 3: the flight ends", {{1, 3.05f, C::Fighting}, {0, 1, C::Fighting}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrefabMonsterBattle& shooter = Still(Mon(), 0, {-6, 0, 0});
    PrefabMonsterBattle& hit = Still(Mon(), 1, {0, 0, 0});
    std::vector<Damageable*> others;
    for (const Candidate& o : c.others) {
      if (o.state == C::Castle) {
        others.push_back(&CastleAt(o.side, {o.x, 0, 3}));
        continue;
      }
      // Spawn alone leaves the unit still entering, while Fighter gives one already in the fight.
      // They stand at z = 2, so the one exactly 3 away in x would be about 3.6 away in a straight
      // line: the reach is measured along x only.
      PrefabMonsterBattle& unit = o.state == C::Entering ? Spawn(Mon(), o.side, {o.x, 0, 2})
                                                          : Fighter(Mon(), o.side, {o.x, 0, 2});
      // The HP is emptied directly and KillUnit is not called, so the search has to pass over the
      // unit because of its HP.
      if (o.state == C::Dead) unit.ThisHP = 0;
      others.push_back(&unit);
    }
    PrefabProjectile& shot = Shot({0, 1, 0}, &shooter, &hit);
    shot.Bounces = 2;
    shot.multiplierDamage = 0.3f;
    // Called directly, without a flight or a hit, so that only the choice of the next target is
    // tested. It uses up one bounce and lowers the multiplier from 0.3 to -0.2.
    shot.FuncAbilityBounce();
    if (c.expected < 0) {
      EXPECT_FALSE(shot.GetNode()->ActiveSelf());
      EXPECT_EQ(shot.Bounces, 0);
    } else {
      EXPECT_TRUE(shot.GetNode()->ActiveSelf());
      // The candidates were added to others in the order of the case, castles included, so the
      // expected index fits both lists.
      EXPECT_EQ(shot.Target, others[c.expected]);
      EXPECT_EQ(shot.Bounces, 1);
      EXPECT_FLOAT_EQ(shot.multiplierDamage, -0.2f);
    }
    // Clear the lane for the next case.
    for (Damageable* d : battle->ArrayDamageable) d->GetNode()->Destroy();
    // The list is emptied along with the nodes, or the next case's search would go through units
    // that are being destroyed. The frame at the end lets the removal finish first.
    battle->ArrayDamageable.clear();
    shot.GetNode()->Destroy();
    Run(kFrame);
  }
}

}  // namespace
}  // namespace unit_test
