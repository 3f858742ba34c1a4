#pragma once
// What the interface widgets need from the layers above them, reached
// through plain function pointers those layers set once at start-up (the
// interface cannot see the sound manager, the particle emitters, the font
// or the sprite store). Each has a sensible do-nothing or estimating
// default, so widgets work headless and in tests.
//
//   SetSoundPlayer     plays a sound effect by name ("SfxClick")
//   SetEffectPreparer  readies the particle effects of a subtree built at
//                      run time (gives them their emitters); returns how
//                      many it readied
//   SetTextMeasurer    the size a text takes when drawn, in canvas units
//   SetSpriteSizer     the pixel size of a sprite path; false when unknown
#include "platform/Math.h"

#include <string_view>

class Node;
class UIText;

namespace WidgetHooks {

using SoundPlayer = void (*)(std::string_view name);
using EffectPreparer = int (*)(Node& root);
using TextMeasurer = Vec2 (*)(const UIText& text);
using SpriteSizer = bool (*)(std::string_view path, Vec2* size);

void SetSoundPlayer(SoundPlayer player);
void SetEffectPreparer(EffectPreparer preparer);
void SetTextMeasurer(TextMeasurer measurer);
void SetSpriteSizer(SpriteSizer sizer);
// The one that is set now (null when none).
EffectPreparer CurrentEffectPreparer();

void PlaySound(std::string_view name);
void PrepareEffects(Node& root);
// Without a measurer: an estimate from the longest line and the line count.
Vec2 MeasureText(const UIText& text);
bool SpriteSize(std::string_view path, Vec2* size);

}  // namespace WidgetHooks
