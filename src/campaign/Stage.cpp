/*
 * Implements what the campaign's stages share: progress and rewards, names, the item a win gives,
 * and the monsters that enter a battle. A derived stage's script calls the protected helpers,
 * which either pass a finished monster to the bound Host or store it in ArrayMonster, from which
 * GetRandomMonster later draws copies. Bind has to come before the script runs, since without a
 * Host spawns and waits are just logged and dropped.
 */
#include "campaign/Stage.h"

#include "campaign/StageHost.h"
#include "campaign/StageTable.h"
#include "platform/Log.h"
#include "profile/BossManager.h"
#include "rules/Item.h"
#include "rules/Misc.h"
#include "rules/MonsterRoster.h"
#include "rules/Tuning.h"
#include "ui/LanguageManager.h"

#include <algorithm>

_Stage::_Stage() = default;
// Defined here, where _Monster is a complete type, because the unique_ptr lists must be able to
// delete their entries.
_Stage::~_Stage() = default;

std::string _Stage::GetClassName() const { return StageClassName(ThisDungeonName, ThisDungeonRank, ThisStageNumber); }

void _Stage::SetCanPlay() {
  // Acts on a locked stage only, so a won one (2) does not fall back to playable (1).
  if (ThisSaveState == 0) ThisSaveState = 1;
}

void _Stage::SetStar(int what) { ThisStar = std::max(ThisStar, what); }

void _Stage::SetFirstTimeReward(int _coin, int _exp) {
  FirstTimeRewardCoin = _coin;
  FirstTimeRewardEXP = _exp;
}

void _Stage::SetDailyReward(int _coin, int _exp) {
  DailyRewardCoin = _coin;
  DailyRewardEXP = _exp;
}

// The answer changes as soon as SetHasWin is called: a first win must read its rewards before
// that.
int _Stage::GetCoinReward() const { return HasWinBefore() ? DailyRewardCoin : FirstTimeRewardCoin; }

int _Stage::GetEXPReward() const { return HasWinBefore() ? DailyRewardEXP : FirstTimeRewardEXP; }

std::string _Stage::GetName() const {
  std::string key = ThisDungeonName;
  if (ThisDungeonName == "Stage") {
    // StageName is indexed from 0 but ranks start at 1; a rank outside the table keeps the plain
    // key "Stage".
    if (ThisDungeonRank >= 1 && ThisDungeonRank <= static_cast<int>(std::size(Tuning::StageName))) {
      key = Tuning::StageName[ThisDungeonRank - 1];
    } else {
      Log::Debug("stage {} has no dungeon name for rank {}", GetClassName(), ThisDungeonRank);
    }
  }
  int area = 0;
  if (BossManager::sharedBossManager) area = BossManager::sharedBossManager->GetIntSaveObject("CurrentArea");
  return LanguageManager::GetString(key) + " " + std::to_string(area + 1) + " - " + std::to_string(ThisStageNumber);
}

std::string _Stage::GetOriginalName() const {
  return ThisDungeonName + " " + std::to_string(ThisDungeonRank) + "-" + std::to_string(ThisStageNumber);
}

void _Stage::ResetTemporaryVariables() {
  // Both chances start at 0, which rules out an item drop until they are set.
  ChanceDropItemFirstTime = Tuning::ChanceDropItem_FirstTime;
  ChanceDropItemDaily = Tuning::ChanceDropItem_Daily;
}

std::unique_ptr<_Item> _Stage::GetItemReward() {
  // One sixth each over 84 values.
  static const char* const kinds[] = {"DiscountRing", "Bracer", "Buckler", "RubyNecklace", "Dagger", "AdventurerBoots"};
  int r = Misc::Random(0, 83);
  // r / 14 runs from 0 to 5: 30 / 14 = 2 is a Buckler, 83 / 14 = 5 the AdventurerBoots.
  std::unique_ptr<_Item> item = CreateItem(kinds[r / 14]);
  // Every tenth stage has a 15 in 100 chance of an emerald instead.
  if (ThisStageNumber > 0 && ThisStageNumber % 10 == 0 && Misc::Random() <= 14) {
    item = CreateItem("Emerald");
  }
  return item;
}

std::unique_ptr<_Monster> _Stage::GetRandomMonster() const {
  if (ArrayMonster.empty()) {
    Log::Debug("stage {} has no monster in its pool", GetClassName());
    return nullptr;
  }
  int index = Misc::Random(0, static_cast<int>(ArrayMonster.size()) - 1);
  return ArrayMonster[index]->Clone();
}

std::unique_ptr<_Monster> _Stage::GetDangerTimeMonster() const {
  if (!DangerTimeMonsters.empty()) {
    int index = Misc::Random(0, static_cast<int>(DangerTimeMonsters.size()) - 1);
    return DangerTimeMonsters[index]->Clone();
  }
  std::unique_ptr<_Monster> dragon = CreateMonster("InfernoDragon");
  if (!dragon) return nullptr;
  // With neither a host nor a game manager the dragon keeps the level it was created with.
  if (Host) {
    dragon->level = Host->GetPlayerLevel();
  } else if (BossManager::sharedBossManager) {
    dragon->level = BossManager::sharedBossManager->GetPlayerLevel();
  }
  return dragon;
}

void _Stage::DelayedFunctions(float wkt) {
  if (!Host) {
    Log::Debug("stage {} has no battle to set its wait of {} s", GetClassName(), wkt);
    return;
  }
  Host->SetDelayedFunc(wkt);
}

void _Stage::SpawnMonster(std::unique_ptr<_Monster> what, int lvl) { SpawnMonster(std::move(what), lvl, {}); }

void _Stage::SpawnMonster(std::unique_ptr<_Monster> what, int lvl, ItemList _equipment) {
  if (!what) return;
  what->level = lvl;
  for (auto& item : _equipment) {
    if (item) what->EquippedItem.push_back(std::move(item));
  }
  if (!Host) {
    Log::Debug("stage {} has no battle to spawn {}", GetClassName(), what->name);
    return;
  }
  // The host spawns a copy; this monster and the items put on it are destroyed on return.
  Host->SpawnMonster(*what, 1);
}

void _Stage::AddMonsterAuto(std::unique_ptr<_Monster> what, int lvl) { AddMonsterAuto(std::move(what), lvl, {}); }

void _Stage::AddMonsterAuto(std::unique_ptr<_Monster> what, int lvl, ItemList _equipment) {
  if (!what) return;
  what->level = lvl;
  for (auto& item : _equipment) {
    if (item) what->EquippedItem.push_back(std::move(item));
  }
  ArrayMonster.push_back(std::move(what));
}
