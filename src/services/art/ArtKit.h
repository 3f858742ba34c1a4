#pragma once
// Shared strokes of the game's look for everything that is not a creature:
// shaded pieces with a deep outline of their own hue, glossy highlights and
// glows. Drawings use a 100-unit design box like the creatures do.
#include "rules/Enums.h"
#include "services/art/Raster.h"

// A shaded piece, lit from the upper left, outlined in a deep shade of its
// own colour (or `outline` when given).
void Piece(RasterCanvas& canvas, const Shape& shape, Colour fill, float width = 2.6f);
void Piece(RasterCanvas& canvas, const Shape& shape, Colour fill, Colour outline, float width);
// A soft white highlight, the gloss on coins, gems and buttons.
void Gloss(RasterCanvas& canvas, Vec2 centre, float rx, float ry, float alpha = 0.6f);
void Glow(RasterCanvas& canvas, const Shape& shape, float blur, Colour colour);
// A four-pointed twinkle.
void Twinkle(RasterCanvas& canvas, Vec2 centre, float size, Colour colour = Colour{1, 1, 1, 1});

// The glyph of an element (flame, drop, leaf...) filling a box of `size`
// units around `centre`, in `colour`.
void DrawElementGlyph(RasterCanvas& canvas, enumElement element, Vec2 centre, float size, Colour colour);
