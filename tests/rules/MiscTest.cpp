#include "rules/Item.h"
#include "rules/Misc.h"
#include "rules/Monster.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Runs each test in a chosen time zone with a clock the test sets, and puts
// both back afterwards.
class MiscClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    UseTimeZone("UTC0");
  }
  void TearDown() override {
    Misc::ResetClock();
    if (savedTz_) {
      setenv("TZ", savedTz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  static void UseTimeZone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }

  // The instant of a local wall-clock time in the current zone.
  static std::time_t Local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
  }

  static void SetNow(std::time_t when) {
    Misc::SetClock([when] { return when; });
  }

  // The stamp the game would have written at that instant.
  static std::string StampAt(std::time_t when) {
    SetNow(when);
    return Misc::GetCurrentDateString();
  }

 private:
  std::optional<std::string> savedTz_;
};

TEST_F(MiscClockTest, GameSecondsCountFromNewYear2022LocalTime) {
  // UTC+7 without daylight saving: the count starts at local midnight.
  UseTimeZone("WIB-7");
  SetNow(Local(2022, 1, 1));
  EXPECT_EQ(Misc::GetCurrentSeconds(), 0);
  SetNow(Local(2022, 1, 2, 0, 0, 59));
  EXPECT_EQ(Misc::GetCurrentSeconds(), 86459);
  EXPECT_EQ(Misc::GetCurrentMinutes(), 1440);
  SetNow(Local(2021, 12, 31, 23, 59, 0));
  EXPECT_EQ(Misc::GetCurrentMinutes(), -1);
}

TEST_F(MiscClockTest, GameSecondsKeepCountingEvenlyThroughDaylightSaving) {
  UseTimeZone("EST5EDT,M3.2.0,M11.1.0");
  std::time_t beforeSpring = Local(2024, 3, 10, 1, 0, 0);
  SetNow(beforeSpring);
  int before = Misc::GetCurrentSeconds();
  SetNow(beforeSpring + 7200);  // clocks jumped from 2:00 to 3:00 meanwhile
  EXPECT_EQ(Misc::GetCurrentSeconds() - before, 7200);
}

TEST_F(MiscClockTest, DateStampText) {
  const std::pair<std::time_t, std::string> cases[] = {
      {Local(2024, 3, 5, 14, 7, 9), "3/5/2024 2:07:09 PM"},
      {Local(2024, 12, 31, 0, 0, 0), "12/31/2024 12:00:00 AM"},
      {Local(2025, 1, 1, 12, 30, 5), "1/1/2025 12:30:05 PM"},
  };
  for (const auto& [when, text] : cases) EXPECT_EQ(StampAt(when), text);
}

struct CalendarCase {
  std::time_t then;
  std::time_t now;
  int days, weeks, months;
};

TEST_F(MiscClockTest, CalendarDifferencesAcrossBoundaries) {
  // 2024-01-01 was a Monday; 2024-01-07 a Sunday.
  const CalendarCase cases[] = {
      // 23:59 yesterday asked at 00:01 today.
      {Local(2024, 5, 14, 23, 59), Local(2024, 5, 15, 0, 1), 1, 0, 0},
      // Earlier the same day.
      {Local(2024, 5, 15, 0, 0), Local(2024, 5, 15, 23, 59), 0, 0, 0},
      // Last Sunday asked on Monday: a new week.
      {Local(2024, 1, 7, 22, 0), Local(2024, 1, 8, 8, 0), 1, 1, 0},
      // Last Monday asked on Sunday: the same week.
      {Local(2024, 1, 1, 8, 0), Local(2024, 1, 7, 22, 0), 6, 0, 0},
      // 31 December asked on 1 January (a Wednesday after a Tuesday).
      {Local(2024, 12, 31, 23, 0), Local(2025, 1, 1, 1, 0), 1, 0, 1},
      // The end of a leap February.
      {Local(2024, 2, 29, 12, 0), Local(2024, 3, 1, 12, 0), 1, 0, 1},
      // Months count calendar months, not 30-day spans.
      {Local(2024, 1, 31), Local(2024, 2, 1), 1, 0, 1},
      {Local(2024, 1, 1), Local(2024, 1, 31), 30, 4, 0},
      {Local(2023, 3, 20), Local(2024, 3, 20), 366, 52, 12},
  };
  for (const CalendarCase& c : cases) {
    std::string stamp = StampAt(c.then);
    SetNow(c.now);
    EXPECT_EQ(Misc::GetDayDifferentToNow(stamp), c.days) << stamp;
    EXPECT_EQ(Misc::GetWeekDifferentToNow(stamp), c.weeks) << stamp;
    EXPECT_EQ(Misc::GetMonthDifferentToNow(stamp), c.months) << stamp;
  }
}

TEST_F(MiscClockTest, TodayIsTakenInLocalTime) {
  // 01:30 local in UTC+7 is still the previous day in UTC.
  UseTimeZone("WIB-7");
  std::string stamp = StampAt(Local(2024, 6, 1, 23, 0));
  SetNow(Local(2024, 6, 2, 1, 30));
  EXPECT_EQ(Misc::GetDayDifferentToNow(stamp), 1);
}

