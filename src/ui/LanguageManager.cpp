#include "ui/LanguageManager.h"

std::string LanguageManager::GetString(std::string_view key) { return std::string(key); }
