#pragma once
// Enumerations are stored and compared by number and written to the profile
// file by member name. EnumTraits<E>::names lists each member's value and
// name once; ToName and FromName read that one table in both directions.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

template <typename E>
struct EnumTraits;  // specialise with: static constexpr std::pair<E, const char*> names[] = {...};

template <typename E>
std::string ToName(E value) {
  for (const auto& [member, name] : EnumTraits<E>::names) {
    if (member == value) return name;
  }
  return std::to_string(static_cast<int>(value));
}

// The member with this name, or nothing. A decimal text is accepted as the
// member's number when such a member exists.
template <typename E>
std::optional<E> FromName(std::string_view text) {
  for (const auto& [member, name] : EnumTraits<E>::names) {
    if (text == name) return member;
  }
  if (!text.empty() && text.size() < 6) {
    int number = 0;
    for (char c : text) {
      if (c < '0' || c > '9') return std::nullopt;
      number = number * 10 + (c - '0');
    }
    for (const auto& entry : EnumTraits<E>::names) {
      if (static_cast<int>(entry.first) == number) return entry.first;
    }
  }
  return std::nullopt;
}

template <typename E>
std::optional<E> FromNumber(int number) {
  for (const auto& entry : EnumTraits<E>::names) {
    if (static_cast<int>(entry.first) == number) return entry.first;
  }
  return std::nullopt;
}
