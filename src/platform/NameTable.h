#pragma once
// Names kept once and referred to by a small number. A delayed call that
// captures the number instead of a copy of the text fits the call's inline
// storage, so scheduling it allocates nothing once the name has been seen.
#include <string>
#include <string_view>
#include <vector>

class NameTable {
 public:
  // The number of `name`, added on first sight.
  int Intern(std::string_view name) {
    for (size_t i = 0; i < names_.size(); ++i) {
      if (names_[i] == name) return static_cast<int>(i);
    }
    names_.emplace_back(name);
    return static_cast<int>(names_.size() - 1);
  }
  const std::string& Name(int index) const { return names_[static_cast<size_t>(index)]; }

 private:
  std::vector<std::string> names_;
};
