/*
 * Works out an item's numbers and texts from its list of statistic entries. The getters add up
 * every entry of the asked kind, while AddItemStats overwrites the first match, which lets a kind
 * add its entries again without doubling them. GetDesc builds on the same sums: it walks a fixed
 * list of lines, and GetStringStats puts each number into the localised text or drops the line at
 * zero.
 */
#include "rules/Item.h"

#include "platform/Log.h"
#include "ui/LanguageManager.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Truncation toward zero that stays defined for values no int can hold
// (an edited profile may carry any number).
int TruncateToInt(float value) {
  if (std::isnan(value)) return 0;
  // The largest int has no exact float and rounds up to 2147483648, so >= must catch that value
  // too; casting it would be undefined.
  if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// The shortest text that reads back as the same float: 1, 0.5, -1.
std::string ShortestNumberText(float number) {
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
  if (error != std::errc()) return "0";
  // to_chars writes no terminating zero, so the string is built from the range that ends at `end`.
  return std::string(buffer, end);
}

void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  // An empty pattern matches at every position, so the loop below would never finish.
  if (what.empty()) return;
  // The search resumes behind the inserted text, so a replacement that contains the pattern is not
  // replaced again.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

}  // namespace

int ItemStats::GetItemStatsInt() const { return TruncateToInt(ThisItemNumber); }

void _Item::AddItemStats(EnumItemStats whatStats, float number) {
  for (ItemStats& entry : ArrayItemStats) {
    if (entry.ThisItemStats == whatStats) {
      entry.ThisItemNumber = number;
      return;
    }
  }
  ArrayItemStats.push_back({whatStats, number});
}

int _Item::TemplateGetter(EnumItemStats what) const {
  // Added up in 64 bits and clamped afterwards, since a single entry may already sit at an int
  // limit.
  long long sum = 0;
  for (const ItemStats& entry : ArrayItemStats) {
    // Each entry is truncated first, so two entries of 0.5 give 0 here but 1 in
    // TemplateGetterFloat.
    if (entry.ThisItemStats == what) sum += entry.GetItemStatsInt();
  }
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

float _Item::TemplateGetterFloat(EnumItemStats what) const {
  float sum = 0;
  for (const ItemStats& entry : ArrayItemStats) {
    if (entry.ThisItemStats == what) sum += entry.GetItemStatsFloat();
  }
  return sum;
}

bool _Item::HasKeyword(EnumItemStats what) const {
  for (const ItemStats& entry : ArrayItemStats) {
    if (entry.ThisItemStats == what) return true;
  }
  return false;
}

float _Item::GetRange() const {
  return TemplateGetterFloat(EnumItemStats::Range) + TemplateGetterFloat(EnumItemStats::RangePlus);
}

std::string _Item::GetName() const { return LanguageManager::GetString(ItemName); }

std::string _Item::GetBackgroundFrame() const {
  switch (ThisRarity) {
    case RarityName::Common: return "UI/ItemFrame_brown";
    case RarityName::Uncommon: return "UI/ItemFrame_green";
    case RarityName::Rare: return "UI/ItemFrame_blue";
    case RarityName::Legendary: return "UI/ItemFrame_orange";
    case RarityName::Myth: return "UI/ItemFrame_red";
    // A value outside the five cases shares the Legendary frame.
    default: return "UI/ItemFrame_orange";
  }
}

std::string _Item::GetStringStats(std::string_view info, float nmb) {
  // Zero stands for a missing entry as well as for entries that cancel out; a negative number such
  // as a cost of -1 still gets its line.
  if (nmb == 0) return "";
  std::string text = LanguageManager::GetString(info);
  ReplaceAll(text, "xxx", ShortestNumberText(nmb));
  return text + "\n";
}

std::string _Item::GetDesc() const {
  using S = EnumItemStats;
  // Whole-number lines first, then the rates and keywords; Range, Cooldown
  // and NonEquipment are never listed.
  struct Line {
    const char* key;
    S stat;
    bool asFloat;
  };
  static constexpr Line kLines[] = {
      {"Cost xxx", S::Cost, false},
      {"Health +xxx", S::HP, false},
      {"Attack +xxx", S::Attack, false},
      {"Reduce incoming damage by xxx", S::ReduceIncomingDamage, false},
      {"Luck +xxx", S::Luck, false},
      {"Attack Speed +xxx%", S::Aspd, true},
      {"Move +xxx", S::Move, true},
      {"FirstAttackCritical", S::FirstAttackCritical, false},
      {"PoisonAttack", S::PoisonAttack, false},
      {"RangePlus", S::RangePlus, true},
      {"IncreaseIncomingDamage", S::IncreaseIncomingDamage, false},
      {"RegenHP", S::RegenHP, false},
      {"DeadHealing", S::DeadHealing, false},
      {"SurviveLethal", S::SurviveLethal, false},
      {"Evasion", S::Evasion, false},
      {"GainAttack", S::GainAttack, false},
  };
  std::string text;
  for (const Line& line : kLines) {
    // The flag decides whether fractions survive: a RangePlus of 0.5 is shown, while an Attack of
    // 0.5 would truncate to 0 and lose its line.
    float value = line.asFloat ? TemplateGetterFloat(line.stat) : static_cast<float>(TemplateGetter(line.stat));
    text += GetStringStats(line.key, value);
  }
  if (!desc.empty()) text += LanguageManager::GetString(desc) + "\n";
  return text;
}
