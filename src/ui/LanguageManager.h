#pragma once
// Every visible text is looked up here by key. Keys are mostly the English
// text itself; callers replace the placeholders "xxx", "xxxx", "aaa" and
// "bbb" in the word they get back.
//
// The game-wide manager creates the one instance at start; it builds the
// English and Indonesian tables and switches to the language chosen before
// (preference "bahasa") or, on a first start, to the system language.
// GetString also works before that: it then reads the English table.
#include "ui/lang/LanguageParent.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class LanguageManager {
 public:
  using EnumLanguage = ::EnumLanguage;

  // Preference key of the chosen language: 0 English, 1 Indonesian, -1 unset.
  static constexpr const char* kPrefsKey = "bahasa";

  LanguageManager();
  ~LanguageManager();
  LanguageManager(const LanguageManager&) = delete;
  LanguageManager& operator=(const LanguageManager&) = delete;

  // The word for the key in the current language, else the English word,
  // else the key itself.
  static std::string GetString(std::string_view key);
  // The same lookup in a given language, without switching to it.
  static std::string GetStringIn(EnumLanguage language, std::string_view key);
  // Switches language and remembers the choice in the preference store.
  static void ChangeLanguage(EnumLanguage language);
  static void ChangeLanguage(int language);
  // The language to start in: the stored choice, else the system language.
  static EnumLanguage whatActiveLanguage();
  static LanguageManager* SharedLanguageManager() { return _sharedObject; }

  // The English keys that have no row in this language (they show English).
  static std::vector<std::string> KeysFallingBack(EnumLanguage language);
  // The table of a language: the manager's when it exists, else a built-in copy.
  static const _LanguageParent& TableOf(EnumLanguage language);

  static thread_local LanguageManager* _sharedObject;
  static thread_local EnumLanguage currentLanguage;

  std::vector<std::unique_ptr<_LanguageParent>> ArrayLanguage;  // English first
  const _LanguageParent* ArrayObject = nullptr;                 // the current language's rows
};
