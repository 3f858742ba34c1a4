#pragma once
// The JSON pieces of the profile file: a compact writer that produces the
// file's exact layout, and lenient readers that refuse a value of the wrong
// type or range with a log line instead of failing the whole file.
//
// The writer is our own because the layout wants floats that always carry a
// decimal point and never an exponent (4 is 4.0, 0.00001 is 0.00001), and
// strings that are always valid UTF-8 (a bad byte becomes U+FFFD, so the file
// can always be read back). Reading uses nlohmann's ordered_json.
#include "rules/EnumText.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

using OrderedJson = nlohmann::ordered_json;

class JsonWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // The next value belongs to this member of the open object.
  void Key(std::string_view key);

  void String(std::string_view text);
  void Int(long long number);
  void Float(float number);
  void Bool(bool value);
  void Null();
  // A complete JSON value given as compact text.
  void Raw(std::string_view json);

  const std::string& Text() const { return out_; }
  std::string TakeText() { return std::move(out_); }
  void Reserve(std::size_t bytes) { out_.reserve(bytes); }

 private:
  void BeforeValue();

  std::string out_;
  std::vector<bool> hasMember_;  // per open container: something written already
  bool afterKey_ = false;
};

// Appends text as a JSON string (quotes, standard escapes, bad UTF-8 replaced).
void AppendJsonString(std::string& out, std::string_view text);
// A float as JSON number text: shortest round-trip digits, fixed notation,
// always with a decimal point.
std::string JsonFloatText(float number);

namespace ProfileJson {

// The deepest nesting of arrays and objects in the text, found without
// parsing (strings are skipped). Checked before parsing, since writing a
// kept entry back walks it recursively.
int NestingDepth(std::string_view text);

// Each reader sets out and returns true when the value fits; otherwise it
// logs (naming what) and leaves out as it was.
bool ReadInt(const OrderedJson& value, int& out, std::string_view what);
bool ReadFloat(const OrderedJson& value, float& out, std::string_view what);
bool ReadBool(const OrderedJson& value, bool& out, std::string_view what);
// A string; null reads as empty text; an integer as its decimal text.
bool ReadString(const OrderedJson& value, std::string& out, std::string_view what);

// Logs that a value was refused (shortened, for the debug log).
void LogRefused(std::string_view what, const OrderedJson& value);

// An enumeration member name (or its number).
template <typename E>
bool ReadEnum(const OrderedJson& value, E& out, std::string_view what) {
  std::optional<E> member;
  if (value.is_string()) {
    member = FromName<E>(value.get_ref<const std::string&>());
  } else if (value.is_number_integer()) {
    long long number = value.get<long long>();
    if (number >= -1000000 && number <= 1000000) member = FromNumber<E>(static_cast<int>(number));
  }
  if (!member) {
    LogRefused(what, value);
    return false;
  }
  out = *member;
  return true;
}

}  // namespace ProfileJson
