// The base castle's level table, its upgrade and its edge levels.
#include "platform/Prefs.h"
#include "profile/BaseCastle.h"
#include "profile/BossManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

struct LevelCase {
  int level;
  int hp;
  int damage;
  float mana;
  int cost;
};

// Runs the same check once for each row of the table instantiated below.
class BaseCastleLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(BaseCastleLevels, CtrSetsTheRowOfTheLevel) {
  const LevelCase& row = GetParam();
  BaseCastle castle;
  castle.Ctr(row.level);
  EXPECT_EQ(castle.baselevel, row.level);
  EXPECT_EQ(castle.GetBaseHP(), row.hp);
  EXPECT_EQ(castle.GetBaseDamage(), row.damage);
  EXPECT_FLOAT_EQ(castle.GetTimerMana(), row.mana);
  EXPECT_EQ(castle.GetUpgradeCost(), row.cost);
}

// The last number is the price of leaving that level: 25 coins take level 1 to level 2. Level 10
// is the highest row, so its cost is 0.
INSTANTIATE_TEST_SUITE_P(Table, BaseCastleLevels,
                         ::testing::Values(LevelCase{1, 200, 13, 0.5f, 25}, LevelCase{2, 250, 14, 0.46f, 125},
                                           LevelCase{3, 300, 16, 0.43f, 500}, LevelCase{4, 350, 18, 0.4f, 750},
                                           LevelCase{5, 400, 20, 0.36f, 1250}, LevelCase{6, 500, 24, 0.33f, 2500},
                                           LevelCase{7, 600, 28, 0.3f, 3500}, LevelCase{8, 700, 32, 0.27f, 4500},
                                           LevelCase{9, 800, 36, 0.24f, 6000}, LevelCase{10, 1000, 40, 0.21f, 0}));

TEST(BaseCastle, ManaPerSecondIsTheInverseOfTheManaInterval) {
  BaseCastle castle;
  castle.Ctr(1);
  // The interval is 0.5 s for one point of mana, so 1 / 0.5 = 2 points a second.
  EXPECT_FLOAT_EQ(castle.GetManaPerSecond(), 2.0f);
  castle.Ctr(10);
  // 1 / 0.21 is 4.7619, hence the tolerance.
  EXPECT_NEAR(castle.GetManaPerSecond(), 4.76f, 0.01f);
}

TEST(BaseCastle, LevelsOutsideTheTableChangeOnlyTheLevel) {
  BaseCastle castle;
  castle.Ctr(4);
  // A level without a row is stored but keeps the figures loaded last, here those of level 4. The
  // castle is not reloaded between the three values, so they also show that repeated misses change
  // nothing.
  for (int level : {11, 0, -3}) {
    castle.Ctr(level);
    EXPECT_EQ(castle.baselevel, level);
    EXPECT_EQ(castle.GetBaseHP(), 350);
    EXPECT_EQ(castle.GetBaseDamage(), 18);
    EXPECT_EQ(castle.GetUpgradeCost(), 750);
  }
}

TEST(BaseCastle, PreviewUpgradeLeavesTheProfileAlone) {
  BaseCastle castle;
  castle.Ctr(1);
  // A copy by value: the preview moves to level 2 while the castle it came from stays at level 1.
  BaseCastle preview = castle;
  preview.UpgradeBase(false);
  EXPECT_EQ(preview.baselevel, 2);
  // 250 - 200 hit points; the damage gain below is 14 - 13.
  EXPECT_EQ(preview.GetBaseHP() - castle.GetBaseHP(), 50);
  EXPECT_EQ(preview.GetBaseDamage() - castle.GetBaseDamage(), 1);
  EXPECT_EQ(castle.baselevel, 1);
}

TEST(BaseCastle, UpgradeSavesTheNewLevelThroughTheGameManager) {
  TempDir dir;
  Prefs::Open("");
  BossManager manager(dir.Path());
  ASSERT_TRUE(manager.Start());
  // Drops the save that start-up asked for, so the pending one found at the end can only come from
  // the upgrade.
  manager.saver.timer.timerSaveGame = 0;

  BaseCastle& castle = manager.playerBaseCastle;
  ASSERT_EQ(castle.baselevel, 1);
  EXPECT_EQ(castle.GetUpgradeCost(), 25);
  // The new profile holds no coins, yet the upgrade goes through: price and level limits are a
  // matter for CanUpgrade, which callers have to ask first.
  castle.UpgradeBase();
  EXPECT_EQ(castle.GetBaseHP(), 250);
  EXPECT_EQ(castle.GetBaseDamage(), 14);
  EXPECT_EQ(manager.GetIntSaveObject("PlayerBaseLevel"), 2);
  EXPECT_EQ(manager.GetBaseLevel(), 2);
  EXPECT_TRUE(manager.saver.timer.Pending());
}

TEST(BaseCastle, CanUpgradeBelowThePlayerLevelWithEnoughCoins) {
  struct Case {
    int castle, player, coins;
    bool can;
  } cases[] = {
      {1, 2, 25, true},   {1, 2, 24, false},  {2, 2, 10000, false}, {3, 2, 10000, false},
      {9, 10, 6000, true}, {10, 10, 100000, false}, {10, 11, 100000, false},
  };
  for (const Case& c : cases) {
    BaseCastle castle;
    castle.Ctr(c.castle);
    EXPECT_EQ(castle.CanUpgrade(c.player, c.coins), c.can)
        << "castle " << c.castle << " player " << c.player << " coins " << c.coins;
  }
}

}  // namespace
