/*
 * Builds the profile's JSON text piece by piece in one string, and turns parsed values back into
 * C++ members. The writer keeps a stack with one flag per open container; BeforeValue runs ahead
 * of each key, value and opening bracket and uses that stack to place the commas, so callers don't
 * write them. Nothing here checks the order of calls: a Key has to come before each member's
 * value, and each Begin needs its matching End. A reader stores a value that fits, or reports it
 * through LogRefused and leaves the target as it was.
 */
#include "profile/ProfileJson.h"

#include "platform/Log.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 when the bytes
// there are not one (overlong forms, surrogates and values past U+10FFFF are
// refused, as the reader refuses them).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
  // Plain char may be signed, and then a byte such as 0xC3 would be negative and fail the range
  // tests below.
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  std::size_t length;
  // These bounds apply to the second byte alone, and four lead bytes narrow them: E0 and F0 need a
  // higher minimum to shut out overlong forms, ED a lower maximum to shut out surrogates, F4 a
  // lower maximum to stop at U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Tested before the later bytes are read: "E2 82" at the end of the text promises three bytes,
  // has two, and is refused.
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  std::size_t i = 0;
  while (i < text.size()) {
    // Plain printable ASCII is copied in one run.
    std::size_t run = i;
    while (run < text.size()) {
      unsigned char plain = static_cast<unsigned char>(text[run]);
      if (plain < 0x20 || plain >= 0x80 || plain == '"' || plain == '\\') break;
      ++run;
    }
    if (run > i) {
      out.append(text.substr(i, run - i));
      i = run;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      std::size_t length = Utf8SequenceLength(text, i);
      // Just the one byte is given up, so scanning resumes right after it: the bytes C3 28 become
      // U+FFFD followed by "(".
      if (length == 0) {
        out.append("\xEF\xBF\xBD");  // U+FFFD
        ++i;
      } else {
        out.append(text.substr(i, length));
        i += length;
      }
      continue;
    }
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\b': out.append("\\b"); break;
      case '\f': out.append("\\f"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      default:
        if (c < 0x20) {
          out.append("\\u00");
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 0xF]);
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
    ++i;
  }
  out.push_back('"');
}

std::string JsonFloatText(float number) {
  if (!std::isfinite(number)) {
    Log::Debug("json: a float that is not finite is written as 0.0");
    return "0.0";
  }
  // Fixed notation can be long, but 64 is enough: the smallest positive float takes 47 characters,
  // one more with a sign, and the largest has 39 digits.
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed);
  std::string text(buffer, result.ptr);
  // A whole number comes back without a point: 4 gives "4" and becomes "4.0".
  if (text.find('.') == std::string::npos) text.append(".0");
  return text;
}

// A value after a key needs no comma, as the key has already placed it. Writing a=1 and b=2 into
// an object: Key a finds the flag false and sets it, the 1 just clears afterKey_, Key b finds the
// flag true and puts the comma first, giving {"a":1,"b":2}. Outside any container the stack is
// empty and no comma is written.
void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!hasMember_.empty()) {
    if (hasMember_.back()) out_.push_back(',');
    hasMember_.back() = true;
  }
}

void JsonWriter::BeginObject() {
  // Has to run before the push, so that the comma and the flag belong to the enclosing container
  // and not to the new one.
  BeforeValue();
  out_.push_back('{');
  hasMember_.push_back(false);
}

void JsonWriter::EndObject() {
  out_.push_back('}');
  hasMember_.pop_back();
}

void JsonWriter::BeginArray() {
  BeforeValue();
  out_.push_back('[');
  hasMember_.push_back(false);
}

void JsonWriter::EndArray() {
  out_.push_back(']');
  hasMember_.pop_back();
}

void JsonWriter::Key(std::string_view key) {
  BeforeValue();
  AppendJsonString(out_, key);
  out_.push_back(':');
  afterKey_ = true;
}

void JsonWriter::String(std::string_view text) {
  BeforeValue();
  AppendJsonString(out_, text);
}

void JsonWriter::Int(long long number) {
  BeforeValue();
  // The longest long long, the minimum with its sign, takes 20 characters.
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  out_.append(buffer, result.ptr);
}

void JsonWriter::Float(float number) {
  BeforeValue();
  out_.append(JsonFloatText(number));
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_.append(value ? "true" : "false");
}

void JsonWriter::Null() {
  BeforeValue();
  out_.append("null");
}

void JsonWriter::Raw(std::string_view json) {
  BeforeValue();
  // Copied without a check, so the text must be exactly one complete value; anything else would
  // spoil the document around it.
  out_.append(json);
}

namespace ProfileJson {

int NestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skips the escaped character, so that \" doesn't end the string and brackets after it
      // aren't counted by mistake.
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // For {"a":[1,[2]]} the depth goes 1, 2, 3 and the result is 3; a text without brackets
      // gives 0.
      if (++depth > deepest) deepest = depth;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

void LogRefused(std::string_view what, const OrderedJson& value) {
  // The replace handler matters here: by default dump throws on invalid UTF-8, and logging a
  // refusal would then end the load.
  std::string shown = value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
  if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
  Log::Debug("profile: refused {} = {}; keeping the created value", what, shown);
}

bool ReadInt(const OrderedJson& value, int& out, std::string_view what) {
  constexpr double kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  // Unsigned comes first because is_number_integer is true for unsigned values as well. Read as a
  // long long, 18446744073709551615 would turn into -1 and pass the range test.
  if (value.is_number_unsigned()) {
    auto number = value.get<unsigned long long>();
    if (number <= static_cast<unsigned long long>(kMax)) {
      out = static_cast<int>(number);
      return true;
    }
  } else if (value.is_number_integer()) {
    auto number = value.get<long long>();
    if (number >= kMin && number <= kMax) {
      out = static_cast<int>(number);
      return true;
    }
  } else if (value.is_number_float()) {
    // 3.0 or 3e0 for an integer member: taken when it is a whole number.
    double number = value.get<double>();
    // The range has to be tested before the cast, since converting a double that doesn't fit an
    // int is undefined. 3.5 fails the trunc test and 3e9 the range test.
    if (std::isfinite(number) && number == std::trunc(number) && number >= kMin && number <= kMax) {
      out = static_cast<int>(number);
      return true;
    }
  }
  LogRefused(what, value);
  return false;
}

bool ReadFloat(const OrderedJson& value, float& out, std::string_view what) {
  if (value.is_number()) {
    double number = value.get<double>();
    // Compared as a double, before narrowing: 1e39 is a valid double but too large for a float, so
    // it is refused.
    if (std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max()) {
      out = static_cast<float>(number);
      return true;
    }
  }
  LogRefused(what, value);
  return false;
}

bool ReadBool(const OrderedJson& value, bool& out, std::string_view what) {
  if (value.is_boolean()) {
    out = value.get<bool>();
    return true;
  }
  LogRefused(what, value);
  return false;
}

bool ReadString(const OrderedJson& value, std::string& out, std::string_view what) {
  if (value.is_string()) {
    out = value.get_ref<const std::string&>();
    return true;
  }
  if (value.is_null()) {
    out.clear();
    return true;
  }
  // Whole numbers alone are turned into text; 12.5 or true falls through and is refused.
  if (value.is_number_integer()) {
    out = value.dump();
    return true;
  }
  LogRefused(what, value);
  return false;
}

}  // namespace ProfileJson