TEST_F(MiscClockTest, EmptyAndUnreadableStamps) {
  SetNow(Local(2024, 6, 2, 10, 0));
  EXPECT_EQ(Misc::GetDayDifferentToNow(""), 99);
  EXPECT_EQ(Misc::GetWeekDifferentToNow(""), 99);
  EXPECT_EQ(Misc::GetMonthDifferentToNow(""), 99);
  for (const char* text : {"yesterday", "13/40/2024 1:00:00 AM", "2/30/2024", "1.2.2024"}) {
    EXPECT_GT(Misc::GetDayDifferentToNow(text), 700000) << text;
    EXPECT_GT(Misc::GetWeekDifferentToNow(text), 100000) << text;
    EXPECT_GT(Misc::GetMonthDifferentToNow(text), 24000) << text;
  }
  // The ISO form is read as well, with or without a time.
  EXPECT_EQ(Misc::GetDayDifferentToNow("2024-06-01"), 1);
  EXPECT_EQ(Misc::GetDayDifferentToNow("2024-05-31T23:59:00"), 2);
}

TEST(MiscTest, RemainingMinutesText) {
  const std::tuple<long long, long long, std::string> cases[] = {
      {0, 1500, "1d 1h "}, {1500, 0, "1d 1h "}, {0, 0, "-"},      {0, 59, "59m "},
      {0, 61, "1h 1m "},   {0, 1441, "1d 1m "}, {0, 1440, "1d "}, {100, 100 + 3 * 1440 + 23 * 60 + 59, "3d 23h 59m "},
  };
  for (const auto& [a, b, text] : cases) EXPECT_EQ(Misc::GetStringTimeDifferent_Format2(a, b), text) << a << " " << b;
}

TEST(MiscTest, RemainingSecondsText) {
  const std::tuple<long long, long long, std::string> cases[] = {
      {0, 59, "59"},      {0, 3600, "01"}, {0, 2 * 3600 + 5 * 60 + 9, "02:05:09"},
      {0, 3630, "01:30"}, {0, 0, "-"},     {70, 0, "01:10"},
      {0, 600, "10"},     {0, 9, "09"},    {0, 100 * 3600 + 1, "100:01"},
  };
  for (const auto& [a, b, text] : cases) EXPECT_EQ(Misc::GetStringTimeDifferent_Format4(a, b), text) << a << " " << b;
}

TEST(MiscTest, MoneyFormat) {
  const std::pair<long long, std::string> cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {12500, "12,500"},
      {100000, "100,000"},
      {1234567, "1,234,567"},
      {-12500, "-12,500"},
      {-999, "-999"},
      {std::numeric_limits<long long>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const auto& [number, text] : cases) EXPECT_EQ(Misc::MoneyFormat(number), text);
}

TEST(MiscTest, SmallHelpers) {
  EXPECT_EQ(Misc::RemoveWhitespace("Fire Dragon"), "FireDragon");
  EXPECT_EQ(Misc::RemoveWhitespace(" \tDark\n Knight \r"), "DarkKnight");
  EXPECT_FLOAT_EQ(Misc::GetDistanceFloat(-2.5f, 3), 5.5f);

  Color half = Misc::GetColor(255, 0, 51, 0.5f);
  EXPECT_FLOAT_EQ(half.r, 1);
  EXPECT_FLOAT_EQ(half.b, 0.2f);
  EXPECT_FLOAT_EQ(half.a, 0.5f);
  EXPECT_FLOAT_EQ(Misc::GetColor(0, 0, 0, 1).a, 1);    // 1 is already on the 0-1 scale
  EXPECT_FLOAT_EQ(Misc::GetColor(0, 0, 0, 255).a, 1);  // above 1: a 0-255 channel
  EXPECT_FLOAT_EQ(Misc::GetColor(0, 0, 0, 51).a, 0.2f);
}

TEST(MiscTest, CreateObjectFromStringByKindName) {
  auto sword = Misc::CreateObjectFromString<_Item>("Warrior Sword");
  ASSERT_TRUE(sword);
  EXPECT_EQ(sword->ClassName(), "WarriorSword");
  auto dragon = Misc::CreateObjectFromString<_Monster>("Fire Dragon");
  ASSERT_TRUE(dragon);
  EXPECT_EQ(dragon->ClassName(), "FireDragon");
  EXPECT_EQ(Misc::CreateObjectFromString<_Item>("Fire Dragon"), nullptr);
  EXPECT_EQ(Misc::CreateObjectFromString<_Monster>("Nobody"), nullptr);
}

TEST(MiscTest, RandomIncludesBothEnds) {
  Random::Seed(11);
  std::map<int, int> wide, narrow;
  for (int i = 0; i < 20000; ++i) {
    ++wide[Misc::Random()];
    ++narrow[Misc::Random(0, 98)];
  }
  EXPECT_EQ(wide.begin()->first, 0);
  EXPECT_EQ(wide.rbegin()->first, 99);
  EXPECT_EQ(wide.size(), 100u);
  EXPECT_EQ(narrow.begin()->first, 0);
  EXPECT_EQ(narrow.rbegin()->first, 98);
  EXPECT_EQ(Misc::Random(5, 5), 5);
  EXPECT_EQ(Misc::Random(-3, -3), -3);
}

TEST(MiscTest, RandomDrawsRepeatFromTheSameSeed) {
  Random::Seed(99);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(Misc::Random(1, 6));
  Random::Seed(99);
  for (int value : first) EXPECT_EQ(Misc::Random(1, 6), value);
}

// Every order of three entries comes out about equally often; a shuffle
// that never leaves an entry in place (j below i) would miss four of six.
TEST(MiscTest, ShuffleReachesEveryOrderEvenly) {
  Random::Seed(3);
  std::map<std::vector<int>, int> seen;
  for (int i = 0; i < 6000; ++i) {
    std::vector<int> list = {1, 2, 3};
    Misc::Shuffle(list);
    ++seen[list];
  }
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, count] : seen) {
    EXPECT_GT(count, 850);
    EXPECT_LT(count, 1150);
  }
  std::vector<int> empty, one = {7};
  Misc::Shuffle(empty);
  Misc::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{7});
}

}  // namespace
