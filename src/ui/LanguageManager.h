#pragma once
// Every visible text is looked up here by key. Until the word tables land
// the lookup returns the key itself.
#include <string>
#include <string_view>

class LanguageManager {
 public:
  static std::string GetString(std::string_view key);
};
