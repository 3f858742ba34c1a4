#pragma once
// The device's system language. On desktop it is the locale of the
// environment: LC_ALL, then LC_MESSAGES, then LANG (the first one set).
#include <string>
#include <string_view>

namespace SystemLanguage {

// The locale text of the environment, "" when none is set.
std::string DesktopLocale();
// True for an Indonesian locale: language code "id" (or the old "in"),
// e.g. "id", "id_ID.UTF-8", "in_ID", "id-ID".
bool IsIndonesian(std::string_view locale);

}  // namespace SystemLanguage
