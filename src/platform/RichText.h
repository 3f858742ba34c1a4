#pragma once
// Rich-text tags in UI texts: <color=#RRGGBB> or <color=#RRGGBBAA> (or a few
// colour names) ... </color>, <b> ... </b>, <i> ... </i>. Tags nest. A tag
// that is not one of these, or is not closed by '>', stays in the text as
// written; a closing tag without an opening one is dropped.
#include "platform/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TextRun {
  std::string text;
  Color color;  // the text's own colour unless a colour tag says otherwise
  bool bold = false;
  bool italic = false;
};

// Splits text into runs of one style; baseColor is the text's own colour.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor);
// The text without its tags.
std::string StripRichText(std::string_view text);
// "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "white", ...).
std::optional<Color> ParseColorText(std::string_view text);
