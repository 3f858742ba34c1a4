#pragma once
// The word tables built into the game: one row per key, in table order.
// WordsEnglish.cpp and WordsIndonesian.cpp hold the rows as plain data.
#include <span>
#include <string_view>

struct WordRow {
  std::string_view key;
  std::string_view word;
};

std::span<const WordRow> WordsEnglish();
std::span<const WordRow> WordsIndonesian();
