// The calendar resets across day, week and month edges, run the way the game
// runs them: a start on one date, another start on a later date.
#include "platform/Prefs.h"
#include "profile/BossManager.h"
#include "profile/DataDailyManager.h"
#include "rules/Misc.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

constexpr auto kProgress = enumCategory::PlayerProgress;

std::time_t LocalTime(int year, int month, int day, int hour, int minute) {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_isdst = -1;
  return std::mktime(&parts);
}

class DataDaily : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::Open("");
    ResetManagerBindings();
  }
  void TearDown() override { Misc::ResetClock(); }

  // One run of the game at that time: start-up, the first frame (where the
  // checks run), then `during` and the end of the run (which saves).
  void RunGameAt(std::time_t when, const std::function<void(BossManager&)>& during = {}) {
    Misc::SetClock([when] { return when; });
    BossManager manager(dir_.Path());
    ASSERT_TRUE(manager.Start());
    manager.Update(1.0f / 30, 1.0f / 30);
    if (during) during(manager);
    manager.OnApplicationQuit();
  }

  // The profile as the next run would find it.
  PlayerDatabase Saved() {
    BossManager reader(dir_.Path());
    reader.LoadGame(0);
    return std::move(reader.playerDatabase);
  }

  TempDir dir_;
};

TEST_F(DataDaily, ANewProfileResetsEverythingAndCountsTheFirstDay) {
  RunGameAt(LocalTime(2024, 3, 5, 10, 0));
  PlayerDatabase saved = Saved();
  EXPECT_EQ(saved.GetIntSaveObject("LoginAchievement"), 1);
  for (const char* stamp : {"RefreshDaily", "RefreshWeekly", "RefreshMonthly"}) {
    EXPECT_EQ(Misc::GetDayDifferentToNow(saved.GetStringSaveObject(stamp)), 0) << stamp;
  }
}

TEST_F(DataDaily, TwoStartsOnOneDayCountOneDay) {
  RunGameAt(LocalTime(2024, 3, 5, 8, 0));
  RunGameAt(LocalTime(2024, 3, 5, 22, 30));
  EXPECT_EQ(Saved().GetIntSaveObject("LoginAchievement"), 1);
  RunGameAt(LocalTime(2024, 3, 6, 7, 0));
  EXPECT_EQ(Saved().GetIntSaveObject("LoginAchievement"), 2);
}

struct EdgeCase {
  const char* name;
  std::time_t first;
  std::time_t second;
  bool daily, weekly, monthly;
};

