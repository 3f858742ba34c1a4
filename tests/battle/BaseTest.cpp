/*
 * Runs a castle against motionless units in fixed steps and checks when it fires, whom it picks
 * and what damage lands. A shot is counted by the "BaseAttack" sound and its landing by
 * "BaseAttackImpact", so the two counts can differ while a projectile is in flight. Target choice
 * is read from EngagedEnemy and the active projectiles, damage from unit HP and the hit trace.
 * Timing rests on two countdowns, the recovery after a shot and the pause between looks for a
 * target.
 */
#include "battle/UnitFixture.h"

namespace unit_test {
namespace {

constexpr double kFrame = Time::kFixedStep;

class BaseTest : public UnitFixture {
 protected:
  // A unit that stands where it is put and never acts by itself (as one
  // still entering the field).
  PrefabMonsterBattle& Still(int side, Vec3 at, float hp = 1000) {
    PrefabMonsterBattle& unit = Spawn(Mon({.hp = hp}), side, at);
    // Drops the calls the spawn has scheduled, so none of them can set the unit going later in the
    // test.
    unit.CancelInvoke();
    unit.EngagedEnemy = nullptr;
    return unit;
  }
};

TEST_F(BaseTest, FiresAtMostOncePerRecoveryAndLooksAgainAfterItsPause) {
  PrefabBase& castle = Castle(0, 1000, 30);
  PrefabMonsterBattle& enemy = Still(1, {-5, 0, 0});
  Run(10);
  auto shots = sound.TimesOf("BaseAttack");
  // Shots fall at about 0, 4.8 and 9.6 s; a fourth would need some 14.4 s.
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_NEAR(shots[0], kFrame, 1e-6) << "from its first frame";
  for (size_t i = 1; i < shots.size(); ++i) {
    // 4.2 s of recovery, then the 0.6 s pause before the next look, each
    // counted down in whole frames.
    double gap = shots[i] - shots[i - 1];
    EXPECT_GE(gap, 4.8 - 1e-6);
    EXPECT_LE(gap, 4.8 + 3.5 * kFrame);
  }
  // Damage is compared with landings, not shots: the third shot leaves only about 0.4 s before the
  // end and may still be flying, hence at least two impacts below.
  EXPECT_EQ(enemy.ThisMaxHP - enemy.ThisHP, 30 * static_cast<int>(sound.Count("BaseAttackImpact")));
  EXPECT_GE(sound.Count("BaseAttackImpact"), 2);
  EXPECT_EQ(castle.EngagedEnemy, &enemy);
}

TEST_F(BaseTest, IdleCastleLooksEveryPauseNotEveryFrame) {
  Castle(0);
  PrefabMonsterBattle& enemy = Still(1, {5, 0, 0});
  // The castle looks at once and again about 0.6 s in, so at 0.8 s its next look is still roughly
  // 0.4 s away. A castle looking every frame would fire almost immediately after the move and miss
  // the 0.3 s lower bound.
  Run(0.8);
  EXPECT_EQ(sound.Count("BaseAttack"), 0);
  double arrived = Now();
  enemy.GetNode()->SetPosition({-5, 0, 0});
  ASSERT_TRUE(RunUntil([&] { return sound.Count("BaseAttack") == 1; }, 1));
  double waited = Now() - arrived;
  EXPECT_GT(waited, 0.3) << "it had looked just before and waits for its next look";
  EXPECT_LE(waited, 0.6 + 2 * kFrame);
}

TEST_F(BaseTest, ShootsTheNearestLivingEnemyInReach) {
  struct Enemy {
    int side;
    Vec3 at;
    bool dead = false;
    bool fighting = false;
  };
  struct Case {
    const char* what;
    std::vector<Enemy> field;
    int expected;  // index into field; -1: no shot
  };
  // The castle stands at x = -9.5; a unit's box reaches 0.5 toward it.
  const Case cases[] = {
      {"nearest of two", {{1, {-4, 0, 0}}, {1, {-6, 0, 0}}}, 1},
      {"equal distances: the first stays", {{1, {-5, 0, 1}}, {1, {-5, 0, -1}}}, 0},
      {"exactly at its reach", {{1, {-2.5f, 0, 0}}}, 0},
      {"just beyond its reach", {{1, {-2.4f, 0, 0}}}, -1},
      {"never its own side", {{0, {-7, 0, 0}}, {1, {-5, 0, 0}}}, 1},
      {"never the dead", {{1, {-7, 0, 0}, true}, {1, {-5, 0, 0}}}, 1},
      {"fighting or still entering alike", {{1, {-5, 0, 0}, false, true}, {1, {-7, 0, 0}}}, 1},
  };
  // The two reach cases differ by 0.1: a unit at -2.5 has its near edge at -3, 6.5 from the
  // castle's centre, while one at -2.4 is 6.6 away and is left alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sound.played.clear();
    PrefabBase& castle = Castle(0);
    std::vector<Damageable*> field;
    for (const Enemy& e : c.field) {
      PrefabMonsterBattle& unit = Still(e.side, e.at);
      if (e.fighting) unit.IsActive = true;
      // Set directly rather than through a killing hit, so the unit stays in the field with no HP
      // and the castle itself has to pass it over.
      if (e.dead) unit.ThisHP = 0;
      field.push_back(&unit);
    }
    for (Damageable* d : field) d->SetEnabled(false);  // only the castle acts
    Run(kFrame);

    if (c.expected < 0) {
      EXPECT_EQ(castle.EngagedEnemy, nullptr);
      EXPECT_EQ(sound.Count("BaseAttack"), 0);
      EXPECT_TRUE(ActiveShots().empty());
    } else {
      EXPECT_EQ(castle.EngagedEnemy, field[c.expected]);
      EXPECT_EQ(sound.Count("BaseAttack"), 1);
      auto shots = ActiveShots();
      ASSERT_EQ(shots.size(), 1u);
      EXPECT_EQ(shots[0]->Target, field[c.expected]);
    }
    // The list is walked before it is cleared, and cleared before the next frame runs, so no
    // destroyed unit or old castle is left in it for the following case.
    for (Damageable* d : battle->ArrayDamageable) d->GetNode()->Destroy();
    battle->ArrayDamageable.clear();
    // Leftover shots would otherwise count among the next case's active ones, where exactly one is
    // expected.
    for (PrefabProjectile* p : battle->ArrayProjectile) p->DisableThis();
    Run(kFrame);
  }
}

TEST_F(BaseTest, ShotLeavesFromTheCastlesMiddleWithItsFixedDamage) {
  // The template's offset does not apply: the castle places its shot after
  // starting it.
  engine.templates.Register("Battle/PrefabProjectile/BaseProjectile1", [] {
    auto node = std::make_unique<Node>("BaseProjectile1");
    node->Add<PrefabProjectile>()->OffsetPosition = {0, 3, 0};
    return node;
  });
  PrefabBase& castle = Castle(1, 1000, 45);
  PrefabMonsterBattle& target = Still(0, {5, 0, 0});
  Run(kFrame);
  auto shots = ActiveShots();
  ASSERT_EQ(shots.size(), 1u);
  PrefabProjectile& shot = *shots[0];
  EXPECT_EQ(shot.GetNode()->Name(), "BaseProjectile1");
  EXPECT_EQ(shot.Attacker, &castle);
  EXPECT_EQ(shot.SavedDamage, 45);
  EXPECT_EQ(shot.sfxOnImpact, "BaseAttackImpact");
  Vec3 middle = castle.GetCenterPosition();
  // The tolerance leaves room for a little movement but is far below the template's offset of 3,
  // so an applied offset would fail here.
  EXPECT_NEAR(shot.GetNode()->Position().y, middle.y, 0.2f);
  EXPECT_NEAR(shot.GetNode()->Position().x, middle.x, 0.2f);

  // The 3 s limit is shorter than the castle's recovery, so the single hit and the 45 HP lost come
  // from this one shot.
  ASSERT_TRUE(RunUntil([&] { return sound.Count("BaseAttackImpact") == 1; }, 3));
  ASSERT_EQ(trace.hits.size(), 1u);
  EXPECT_EQ(trace.hits[0].source, DamageSource::Base);
  EXPECT_EQ(trace.hits[0].damage, 45);
  EXPECT_EQ(trace.hits[0].tags, "");
  EXPECT_EQ(target.ThisHP, 1000 - 45);
}

TEST_F(BaseTest, TakesPartFromItsFirstFrameOnlyWhilePlayingAndStanding) {
  // Built the way the battle builds it: started, not yet active.
  Node* node = holder->CreateChild("PlayerCastle");
  node->SetLocalPosition({-9.5f, 0, 0});
  node->Add<Collider>()->SetBox({0, 2, 0}, {2, 4, 4});
  auto* castle = node->Add<PrefabBase>();
  castle->CtrBase(0, 800, 30);
  battle->ArrayDamageable.push_back(castle);
  EXPECT_EQ(castle->ThisMaxHP, 800);
  EXPECT_EQ(castle->ThisDamage, 30);
  EXPECT_TRUE(castle->IsBase);
  // Well within reach, so only the flags switched below can explain a missing shot.
  Still(1, {-5, 0, 0});

  battle->IsPlaying = false;
  Run(kFrame);
  EXPECT_TRUE(castle->IsActive);
  EXPECT_EQ(sound.Count("BaseAttack"), 0) << "no shots before play starts";
  battle->IsPlaying = true;
  Run(kFrame);
  EXPECT_EQ(sound.Count("BaseAttack"), 1);

  // Both countdowns are zeroed so that the inactive flag alone holds the castle back; with the
  // recovery still running, the count would stay at 1 anyway and prove nothing.
  castle->DelayAttack = 0;
  castle->delayedFindTarget = 0;
  castle->IsActive = false;  // the battle is over
  Run(kFrame);
  EXPECT_EQ(sound.Count("BaseAttack"), 1);
}

}  // namespace
}  // namespace unit_test
