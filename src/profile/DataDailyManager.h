#pragma once
// The calendar resets. Values that live for a day, a week or a month are
// saved under a reset category; when the calendar day, week (Monday to
// Sunday) or month has changed since the last reset of that period, every
// entry of the period's categories is deleted (or, for ReduceDaily, lowered
// by one). The stamps are the date texts of the last resets. Also counts the
// days on which the game was played ("LoginAchievement").
#include "profile/ManagerList.h"
#include "rules/Enums.h"

#include <string>

class PlayerDatabase;

class DataDailyManager : public GameManagerComponent {
 public:
  static thread_local DataDailyManager* sharedDataDailyManager;

  DataDailyManager();
  ~DataDailyManager() override;

  // False until the first checks ran (on the manager's first frame).
  bool canCheck = false;

  void CheckDaily();
  void CheckWeekly();
  void CheckMonthly();
  // The three checks and a save request, once the first checks ran.
  void CheckAll();

  // The first frame: the three checks, then canCheck and a save request.
  void Start() override;
  // Going to the background runs every check.
  void OnApplicationPause(bool paused) override;

  // One period's reset on a profile, walking the entries from the last to
  // the first: ReduceDaily values lowered by one (daily reset only),
  // entries of `deleted` removed.
  static void ApplyReset(PlayerDatabase& profile, enumCategory deleted, bool lowerReduceDaily);

 private:
  // A check: when `difference` (periods since the stamp) is above 0, the
  // reset runs and the stamp becomes the date text of now.
  bool RunCheck(const char* stampKey, int difference, enumCategory deleted, bool lowerReduceDaily);
};
