/*
 * Splits tagged text into runs of uniform style and parses colour texts. ParseRichText scans once,
 * asks ReadTag about each '<', and keeps a stack of styles whose top applies to the characters
 * being gathered. A run is written out just before the style changes and once at the end.
 * StripRichText uses the same parser, so both agree on what counts as a tag.
 */
#include "platform/RichText.h"

#include <array>
#include <cctype>
#include <utility>

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The caller must make sure that text[at + 1] exists. "80" gives 128/255, about 0.502; on a bad
// digit out is left alone.
bool HexByte(std::string_view text, size_t at, float* out) {
  int hi = HexDigit(text[at]), lo = HexDigit(text[at + 1]);
  if (hi < 0 || lo < 0) return false;
  *out = static_cast<float>(hi * 16 + lo) / 255.0f;
  return true;
}

struct Style {
  Color color;
  bool bold = false;
  bool italic = false;
};

enum class TagKind { None, ColorOpen, ColorClose, BoldOpen, BoldClose, ItalicOpen, ItalicClose };

// Reads the tag starting at text[at] == '<'; length is set to its size.
TagKind ReadTag(std::string_view text, size_t at, size_t* length, Color* color) {
  size_t close = text.find('>', at);
  if (close == std::string_view::npos) return TagKind::None;
  std::string_view body = text.substr(at + 1, close - at - 1);
  *length = close - at + 1;
  // Names must match exactly: "<B>" or "<b >" is ordinary text.
  if (body == "b") return TagKind::BoldOpen;
  if (body == "/b") return TagKind::BoldClose;
  if (body == "i") return TagKind::ItalicOpen;
  if (body == "/i") return TagKind::ItalicClose;
  if (body == "/color") return TagKind::ColorClose;
  constexpr std::string_view kColor = "color=";
  if (body.substr(0, kColor.size()) == kColor) {
    std::string_view value = body.substr(kColor.size());
    // The size check keeps a lone quote from serving as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    // A colour that does not parse falls through to None, so the whole tag stays visible in the
    // text.
    if (auto parsed = ParseColorText(value)) {
      *color = *parsed;
      return TagKind::ColorOpen;
    }
  }
  return TagKind::None;
}
}  // namespace

std::optional<Color> ParseColorText(std::string_view text) {
  if (!text.empty() && text[0] == '#') {
    // This length check is what keeps the HexByte reads below in bounds.
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    Color color;
    if (!HexByte(text, 1, &color.r) || !HexByte(text, 3, &color.g) || !HexByte(text, 5, &color.b)) {
      return std::nullopt;
    }
    if (text.size() == 9 && !HexByte(text, 7, &color.a)) return std::nullopt;
    return color;
  }
  static const std::array<std::pair<std::string_view, Color>, 10> kNamed = {{
      {"white", Color(1, 1, 1)},
      {"black", Color(0, 0, 0)},
      {"red", Color(1, 0, 0)},
      {"green", Color(0, 0.5f, 0)},
      {"lime", Color(0, 1, 0)},
      {"blue", Color(0, 0, 1)},
      {"yellow", Color(1, 0.92f, 0.016f)},
      {"orange", Color(1, 0.65f, 0)},
      {"grey", Color(0.5f, 0.5f, 0.5f)},
      {"gray", Color(0.5f, 0.5f, 0.5f)},
  }};
  for (const auto& [name, color] : kNamed) {
    if (name == text) return color;
  }
  return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor) {
  std::vector<TextRun> runs;
  // The stack is one longer than open: stack[i + 1] came from open[i], and stack[0] is the base
  // style, which is never popped.
  std::vector<Style> stack{Style{baseColor}};
  std::vector<TagKind> open;  // which tag each pushed style came from
  std::string current;
  auto flush = [&] {
    // Adjacent tags produce no empty runs.
    if (current.empty()) return;
    const Style& style = stack.back();
    runs.push_back({current, style.color, style.bold, style.italic});
    current.clear();
  };
  // Closing an outer tag also ends the tags opened inside it: in "<b><i>x</b>y" the resize drops
  // both styles, and y is plain.
  auto closeTag = [&](TagKind opener) {
    // Close the innermost tag of this kind; a stray closer is dropped.
    for (size_t i = open.size(); i-- > 0;) {
      if (open[i] != opener) continue;
      // Must run before the stack shrinks, because flush takes its style from the top.
      flush();
      open.resize(i);
      stack.resize(i + 1);
      return;
    }
  };
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      size_t length = 0;
      Color color;
      TagKind kind = ReadTag(text, i, &length, &color);
      if (kind != TagKind::None) {
        // Starting from a copy of the top lets nested tags add to the outer style.
        Style next = stack.back();
        switch (kind) {
          case TagKind::ColorOpen: next.color = color; break;
          case TagKind::BoldOpen: next.bold = true; break;
          case TagKind::ItalicOpen: next.italic = true; break;
          case TagKind::ColorClose: closeTag(TagKind::ColorOpen); break;
          case TagKind::BoldClose: closeTag(TagKind::BoldOpen); break;
          case TagKind::ItalicClose: closeTag(TagKind::ItalicOpen); break;
          case TagKind::None: break;
        }
        if (kind == TagKind::ColorOpen || kind == TagKind::BoldOpen || kind == TagKind::ItalicOpen) {
          flush();
          stack.push_back(next);
          open.push_back(kind);
        }
        i += length;
        continue;
      }
    }
    // Only the '<' of an unrecognised tag is consumed as text, so a real tag further on is still
    // found: "<x<b>" yields "<x" and then bold.
    current.push_back(text[i]);
    ++i;
  }
  flush();
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string plain;
  for (const TextRun& run : ParseRichText(text, Color::White())) plain += run.text;
  return plain;
}
