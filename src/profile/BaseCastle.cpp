/*
 * Turns a castle level into battle values and an upgrade price through a fixed table. Ctr copies
 * the level's row into the fields; UpgradeBase calls it for the next level and can then store that
 * level through the shared BossManager. Coins are compared in CanUpgrade but not taken here.
 */
#include "profile/BaseCastle.h"

#include "platform/Log.h"
#include "profile/BossManager.h"
#include "rules/Tuning.h"

namespace {

// Columns follow LevelRow, and level 1 is at index 0.
constexpr BaseCastle::LevelRow kLevelTable[BaseCastle::kTableLevels] = {
    {200, 13, 0.5f, 25},     {250, 14, 0.46f, 125},   {300, 16, 0.43f, 500},
    {350, 18, 0.4f, 750},    {400, 20, 0.36f, 1250},  {500, 24, 0.33f, 2500},
    {600, 28, 0.3f, 3500},   {700, 32, 0.27f, 4500},  {800, 36, 0.24f, 6000},
    {1000, 40, 0.21f, 0},
};

}  // namespace

const BaseCastle::LevelRow* BaseCastle::GetLevelRow(int level) {
  if (level < 1 || level > kTableLevels) return nullptr;
  return &kLevelTable[level - 1];
}

void BaseCastle::Ctr(int lvl) {
  baselevel = lvl;
  const LevelRow* row = GetLevelRow(lvl);
  if (row == nullptr) {
    Log::Debug("castle level {} has no row; keeping the previous values", lvl);
    return;
  }
  basehp = row->basehp;
  basedamage = row->basedamage;
  basemana = row->basemana;
  upgradecost = row->upgradecost;
}

float BaseCastle::GetManaPerSecond() const {
  if (basemana <= 0.0f) return 0.0f;
  // Level 1 has 0.5 seconds per point, which gives 2 points per second.
  return 1.0f / basemana;
}

void BaseCastle::UpgradeBase(bool saveit) {
  Ctr(baselevel + 1);
  if (!saveit) return;
  BossManager* manager = BossManager::sharedBossManager;
  if (manager == nullptr) {
    Log::Debug("castle upgraded to {} with no game manager to save it", baselevel);
    return;
  }
  manager->SetSaveObject("PlayerBaseLevel", baselevel, enumCategory::PlayerProgress);
  manager->SaveGame();
}

bool BaseCastle::CanUpgrade(int playerLevel, int coins) const {
  // The top row has no next level; the check keeps a level past the table
  // from being bought for its price of 0.
  if (baselevel >= Tuning::MaxLevel) return false;
  // At castle level 3 the price is 500: player level 4 with 500 coins passes, player level 3 does
  // not.
  return baselevel < playerLevel && coins >= upgradecost;
}
