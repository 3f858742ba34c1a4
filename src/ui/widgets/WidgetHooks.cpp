/*
 * Holds four function pointers that start out null, and forwards each widget request to the one
 * installed. A later setter call replaces the earlier pointer, and passing null brings the default
 * back: sounds and effects are skipped, text size is estimated and sprite lookups fail.
 */
#include "ui/widgets/WidgetHooks.h"

#include "platform/Graphics.h"
#include "platform/Log.h"
#include "platform/RichText.h"

#include <algorithm>

namespace {
WidgetHooks::SoundPlayer soundPlayer = nullptr;
WidgetHooks::EffectPreparer effectPreparer = nullptr;
WidgetHooks::TextMeasurer textMeasurer = nullptr;
WidgetHooks::SpriteSizer spriteSizer = nullptr;

// Average glyph width and line height of the game's font, as fractions of
// the font size.
constexpr float kGlyphWidth = 0.55f;
constexpr float kLineHeight = 1.2f;
}  // namespace

namespace WidgetHooks {

void SetSoundPlayer(SoundPlayer player) { soundPlayer = player; }
void SetEffectPreparer(EffectPreparer preparer) { effectPreparer = preparer; }
void SetTextMeasurer(TextMeasurer measurer) { textMeasurer = measurer; }
void SetSpriteSizer(SpriteSizer sizer) { spriteSizer = sizer; }
EffectPreparer CurrentEffectPreparer() { return effectPreparer; }

void PlaySound(std::string_view name) {
  if (soundPlayer != nullptr) soundPlayer(name);
}

void PrepareEffects(Node& root) {
  if (effectPreparer != nullptr) effectPreparer(root);
}

Vec2 MeasureText(const UIText& text) {
  if (textMeasurer != nullptr) return textMeasurer(text);
  // Visible characters per line (tags and UTF-8 continuation bytes take no room).
  const std::string content = text.richText ? StripRichText(text.text) : text.text;
  // Lines start at 1 because a text without a line break, even an empty one, still takes one
  // line's height.
  int longest = 0, current = 0, lines = 1;
  for (char c : content) {
    if (c == '\n') {
      longest = std::max(longest, current);
      current = 0;
      ++lines;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++current;
    }
  }
  // The last line has no line break to close it, so it is compared here. "Hello\nHi" at font size
  // 20 gives 5 * 20 * 0.55 = 55 wide and 2 * 20 * 1.2 = 48 high.
  longest = std::max(longest, current);
  const float size = static_cast<float>(text.fontSize);
  return {static_cast<float>(longest) * size * kGlyphWidth, static_cast<float>(lines) * size * kLineHeight};
}

bool SpriteSize(std::string_view path, Vec2* size) {
  if (spriteSizer == nullptr) {
    Log::Debug("no sprite sizes known; '{}' keeps its rectangle", path);
    // The caller's size is left unwritten here, so it may be used only after a true result.
    return false;
  }
  return spriteSizer(path, size);
}

}  // namespace WidgetHooks
