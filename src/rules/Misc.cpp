/*
 * Supplies the game's time, calendar, text and random helpers. Time is read through Now, which
 * asks the installed clock source or, when there is none, the system clock, so one SetClock call
 * moves the stamps and the calendar differences together. The differences turn a date text and
 * today into plain calendar dates and compare those, so the time of day does not count.
 */
#include "rules/Misc.h"

#include "platform/Log.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace {

// Created on the first call, so it can be used even while other static objects are being
// initialised. An empty function means the system clock.
Misc::ClockSource& Clock() {
  static Misc::ClockSource clock;
  return clock;
}

std::tm LocalTime(std::time_t when) {
  std::tm local{};
  // localtime_r fills the struct given to it, whereas localtime shares one static buffer between
  // callers.
  localtime_r(&when, &local);
  return local;
}

// --- civil dates, independent of time_t's range ---

struct CivilDate {
  int year = 1;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
};

// The earliest date a text can mean: what an unreadable text counts as.
constexpr CivilDate kEarliestDate{1, 1, 1};

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, since it indexes the table.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's
// days_from_civil).
long long DaysFromCivil(CivilDate date) {
  // Years are counted from March, so the leap day falls at the end of a year and January and
  // February belong to the year before. For 1970-01-01, y is 1969, era 4, yoe 369, mp 10, doy 306
  // and doe 135080; 584388 + 135080 - 719468 gives day 0.
  long long y = date.year - (date.month <= 2 ? 1 : 0);
  long long era = (y >= 0 ? y : y - 399) / 400;
  long long yoe = y - era * 400;
  long long mp = (date.month + 9) % 12;
  long long doy = (153 * mp + 2) / 5 + date.day - 1;
  long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Days from Monday (0) to Sunday (6); 1970-01-01 was a Thursday.
long long WeekdayFromMonday(long long days) {
  // Day 0 gives 3, a Thursday. A remainder takes the sign of the dividend, so earlier days can
  // come out negative: day -4 gives -1, which is moved up to 6, a Sunday.
  long long weekday = (days + 3) % 7;
  return weekday < 0 ? weekday + 7 : weekday;
}

CivilDate Today() {
  std::tm local = LocalTime(Misc::Now());
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool IsValidDate(const CivilDate& date) {
  // The month is checked before DaysInMonth uses it as an index, so the order of these tests
  // matters.
  return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 && date.day >= 1 &&
         date.day <= DaysInMonth(date.year, date.month);
}

// Reads the date part of a stamp. The game writes "M/d/yyyy h:mm:ss AM";
// "yyyy-MM-dd" (with or without a time) is accepted as well. Only the date
// matters to the calendar differences, so the time part is not checked.
std::optional<CivilDate> ParseDate(std::string_view text) {
  // sscanf needs a terminated string, which a string_view does not promise.
  std::string trimmed(text);
  int a = 0, b = 0, c = 0;
  char sep1 = 0, sep2 = 0;
  // All five fields must be read; whatever follows the third number, such as the time, is left
  // alone. The separators then settle the order: "3/5/2024" is 5 March, and "2024-03-05" is the
  // same day.
  if (std::sscanf(trimmed.c_str(), " %d%c%d%c%d", &a, &sep1, &b, &sep2, &c) < 5) return std::nullopt;
  CivilDate date;
  if (sep1 == '/' && sep2 == '/') {
    date = {c, a, b};
  } else if (sep1 == '-' && sep2 == '-') {
    date = {a, b, c};
  } else {
    return std::nullopt;
  }
  if (!IsValidDate(date)) return std::nullopt;
  return date;
}

CivilDate DateOrEarliest(std::string_view text) {
  // An unreadable text gives a very large difference, not an error: the earliest date alone lies
  // 719,162 days before 1970.
  if (std::optional<CivilDate> date = ParseDate(text)) return *date;
  Log::Debug("unreadable date text '{}', counted as the earliest date", text);
  return kEarliestDate;
}

std::string TwoDigits(long long value) {
  std::string text = std::to_string(value);
  return value < 10 ? "0" + text : text;
}

int ClampToInt(long long value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int>(value);
}

long long AbsoluteDifference(long long a, long long b) { return a > b ? a - b : b - a; }

}  // namespace

namespace Misc {

// --- clock ---

void SetClock(ClockSource clock) { Clock() = std::move(clock); }
void ResetClock() { Clock() = nullptr; }
std::time_t Now() { return Clock() ? Clock()() : std::time(nullptr); }

// Elapsed seconds since local midnight of 1 January 2022. mktime resolves
// the start in the device's time zone, so stamps keep counting evenly
// through daylight-saving changes.
int GetCurrentSeconds() {
  std::tm start{};
  start.tm_year = 2022 - 1900;
  start.tm_mon = 0;
  start.tm_mday = 1;
  // -1 leaves it to mktime whether daylight saving applies on that day.
  start.tm_isdst = -1;
  std::time_t epoch = std::mktime(&start);
  long long seconds = static_cast<long long>(Now()) - static_cast<long long>(epoch);
  // Going through uint32_t makes a count beyond the int range, about 68 years from the start, wrap
  // around in a defined way.
  return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(seconds)));
}

