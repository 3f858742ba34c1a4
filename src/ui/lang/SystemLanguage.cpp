/*
 * Reads the locale from the environment and tests its language code for Indonesian.
 */
#include "ui/lang/SystemLanguage.h"

#include <cstdlib>

namespace SystemLanguage {

std::string DesktopLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // A variable set to empty text counts as unset.
    if (value != nullptr && *value != '\0') return value;
  }
  return "";
}

bool IsIndonesian(std::string_view locale) {
  // Without a separator, end is npos and the whole text is the code.
  std::size_t end = locale.find_first_of("_-.@");
  std::string_view code = locale.substr(0, end);
  if (code.size() != 2) return false;
  // Setting bit 0x20 lowercases an ASCII letter, so "ID" matches too.
  char first = static_cast<char>(code[0] | 0x20);
  char second = static_cast<char>(code[1] | 0x20);
  return (first == 'i' && second == 'd') || (first == 'i' && second == 'n');
}

}  // namespace SystemLanguage
