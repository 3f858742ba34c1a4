/*
 * Finds the word for a key by trying the chosen language, then English, then giving back the key.
 * The static functions reach the live manager through _sharedObject and use built-in tables when
 * there is none. ChangeLanguage ties the state together: it sets currentLanguage, points
 * ArrayObject at the matching table and stores the choice.
 */
#include "ui/LanguageManager.h"

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "ui/lang/SystemLanguage.h"

// Both are per thread: a thread that has not created a manager sees null here and is served from
// the built-in tables.
thread_local LanguageManager* LanguageManager::_sharedObject = nullptr;
thread_local LanguageManager::EnumLanguage LanguageManager::currentLanguage = EnumLanguage::English;

namespace {

// Tables for lookups made while no manager exists (content code and tools
// run without the game-wide manager). Built once, never changed.
const _LanguageParent& BuiltInTable(EnumLanguage language) {
  // The first call builds both tables, whichever language is asked for.
  static const English english = [] {
    English table;
    table.CreateWords();
    return table;
  }();
  static const Indonesia indonesia = [] {
    Indonesia table;
    table.CreateWords();
    return table;
  }();
  if (language == EnumLanguage::Indonesia) return indonesia;
  return english;
}

bool IsKnownLanguage(int value) {
  return value == static_cast<int>(EnumLanguage::English) || value == static_cast<int>(EnumLanguage::Indonesia);
}

std::string Lookup(const _LanguageParent& table, const _LanguageParent& english, std::string_view key) {
  // Only a missing row falls through; a row with an empty word is returned as it is.
  if (const LanguageObject* row = table.Find(key)) return row->LanguageWord;
  if (const LanguageObject* row = english.Find(key)) return row->LanguageWord;
  return std::string(key);
}

}  // namespace

LanguageManager::LanguageManager() {
  // This must come first, because ChangeLanguage below reaches the tables through _sharedObject.
  // That call also stores its result, so a first start fixes the system language as the choice.
  _sharedObject = this;
  ArrayLanguage.push_back(std::make_unique<English>());
  ArrayLanguage.push_back(std::make_unique<Indonesia>());
  for (auto& table : ArrayLanguage) table->CreateWords();
  ChangeLanguage(whatActiveLanguage());
}

LanguageManager::~LanguageManager() {
  // If a newer manager has taken over the pointer, destroying this one leaves it in place.
  if (_sharedObject == this) _sharedObject = nullptr;
}

const _LanguageParent& LanguageManager::TableOf(EnumLanguage language) {
  if (_sharedObject != nullptr) {
    for (const auto& table : _sharedObject->ArrayLanguage) {
      if (table->idx == language) return *table;
    }
  }
  return BuiltInTable(language);
}

std::string LanguageManager::GetString(std::string_view key) {
  // Without a manager the answer is English, even if currentLanguage says otherwise.
  if (_sharedObject == nullptr || _sharedObject->ArrayObject == nullptr) {
    const _LanguageParent& english = BuiltInTable(EnumLanguage::English);
    return Lookup(english, english, key);
  }
  return Lookup(*_sharedObject->ArrayObject, TableOf(EnumLanguage::English), key);
}

std::string LanguageManager::GetStringIn(EnumLanguage language, std::string_view key) {
  return Lookup(TableOf(language), TableOf(EnumLanguage::English), key);
}

void LanguageManager::ChangeLanguage(EnumLanguage language) {
  if (!IsKnownLanguage(static_cast<int>(language))) {
    Log::Warn("language: unknown language {}; using English", static_cast<int>(language));
    language = EnumLanguage::English;
  }
  currentLanguage = language;
  if (_sharedObject != nullptr) {
    // Cleared first so that, if no table matches, GetString falls back to English and not to the
    // previous language.
    _sharedObject->ArrayObject = nullptr;
    for (const auto& table : _sharedObject->ArrayLanguage) {
      if (table->idx == language) {
        _sharedObject->ArrayObject = table.get();
        break;
      }
    }
  }
  Prefs::SetInt(kPrefsKey, static_cast<int>(language));
}

// The cast is unchecked; the overload it calls turns unknown values such as 7 into English.
void LanguageManager::ChangeLanguage(int language) { ChangeLanguage(static_cast<EnumLanguage>(language)); }

LanguageManager::EnumLanguage LanguageManager::whatActiveLanguage() {
  int stored = Prefs::GetInt(kPrefsKey, -1);
  if (IsKnownLanguage(stored)) return static_cast<EnumLanguage>(stored);
  // An unset preference reads as -1 and is normal, so only other unknown values are logged.
  if (stored != -1) Log::Warn("language: stored choice {} is not a language; using the system language", stored);
  return SystemLanguage::IsIndonesian(SystemLanguage::DesktopLocale()) ? EnumLanguage::Indonesia
                                                                        : EnumLanguage::English;
}

std::vector<std::string> LanguageManager::KeysFallingBack(EnumLanguage language) {
  const _LanguageParent& table = TableOf(language);
  std::vector<std::string> keys;
  // The result follows the order of the English rows; keys found only in the other language are
  // not reported.
  for (const LanguageObject& row : TableOf(EnumLanguage::English).GetArrayWord()) {
    if (table.Find(row.LanguageIndex) == nullptr) keys.push_back(row.LanguageIndex);
  }
  return keys;
}
