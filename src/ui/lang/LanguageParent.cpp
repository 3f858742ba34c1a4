/*
 * Fills each language's rows from its built-in table and keeps an index from key to row number
 * beside them.
 */
#include "ui/lang/LanguageParent.h"

#include "ui/lang/Words.h"

void _LanguageParent::fa(std::string_view key, std::string_view word) {
  // Must run before push_back, while the size is still the new row's index; emplace leaves an
  // existing key alone.
  rowByKey_.emplace(std::string(key), ArrayWord.size());
  ArrayWord.push_back({std::string(key), std::string(word)});
}

const LanguageObject* _LanguageParent::Find(std::string_view key) const {
  auto found = rowByKey_.find(key);
  return found == rowByKey_.end() ? nullptr : &ArrayWord[found->second];
}

void English::CreateWords() {
  for (const WordRow& row : WordsEnglish()) fa(row.key, row.word);
}

void Indonesia::CreateWords() {
  for (const WordRow& row : WordsIndonesian()) fa(row.key, row.word);
}
