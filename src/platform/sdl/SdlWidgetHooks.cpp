/*
 * Answers the widgets' questions about sizes: a text's box through SdlText, a sprite's through its
 * pixels. Install registers both functions with WidgetHooks.
 */
#include "platform/sdl/SdlWidgetHooks.h"

#include "platform/Graphics.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SpriteSource.h"
#include "ui/widgets/WidgetHooks.h"

namespace {

// Measured at one pixel per canvas unit, which is the canvas size wanted.
Vec2 MeasureText(const UIText& text) {
  // Needs no renderer, since this instance measures and is never asked for a texture.
  static SdlText fonts(nullptr);
  TextStyle style;
  style.pixelSize = text.fontSize > 0 ? text.fontSize : 1;
  style.richText = text.richText;
  return fonts.Measure(text.text, style);
}

bool SpriteSize(std::string_view path, Vec2* size) {
  SpritePixels pixels = GetSpritePixels(path);
  // The placeholder's size is not reported, and size stays untouched.
  if (!pixels.known || pixels.width <= 0) return false;
  *size = {static_cast<float>(pixels.width), static_cast<float>(pixels.height)};
  return true;
}

}  // namespace

namespace SdlWidgetHooks {

void Install() {
  WidgetHooks::SetTextMeasurer(&MeasureText);
  WidgetHooks::SetSpriteSizer(&SpriteSize);
}

}  // namespace SdlWidgetHooks