class DataDailyEdges : public DataDaily, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(DataDailyEdges, EachPeriodClearsOnlyItsOwnCategories) {
  const EdgeCase& edge = GetParam();
  RunGameAt(edge.first, [](BossManager& game) {
    game.SetSaveObject("DailyLoginCheck", 1, enumCategory::RefreshDaily);
    game.SetSaveObject("WeeklyChestClaim", 1, enumCategory::RefreshWeekly);
    game.SetSaveObject("MonthlyThing", 1, enumCategory::RefreshMonthly);
    game.SetSaveObject("GemPack_Limit", 3, enumCategory::ReduceDaily);
    game.SetSaveObject("PlayerCoin", 40, kProgress);
    game.SetSaveObject("SomeEvent", 5, enumCategory::GameEvent);
    game.SaveGame();
  });
  RunGameAt(edge.second);
  PlayerDatabase saved = Saved();
  EXPECT_EQ(saved.GetSaveObject("DailyLoginCheck") == nullptr, edge.daily);
  EXPECT_EQ(saved.GetSaveObject("WeeklyChestClaim") == nullptr, edge.weekly);
  EXPECT_EQ(saved.GetSaveObject("MonthlyThing") == nullptr, edge.monthly);
  EXPECT_EQ(saved.GetIntSaveObject("GemPack_Limit"), edge.daily ? 2 : 3);
  ASSERT_NE(saved.GetSaveObject("GemPack_Limit"), nullptr);
  EXPECT_EQ(saved.GetSaveObject("GemPack_Limit")->category, enumCategory::ReduceDaily);
  EXPECT_EQ(saved.GetIntSaveObject("PlayerCoin"), 40);
  EXPECT_EQ(saved.GetIntSaveObject("SomeEvent"), 5);
  EXPECT_EQ(saved.GetIntSaveObject("LoginAchievement"), edge.daily ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Calendar, DataDailyEdges,
    ::testing::Values(
        EdgeCase{"SameDay", LocalTime(2024, 3, 5, 0, 5), LocalTime(2024, 3, 5, 23, 55), false, false, false},
        EdgeCase{"MidnightMidWeek", LocalTime(2024, 3, 5, 23, 59), LocalTime(2024, 3, 6, 0, 1), true, false, false},
        EdgeCase{"SundayToMonday", LocalTime(2024, 3, 10, 20, 0), LocalTime(2024, 3, 11, 9, 0), true, true, false},
        EdgeCase{"MondayToSundaySameWeek", LocalTime(2024, 3, 4, 9, 0), LocalTime(2024, 3, 10, 21, 0), true, false,
                 false},
        EdgeCase{"EndOfJanuaryToFebruary", LocalTime(2024, 1, 31, 18, 0), LocalTime(2024, 2, 1, 8, 0), true, false,
                 true},
        EdgeCase{"NewYear", LocalTime(2023, 12, 31, 23, 0), LocalTime(2024, 1, 1, 1, 0), true, true, true},
        EdgeCase{"ThreeDaysAway", LocalTime(2024, 3, 5, 12, 0), LocalTime(2024, 3, 8, 12, 0), true, false, false}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

TEST_F(DataDaily, AStampThatIsNotADateCountsAsLongAgo) {
  RunGameAt(LocalTime(2024, 3, 5, 10, 0), [](BossManager& game) {
    game.SetSaveObject("RefreshDaily", "not a date", kProgress);
    game.SetSaveObject("RefreshWeekly", "", kProgress);
    game.SetSaveObject("DailyLoginCheck", 1, enumCategory::RefreshDaily);
    game.SetSaveObject("WeeklyChestClaim", 1, enumCategory::RefreshWeekly);
    game.SaveGame();
  });
  RunGameAt(LocalTime(2024, 3, 5, 11, 0));
  PlayerDatabase saved = Saved();
  EXPECT_EQ(saved.GetSaveObject("DailyLoginCheck"), nullptr);
  EXPECT_EQ(saved.GetSaveObject("WeeklyChestClaim"), nullptr);
  EXPECT_EQ(Misc::GetDayDifferentToNow(saved.GetStringSaveObject("RefreshDaily")), 0);
}

TEST_F(DataDaily, CheckAllWaitsForTheFirstChecksAndRunsOnTheBackgroundNotice) {
  std::time_t now = LocalTime(2024, 3, 5, 23, 50);
  Misc::SetClock([&now] { return now; });
  BossManager game(dir_.Path());
  ASSERT_TRUE(game.Start());
  DataDailyManager* daily = DataDailyManager::sharedDataDailyManager;
  ASSERT_NE(daily, nullptr);
  EXPECT_FALSE(daily->canCheck);
  daily->CheckAll();  // before the first frame: nothing happens
  EXPECT_EQ(game.GetIntSaveObject("LoginAchievement"), 0);

  game.Update(1.0f / 30, 1.0f / 30);
  EXPECT_TRUE(daily->canCheck);
  EXPECT_EQ(game.GetIntSaveObject("LoginAchievement"), 1);

  // Past midnight while running: going to the background resets the day.
  game.SetSaveObject("DailyLoginCheck", 1, enumCategory::RefreshDaily);
  now = LocalTime(2024, 3, 6, 0, 10);
  game.saver.timer.timerSaveGame = 0;
  game.OnApplicationPause(true);
  EXPECT_EQ(game.playerDatabase.GetSaveObject("DailyLoginCheck"), nullptr);
}

TEST(DataDailyReset, WalksFromTheEndAndKeepsOtherEntriesInOrder) {
  PlayerDatabase profile;
  profile.SetSaveObject("a", 1, enumCategory::RefreshDaily);
  profile.SetSaveObject("b", 2, kProgress);
  profile.SetSaveObject("c", 3, enumCategory::RefreshDaily);
  profile.SetSaveObject("d", "", enumCategory::ReduceDaily);
  profile.SetSaveObject("e", 0, enumCategory::ReduceDaily);
  profile.SetSaveObject("f", 4, kProgress);
  DataDailyManager::ApplyReset(profile, enumCategory::RefreshDaily, true);
  ASSERT_EQ(profile.ArrayObjectSaved.size(), 4u);
  EXPECT_EQ(profile.ArrayObjectSaved[0].index, "b");
  EXPECT_EQ(profile.ArrayObjectSaved[1].index, "d");
  EXPECT_EQ(profile.ArrayObjectSaved[1].datas, "-1");
  EXPECT_EQ(profile.ArrayObjectSaved[2].datas, "-1");
  EXPECT_EQ(profile.ArrayObjectSaved[3].index, "f");
}

}  // namespace
