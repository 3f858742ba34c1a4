/*
 * Compares the date texts saved in the live profile with today's date and clears the entries whose
 * period is over. Each period check works out how many periods have passed, and RunCheck changes
 * the entries and the stamp only when that count is above zero. The profile is reached through the
 * shared game manager, so without one a check changes nothing. CheckAll does nothing until Start
 * has run; both request one save after all three checks.
 */
#include "profile/DataDailyManager.h"

#include "platform/Log.h"
#include "profile/BossManager.h"
#include "profile/PlayerDatabase.h"
#include "rules/Misc.h"

#include <limits>

thread_local DataDailyManager* DataDailyManager::sharedDataDailyManager = nullptr;

DataDailyManager::DataDailyManager() {
  if (sharedDataDailyManager == nullptr) sharedDataDailyManager = this;
}

DataDailyManager::~DataDailyManager() {
  if (sharedDataDailyManager == this) sharedDataDailyManager = nullptr;
}

void DataDailyManager::ApplyReset(PlayerDatabase& profile, enumCategory deleted, bool lowerReduceDaily) {
  auto& entries = profile.ArrayObjectSaved;
  // Going from the end keeps the indexes still to be visited valid, since an erase only moves the
  // entries behind it.
  for (auto i = entries.size(); i-- > 0;) {
    ObjectSaved& entry = entries[i];
    if (lowerReduceDaily && entry.category == enumCategory::ReduceDaily) {
      int value = 0;
      if (!entry.datas.empty() && !ParseSavedInt(entry.datas, value)) {
        Log::Debug("daily reset: '{}' holds '{}', not a whole number; counted as 0", entry.index, entry.datas);
        value = 0;
      }
      // "3" becomes "2", and an empty text counts as 0 and becomes "-1", so the value does not
      // stop at zero. The smallest int stays as it is because lowering it would overflow.
      entry.datas = std::to_string(value > std::numeric_limits<int>::min() ? value - 1 : value);
    } else if (entry.category == deleted) {
      entries.erase(entries.begin() + static_cast<long>(i));
    }
  }
}

bool DataDailyManager::RunCheck(const char* stampKey, int difference, enumCategory deleted, bool lowerReduceDaily) {
  BossManager* manager = BossManager::sharedBossManager;
  if (manager == nullptr) {
    Log::Debug("daily reset: no game manager; '{}' not checked", stampKey);
    return false;
  }
  if (difference <= 0) return false;
  ApplyReset(manager->playerDatabase, deleted, lowerReduceDaily);
  // Adds one per reset, however long the gap: a difference of 5 still counts as one login day.
  if (lowerReduceDaily) manager->AddSaveObject("LoginAchievement", 1, enumCategory::PlayerProgress);
  // The stamp is kept as PlayerProgress, a category none of the three resets deletes, so it
  // outlives them.
  manager->SetSaveObject(stampKey, Misc::GetCurrentDateString(), enumCategory::PlayerProgress);
  return true;
}

void DataDailyManager::CheckDaily() {
  BossManager* manager = BossManager::sharedBossManager;
  int difference = manager ? Misc::GetDayDifferentToNow(manager->GetStringSaveObject("RefreshDaily")) : 0;
  RunCheck("RefreshDaily", difference, enumCategory::RefreshDaily, true);
}

void DataDailyManager::CheckWeekly() {
  BossManager* manager = BossManager::sharedBossManager;
  int difference = manager ? Misc::GetWeekDifferentToNow(manager->GetStringSaveObject("RefreshWeekly")) : 0;
  RunCheck("RefreshWeekly", difference, enumCategory::RefreshWeekly, false);
}

void DataDailyManager::CheckMonthly() {
  BossManager* manager = BossManager::sharedBossManager;
  int difference = manager ? Misc::GetMonthDifferentToNow(manager->GetStringSaveObject("RefreshMonthly")) : 0;
  RunCheck("RefreshMonthly", difference, enumCategory::RefreshMonthly, false);
}

void DataDailyManager::CheckAll() {
  if (!canCheck) return;
  CheckDaily();
  CheckWeekly();
  CheckMonthly();
  if (BossManager* manager = BossManager::sharedBossManager) manager->SaveGame();
}

void DataDailyManager::Start() {
  CheckDaily();
  CheckWeekly();
  CheckMonthly();
  canCheck = true;
  if (BossManager* manager = BossManager::sharedBossManager) manager->SaveGame();
}

void DataDailyManager::OnApplicationPause(bool paused) {
  if (paused) CheckAll();
}
