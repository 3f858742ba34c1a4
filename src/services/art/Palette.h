#pragma once
// The game's colours in one place: every element has a base colour (bodies,
// badges), a light and a dark shade, and an accent that goes with it; the UI
// shares a few inks. Keeping them here is what makes a Fire Dragon, a Fire
// badge and a Fire projectile read as the same thing.
#include "rules/Enums.h"
#include "services/art/Raster.h"

struct ElementColours {
  Colour base;
  Colour light;
  Colour dark;
  Colour accent;
};

const ElementColours& ColoursOf(enumElement element);

// The outline that goes around a part of colour `fill`: a deep, saturated
// shade of the same hue, never flat black.
Colour OutlineFor(const Colour& fill);

namespace Ink {
inline const Colour Line = Colour::Bytes(52, 34, 58);         // default outline
inline const Colour White = Colour::Bytes(255, 255, 255);
inline const Colour Cream = Colour::Bytes(255, 244, 222);
inline const Colour Parchment = Colour::Bytes(246, 226, 186);
inline const Colour Wood = Colour::Bytes(168, 112, 70);
inline const Colour WoodDark = Colour::Bytes(110, 68, 42);
inline const Colour Stone = Colour::Bytes(168, 168, 182);
inline const Colour StoneDark = Colour::Bytes(104, 104, 124);
inline const Colour Gold = Colour::Bytes(255, 206, 58);
inline const Colour GoldDark = Colour::Bytes(214, 140, 24);
inline const Colour Gem = Colour::Bytes(255, 96, 230);
inline const Colour Mana = Colour::Bytes(76, 170, 255);
inline const Colour Energy = Colour::Bytes(140, 230, 60);
inline const Colour Health = Colour::Bytes(238, 64, 72);
inline const Colour Pupil = Colour::Bytes(40, 28, 48);
inline const Colour Blush = Colour::Bytes(255, 120, 150, 0.45f);
inline const Colour Shadow = Colour::Bytes(30, 20, 40, 0.35f);
}  // namespace Ink
