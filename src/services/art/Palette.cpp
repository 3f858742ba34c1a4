/*
 * Maps an element to its set of four colours and derives outline colours from fills. The table
 * holds just a base and an accent for each element; the light and dark shades are computed from
 * the base when the table is first used, and later calls return references into it.
 */
#include "services/art/Palette.h"

#include <array>

namespace {

ElementColours Make(Colour base, Colour accent) {
  return {base, base.Lighter(0.45f), base.Darker(0.45f), accent};
}

// Rows are found by the element's numeric value, so their order must follow enumElement; a swapped
// row would still compile and give the wrong colours.
const std::array<ElementColours, 15>& Table() {
  static const std::array<ElementColours, 15> table = {
      Make(Colour::Bytes(172, 170, 184), Colour::Bytes(236, 236, 240)),  // None
      Make(Colour::Bytes(255, 118, 66), Colour::Bytes(255, 214, 84)),    // Fire
      Make(Colour::Bytes(66, 156, 240), Colour::Bytes(176, 240, 255)),   // Water
      Make(Colour::Bytes(118, 200, 84), Colour::Bytes(255, 160, 190)),   // Nature
      Make(Colour::Bytes(110, 218, 184), Colour::Bytes(240, 255, 250)),  // Wind
      Make(Colour::Bytes(192, 136, 84), Colour::Bytes(140, 176, 80)),    // Earth
      Make(Colour::Bytes(255, 228, 140), Colour::Bytes(245, 176, 48)),   // Holy
      Make(Colour::Bytes(96, 80, 156), Colour::Bytes(230, 92, 206)),     // Dark
      Make(Colour::Bytes(146, 198, 255), Colour::Bytes(250, 252, 255)),  // Flying
      Make(Colour::Bytes(146, 224, 255), Colour::Bytes(238, 252, 255)),  // Ice
      Make(Colour::Bytes(158, 170, 190), Colour::Bytes(74, 230, 255)),   // Robot
      Make(Colour::Bytes(232, 84, 84), Colour::Bytes(255, 204, 92)),     // Fighting
      Make(Colour::Bytes(168, 92, 216), Colour::Bytes(176, 240, 80)),    // Poison
      Make(Colour::Bytes(255, 210, 48), Colour::Bytes(255, 250, 190)),   // Electric
      Make(Colour::Bytes(244, 118, 210), Colour::Bytes(140, 120, 255)),  // Magic
  };
  return table;
}

}  // namespace

const ElementColours& ColoursOf(enumElement element) {
  const auto index = static_cast<size_t>(element);
  // A value outside the table falls back to row 0, the None colours. A negative one becomes a huge
  // size_t in the cast and so takes the same route.
  return Table()[index < Table().size() ? index : 0];
}

// Follows the fill, whereas Ink::Line is one fixed colour.
Colour OutlineFor(const Colour& fill) { return fill.Darker(0.72f).Saturated(1.25f); }
