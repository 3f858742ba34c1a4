/*
 * Paints the shared building blocks of the non-creature art: lit and outlined pieces, highlights,
 * glows, twinkles and the element glyphs. The small helpers each turn a shape or a few measures
 * into one or two canvas calls and keep no state. DrawElementGlyph first builds one combined shape
 * for the chosen element and then paints it in a single fill with outline, so overlapping parts
 * show no inner lines.
 */
#include "services/art/ArtKit.h"

#include "services/art/Palette.h"

#include <algorithm>
#include <cmath>

void Piece(RasterCanvas& canvas, const Shape& shape, Colour fill, Colour outline, float width) {
  const Box& b = shape.Bounds();
  // The light is fitted to the shape's bounding box: its centre, and half its longer side as
  // radius. A box 40 wide and 20 high at the origin gives centre (20, 10) and radius 20.
  const Vec2 centre{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
  canvas.FillOutlined(shape, Paint::Lit(centre, std::max(b.x1 - b.x0, b.y1 - b.y0) / 2, fill), outline, width);
}

void Piece(RasterCanvas& canvas, const Shape& shape, Colour fill, float width) {
  Piece(canvas, shape, fill, OutlineFor(fill), width);
}

void Gloss(RasterCanvas& canvas, Vec2 centre, float rx, float ry, float alpha) {
  canvas.Fill(Ellipse(centre, rx, ry), Ink::White.WithAlpha(alpha));
}

void Glow(RasterCanvas& canvas, const Shape& shape, float blur, Colour colour) { canvas.Soft(shape, blur, colour); }

void Twinkle(RasterCanvas& canvas, Vec2 c, float size, Colour colour) {
  // The halo goes down first so that the sharp star stays on top of it. Size 10 gives a halo
  // circle of radius 3 blurred by 5.
  canvas.Soft(Circle(c, size * 0.3f), size * 0.5f, colour.WithAlpha(0.5f));
  canvas.Fill(Star(c, 4, size, size * 0.28f), colour);
}

namespace {

Shape Drop(Vec2 c, float r) {
  // The triangle's lower corners lie about 0.99 r from the centre, just inside the circle, so the
  // sides run into it without a visible corner.
  return Union(Circle(c, r), Polygon({{c.x - r * 0.93f, c.y - r * 0.35f}, {c.x, c.y - r * 2.1f}, {c.x + r * 0.93f, c.y - r * 0.35f}}));
}

}  // namespace

void DrawElementGlyph(RasterCanvas& canvas, enumElement element, Vec2 c, float size, Colour colour) {
  const float s = size / 100.0f;  // glyphs are laid out in a 100-unit box
  // Maps the 100-unit layout to the target box, with (50, 50) landing on c. For size 50 at c =
  // (20, 20), s is 0.5 and P(50, 14) becomes (20, 2). Radii must be multiplied by s separately.
  auto P = [&](float x, float y) { return Vec2{c.x + (x - 50) * s, c.y + (y - 50) * s}; };
  // An empty start value; each case below replaces it.
  Shape glyph = Circle(c, 0);
  switch (element) {
    case enumElement::Fire:
      glyph = Union({Circle(P(50, 64), 22 * s), Limb(P(50, 64), 20 * s, P(52, 14), 1 * s), Limb(P(36, 62), 12 * s, P(26, 34), 1 * s),
                     Limb(P(64, 62), 12 * s, P(74, 30), 1 * s)});
      // The hollow is cut after the union, so it goes through all the tongues at once.
      glyph = Subtract(glyph, Union(Circle(P(50, 72), 10 * s), Limb(P(50, 72), 9 * s, P(48, 52), 1 * s)));
      break;
    case enumElement::Water:
      glyph = Subtract(Drop(P(50, 62), 24 * s), Ellipse(P(41, 62), 6 * s, 10 * s));
      break;
    case enumElement::Nature: {
      const Shape leaf = Rotated(Ellipse(P(50, 48), 18 * s, 32 * s), P(50, 48), 0.6f);
      glyph = Union(Subtract(leaf, Limb(P(36, 66), 2.2f * s, P(64, 30), 1.2f * s)), Limb(P(36, 66), 3 * s, P(28, 80), 2.5f * s));
      break;
    }
    case enumElement::Wind: {
      // Three gusts, each a stroke ending in a curl.
      struct Gust {
        float x0, x1, y, r;
        bool up;
      };
      const Gust gusts[] = {{16, 56, 36, 7, true}, {24, 74, 54, 8, true}, {14, 50, 72, 6, false}};
      std::vector<Shape> parts;
      for (const Gust& g : gusts) {
        parts.push_back(Limb(P(g.x0, g.y), 3.5f * s, P(g.x1, g.y), 3.5f * s));
        // The curl's centre lies one radius above or below the stroke's end, so the ring passes
        // through that end. Its width of 7 matches the stroke's radius of 3.5, and the half-plane
        // keeps half of the ring.
        const Vec2 o = P(g.x1, g.up ? g.y - g.r : g.y + g.r);
        parts.push_back(Intersect(Ring(o, g.r * s, 7 * s), HalfPlane({o.x, o.y + 100}, {o.x, o.y - 100})));
      }
      glyph = Union(std::move(parts));
      break;
    }
    case enumElement::Earth:
      glyph = Union(Polygon({P(12, 80), P(38, 30), P(52, 52), P(64, 38), P(88, 80)}), RoundRect({P(12, 74).x, P(12, 74).y, P(88, 82).x, P(88, 82).y}, 3 * s));
      glyph = Subtract(glyph, Polygon({P(38, 30), P(46, 46), P(38, 42), P(31, 44)}));
      break;
    case enumElement::Holy:
      glyph = Union(Star(c, 4, 40 * s, 10 * s), Ring(c, 20 * s, 6 * s));
      break;
    case enumElement::Dark:
      glyph = Subtract(Circle(P(48, 50), 32 * s), Circle(P(62, 40), 27 * s));
      break;
    case enumElement::Flying: {
      std::vector<Shape> feathers;
      for (int i = 0; i < 4; ++i) {
        // The feathers fan out from steep to nearly level: the first runs from (30, 70) to (80,
        // 20), the last from (30, 58) to (62, 62).
        const Vec2 root = P(30, 70 - i * 4.0f);
        const Vec2 tip = P(80 - i * 6.0f, 20 + i * 14.0f);
        feathers.push_back(Limb(root, 7 * s, tip, 4 * s));
      }
      glyph = Union(std::move(feathers));
      break;
    }
    case enumElement::Ice: {
      std::vector<Shape> arms;
      for (int i = 0; i < 3; ++i) {
        // Three bars through the centre, 60 degrees apart, make six points. Each end gets two
        // twigs, rooted at 0.6 of the arm's length and turned 0.8 radians to either side.
        const float a = i * 3.14159265f / 3;
        const Vec2 d = Rotate({0, -36 * s}, a);
        arms.push_back(Limb(c - d, 4 * s, c + d, 4 * s));
        for (float sign : {1.0f, -1.0f}) {
          const Vec2 mid = c + d * (0.6f * sign);
          arms.push_back(Limb(mid, 3 * s, mid + Rotate(d * (0.3f * sign), 0.8f), 2.5f * s));
          arms.push_back(Limb(mid, 3 * s, mid + Rotate(d * (0.3f * sign), -0.8f), 2.5f * s));
        }
      }
      glyph = Union(std::move(arms));
      break;
    }
    case enumElement::Robot: {
      std::vector<Shape> teeth = {Circle(c, 26 * s)};
      for (int i = 0; i < 8; ++i) {
        // Eight teeth at 45-degree steps. They start at 20 units, inside the disc of 26, so they
        // join it without a gap.
        teeth.push_back(Rotated(RoundRect({c.x - 6 * s, c.y - 38 * s, c.x + 6 * s, c.y - 20 * s}, 2 * s), c, i * 0.785398f));
      }
      glyph = Subtract(Union(std::move(teeth)), Circle(c, 11 * s));
      break;
    }
    case enumElement::Fighting:
      glyph = Union({RoundRect({P(26, 40).x, P(26, 40).y, P(74, 80).x, P(74, 80).y}, 10 * s),
                     Circle(P(32, 36), 9 * s), Circle(P(48, 32), 9 * s), Circle(P(64, 34), 9 * s),
                     Limb(P(22, 56), 8 * s, P(36, 66), 8 * s)});
      glyph = Subtract(glyph, Union(Limb(P(40, 38), 1.5f * s, P(40, 46), 1.5f * s), Limb(P(56, 38), 1.5f * s, P(56, 46), 1.5f * s)));
      break;
    case enumElement::Poison:
      glyph = Union({Drop(P(44, 64), 20 * s), Circle(P(72, 36), 8 * s), Circle(P(70, 62), 5 * s), Circle(P(30, 24), 5 * s)});
      glyph = Subtract(glyph, Union(Circle(P(37, 64), 4.5f * s), Circle(P(51, 64), 4.5f * s)));
      break;
    case enumElement::Electric:
      glyph = Polygon({P(58, 10), P(24, 56), P(46, 56), P(38, 90), P(76, 42), P(54, 42), P(64, 10)});
      break;
    case enumElement::Magic:
      glyph = Union({Star(P(44, 54), 4, 34 * s, 9 * s), Star(P(76, 26), 4, 14 * s, 4 * s), Star(P(76, 76), 4, 10 * s, 3 * s)});
      break;
    case enumElement::None:
      glyph = Subtract(Ring(c, 24 * s, 8 * s), Rotated(RoundRect({c.x - 40 * s, c.y - 4 * s, c.x + 40 * s, c.y + 4 * s}, 0), c, -0.785f));
      break;
  }
  // The outline width scales with the glyph: 2 units at size 100, 0.6 at size 30.
  canvas.FillOutlined(glyph, Paint::Linear({c.x, c.y - size / 2}, colour, {c.x, c.y + size / 2}, colour.Darker(0.12f)),
                      Colour{0, 0, 0, 0.18f}, 2.0f * s);
}
