#pragma once
// One language's table of words. English and Indonesia fill theirs from the
// built-in word tables; lookups go through Find, which returns the first row
// with the key (the same answer as scanning the rows in order).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Stored as a number in the preference store ("bahasa").
enum class EnumLanguage : int { English = 0, Indonesia = 1 };

struct LanguageObject {
  std::string LanguageIndex;  // the key
  std::string LanguageWord;   // the word shown
};

class _LanguageParent {
 public:
  explicit _LanguageParent(EnumLanguage language) : idx(language) {}
  virtual ~_LanguageParent() = default;

  virtual void CreateWords() = 0;
  // Appends one row. A repeated key keeps the first row's word for lookups.
  void fa(std::string_view key, std::string_view word);
  const std::vector<LanguageObject>& GetArrayWord() const { return ArrayWord; }
  // The first row with exactly this key, or null.
  const LanguageObject* Find(std::string_view key) const;

  std::vector<LanguageObject> ArrayWord;
  EnumLanguage idx;

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> rowByKey_;
};

class English : public _LanguageParent {
 public:
  English() : _LanguageParent(EnumLanguage::English) {}
  void CreateWords() override;
};

class Indonesia : public _LanguageParent {
 public:
  Indonesia() : _LanguageParent(EnumLanguage::Indonesia) {}
  void CreateWords() override;
};
