// Units, castles and pick-ups inside the real battle scene, with the real
// templates: every ranged kind finds its line's projectile, pick-ups pay out
// through a real tap even after the battle ended, a boss leaves its three
// pick-ups whatever the stage's reward setting, and game over counts the
// enemies it kills.
#include "battle/PrefabBase.h"
#include "battle/PrefabItemDrop.h"
#include "battle/PrefabProjectile.h"
#include "campaign/Stage.h"
#include "rules/MonsterRoster.h"

#include "battle/BattleFixture.h"

namespace battle_test {
namespace {

// Plays whole situations in the battle scene, from spawning a unit to the shots, pick-ups and
// quest counts that follow. The two helpers count only active nodes, because the battle's lists
// also keep shots and pick-ups that have been switched off. Several tests depend on how long a
// body stays after death: pick-ups appear once it has gone, while deaths are counted before that.
class UnitBattleTest : public BattleFixture {
 protected:
  std::vector<PrefabItemDrop*> ActiveDrops() {
    std::vector<PrefabItemDrop*> drops;
    for (PrefabItemDrop* d : Battle().ArrayPrefabItemDrop) {
      if (d->GetNode()->ActiveSelf()) drops.push_back(d);
    }
    return drops;
  }
  int ActiveShots() {
    int n = 0;
    for (PrefabProjectile* p : Battle().ArrayProjectile) n += p->GetNode()->ActiveSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(UnitBattleTest, EveryRangedKindFiresItsLinesProjectile) {
  StartBattle();
  StartPlaying();
  int ranged = 0;
  for (const MonsterKindRow& kind : MonsterRoster()) {
    auto monster = CreateMonster(kind.className);
    ASSERT_NE(monster, nullptr) << kind.className;
    if (monster->IsMelee()) continue;
    ++ranged;
    SCOPED_TRACE(kind.className);
    PrefabMonsterBattle* unit = Battle().SpawnUnit(*monster, 0);
    ASSERT_NE(unit, nullptr);
    // Gives the unit a target by hand, so that DelayedImpact can be called directly without
    // waiting for it to walk up and attack.
    unit->EngagedEnemy = Battle().EnemyBase;
    size_t pooled = Battle().ArrayProjectile.size();
    int before = ActiveShots();
    unit->DelayedImpact();
    EXPECT_GE(ActiveShots(), before + 1) << "no projectile template for this line";
    // Looks only at shots added to the list by this attack; one reused from earlier sits below
    // this index.
    for (size_t i = pooled; i < Battle().ArrayProjectile.size(); ++i) {
      EXPECT_EQ(Battle().ArrayProjectile[i]->Attacker, unit);
    }
    // Clears the lane, so the next kind's count does not include these shots.
    for (PrefabProjectile* p : Battle().ArrayProjectile) p->DisableThis();
    unit->KillUnit();
  }
  // Keeps the test from passing without having checked anything, should the roster yield no ranged
  // kinds.
  EXPECT_GT(ranged, 5);
}

TEST_F(UnitBattleTest, PickUpTappedAfterTheBattleEndedStillPaysItsMana) {
  StartBattle();
  StartPlaying();
  auto monster = CreateMonster("Fire Dragon");
  PrefabMonsterBattle* enemy = Battle().SpawnUnit(*monster, 1);
  ASSERT_NE(enemy, nullptr);
  enemy->DropItemOnDead = "Drop20Mana";
  enemy->KillUnit();
  RunSeconds(2.6f);  // the body goes after 2 s, the pick-up pops in
  auto drops = ActiveDrops();
  ASSERT_EQ(drops.size(), 1u);
  Node* drop = drops[0]->GetNode();
  EXPECT_EQ(drop->Name(), "Drop20Mana");

  Battle().EnemyBase->KillUnit();
  ASSERT_FALSE(Battle().IsPlaying);
  RunSeconds(5);
  ASSERT_TRUE(drop->ActiveSelf()) << "pick-ups never expire";
  int mana = Battle().CurrentMana;
  // Leaves room for the full 20 below 100: 79 becomes 99.
  ASSERT_LT(mana, 80);
  ASSERT_TRUE(Runner().Tap(drop));
  EXPECT_EQ(Battle().CurrentMana, mana + 20);
  EXPECT_FALSE(drop->ActiveSelf());
}

TEST_F(UnitBattleTest, BossLeavesThreePickUpsEvenWhereKillsPayNothing) {
  StartBattle();
  StartPlaying();
  ASSERT_NE(Battle().ThisStage, nullptr);
  // Switches off the stage's kill rewards, so the three pick-ups can come only from the unit being
  // a boss.
  Battle().ThisStage->NoRewardAds = 1;
  auto monster = CreateMonster("Fire Dragon");
  PrefabMonsterBattle* boss = Battle().SpawnUnit(*monster, 1);
  ASSERT_NE(boss, nullptr);
  boss->IsBoss = true;
  boss->KillUnit();
  // Just past the 2 s for which the body remains.
  RunSeconds(2.1f);
  EXPECT_EQ(ActiveDrops().size(), 3u);
}

TEST_F(UnitBattleTest, GameOverKillsCountTowardDefeatedEnemies) {
  StartBattle();
  StartPlaying();
  auto monster = CreateMonster("Fire Dragon");
  PrefabMonsterBattle* first = Battle().SpawnUnit(*monster, 1);
  Battle().SpawnUnit(*monster, 1);
  PrefabMonsterBattle* mine = Battle().SpawnUnit(*monster, 0);
  ASSERT_TRUE(first && mine);
  first->KillUnit();
  // Short enough that the first body is still in the list when the deaths are counted below.
  RunSeconds(0.5f);
  Battle().EnemyBase->KillUnit();  // the player wins: the enemy's units fall

  int enemyDeaths = 0;
  for (Damageable* d : Battle().ArrayDamageable) {
    if (d->ThisSide == 1 && !d->IsBase) {
      EXPECT_FALSE(d->IsAlive());
      ++enemyDeaths;
    }
  }
  EXPECT_GE(enemyDeaths, 2);
  // The quest total must match the bodies exactly, so a game over kill that is missed or counted
  // twice shows up here.
  EXPECT_EQ(services.quests.Total(enumQuestObjective::DefeatEnemies), enemyDeaths);
  EXPECT_TRUE(mine->IsAlive()) << "the winners stay";
}

}  // namespace
}  // namespace battle_test
