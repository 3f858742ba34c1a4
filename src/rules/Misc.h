#pragma once
// Small helpers the whole game shares: the game clock and calendar
// differences, remaining-time texts, the money format, random draws, name
// handling, colours and creating a kind from its name. They keep no state
// but the clock source, which tests replace.
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/Registry.h"

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

class _Item;
class _Monster;

// Plain value records the profile file can hold.
struct Vector3Serializable {
  float x = 0, y = 0, z = 0;
};
struct Vector2Serializable {
  float x = 0, y = 0;
};

// The registry of a base class, for CreateObjectFromString. A layer that
// adds a base of its own (stages, events) specialises it beside that base.
template <typename Base>
struct KindRegistryOf;

ClassRegistry<_Item>& ItemRegistry();
ClassRegistry<_Monster>& MonsterRegistry();

template <>
struct KindRegistryOf<_Item> {
  static ClassRegistry<_Item>& Get() { return ItemRegistry(); }
};
template <>
struct KindRegistryOf<_Monster> {
  static ClassRegistry<_Monster>& Get() { return MonsterRegistry(); }
};

namespace Misc {

// --- clock ---
// Where "now" comes from: the system clock, or a fixed or stepped clock set
// by a test. Everything below reads the time through it.
using ClockSource = std::function<std::time_t()>;
void SetClock(ClockSource clock);
void ResetClock();
std::time_t Now();

// Whole seconds (minutes) from 1 January 2022 00:00:00 local time to now.
// These are the time stamps the profile stores.
int GetCurrentSeconds();
int GetCurrentMinutes();

// --- calendar ---
// The local date and time of now as text ("3/5/2024 2:07:09 PM"); only used
// as the stamp of the last daily, weekly and monthly reset.
std::string GetCurrentDateString();
// Whole days from the date of `text` to today, both at midnight; 99 for an
// empty text. A text that cannot be read counts as the earliest date.
int GetDayDifferentToNow(std::string_view text);
// Weeks (Monday to Monday) from the week of `text` to this week; 99 for empty.
int GetWeekDifferentToNow(std::string_view text);
// Calendar months from the month of `text` to this month; 99 for empty.
int GetMonthDifferentToNow(std::string_view text);

// --- remaining-time texts (of the absolute difference) ---
// Minutes as "1d 1h 5m " (each part above 0, followed by a space); "-" for none.
std::string GetStringTimeDifferent_Format2(long long minute1, long long minute2);
// Seconds as "02:05:09", parts that are 0 left out ("01:30" for 1 h 30 s); "-" for none.
std::string GetStringTimeDifferent_Format4(long long second1, long long second2);

// --- numbers and text ---
// The integer with thousands separators: 12500 as "12,500".
std::string MoneyFormat(long long numb);
std::string RemoveWhitespace(std::string_view str);
// A colour from 0-255 channels; alpha above 1 is also on the 0-255 scale.
Color GetColor(float r, float g, float b, float alpha);
float GetDistanceFloat(float num1, float num2);

// A new object of the kind whose class name is `what` without white space,
// or nothing (with a log line).
template <typename Base>
std::unique_ptr<Base> CreateObjectFromString(std::string_view what) {
  return KindRegistryOf<Base>::Get().Create(what);
}

// --- random (all from the game's one shared source) ---
// A whole number from 0 to 99.
int Random();
// A whole number from min to max, both included.
int Random(int min, int max);

// Reorders the list in place into a uniformly random order (Fisher-Yates
// from the last index down).
template <typename List>
void Shuffle(List& list) {
  for (int i = static_cast<int>(list.size()) - 1; i >= 1; --i) {
    int j = Random(0, i);
    using std::swap;
    swap(list[i], list[j]);
  }
}

}  // namespace Misc