int GetCurrentMinutes() { return GetCurrentSeconds() / 60; }

// --- calendar ---

std::string GetCurrentDateString() {
  std::tm local = LocalTime(Now());
  // Hours 0 and 12 both show as 12, and hour 13 shows as 1.
  int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%d/%d/%d %d:%02d:%02d %s", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900, hour12, local.tm_min, local.tm_sec, local.tm_hour < 12 ? "AM" : "PM");
  return buffer;
}

int GetDayDifferentToNow(std::string_view text) {
  if (text.empty()) return 99;
  // Negative when the text names a day after today.
  return ClampToInt(DaysFromCivil(Today()) - DaysFromCivil(DateOrEarliest(text)));
}

int GetWeekDifferentToNow(std::string_view text) {
  if (text.empty()) return 99;
  long long today = DaysFromCivil(Today());
  long long then = DaysFromCivil(DateOrEarliest(text));
  // Both dates move back to their own Monday, so the division is exact, and a Sunday and the
  // Monday after it are one week apart although only a day lies between them.
  long long mondayNow = today - WeekdayFromMonday(today);
  long long mondayThen = then - WeekdayFromMonday(then);
  return ClampToInt((mondayNow - mondayThen) / 7);
}

int GetMonthDifferentToNow(std::string_view text) {
  if (text.empty()) return 99;
  CivilDate today = Today();
  CivilDate then = DateOrEarliest(text);
  // The day of the month is ignored: from 31 December 2024 to 1 January 2025 this is 12 + (1 - 12)
  // = 1.
  return (today.year - then.year) * 12 + (today.month - then.month);
}

// --- remaining-time texts ---

std::string GetStringTimeDifferent_Format2(long long minute1, long long minute2) {
  long long rest = AbsoluteDifference(minute1, minute2);
  // For 1505 minutes this takes 1 day, which leaves 65, then 1 hour and 5 minutes.
  long long days = rest / 1440;
  rest -= days * 1440;
  long long hours = rest / 60;
  long long minutes = rest - hours * 60;
  std::string text;
  if (days > 0) text += std::to_string(days) + "d ";
  if (hours > 0) text += std::to_string(hours) + "h ";
  if (minutes > 0) text += std::to_string(minutes) + "m ";
  return text.empty() ? "-" : text;
}

std::string GetStringTimeDifferent_Format4(long long second1, long long second2) {
  long long rest = AbsoluteDifference(second1, second2);
  // There is no day part, so the hours run on past 24: 360000 seconds reads "100".
  long long hours = rest / 3600;
  rest -= hours * 3600;
  long long minutes = rest / 60;
  long long seconds = rest - minutes * 60;
  std::string text;
  for (long long part : {hours, minutes, seconds}) {
    if (part <= 0) continue;
    if (!text.empty()) text += ":";
    text += TwoDigits(part);
  }
  return text.empty() ? "-" : text;
}

// --- numbers and text ---

std::string MoneyFormat(long long numb) {
  // Magnitude as unsigned so the most negative value has a text too.
  unsigned long long magnitude = numb < 0 ? 0ULL - static_cast<unsigned long long>(numb) : numb;
  std::string digits = std::to_string(magnitude);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: in 12500 that is at
    // i = 2. The test i > 0 keeps 500 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return numb < 0 ? "-" + text : text;
}

std::string RemoveWhitespace(std::string_view str) { return RemoveWhitespaceText(str); }

Color GetColor(float r, float g, float b, float alpha) {
  // An alpha of exactly 1 stays 1, while 51 becomes 0.2.
  return Color::FromBytes(r, g, b, alpha > 1 ? alpha / 255.0f : alpha);
}

float GetDistanceFloat(float num1, float num2) { return std::fabs(num1 - num2); }

// --- random ---

int Random() { return ::Random::Shared().Range(0, 99); }
// The leading :: picks the global Random; the plain name means these functions inside the
// namespace.
int Random(int min, int max) { return ::Random::Shared().Range(min, max); }

}  // namespace Misc
