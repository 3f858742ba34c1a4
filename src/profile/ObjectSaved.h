#pragma once
// One key/value entry of the profile. Integers are kept as their decimal
// text; the category decides what the periodic resets do with the entry.
#include "rules/Enums.h"

#include <string>

class ObjectSaved {
 public:
  ObjectSaved() = default;
  ObjectSaved(std::string index, std::string datas, enumCategory category)
      : index(std::move(index)), datas(std::move(datas)), category(category) {}

  std::string index;  // the key, compared exactly
  std::string datas;  // the value text
  enumCategory category = enumCategory::None;
};
