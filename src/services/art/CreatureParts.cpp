/*
 * Turns a creature kind into a finished picture. A call to DrawCreature derives one set of colours
 * and flags from the kind's elements, wraps it with the canvas in a painter, and hands the painter
 * to the drawer that a table holds for the kind's family. Those drawers build the body from the
 * painter's helpers, which share the same outline ink and excited and boss flags, so one flag
 * changes the face without the drawer knowing. Painting is back to front: aura, body, then
 * sparkles.
 */
#include "services/art/CreatureParts.h"

#include "services/art/Palette.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The radius is half the longer side of the bounds, so the light spans a long part end to end: a
// box 28 wide and 32 high gives 16.
Paint LitFor(const Shape& shape, Colour fill) {
  const Box& b = shape.Bounds();
  const Vec2 centre{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
  const float radius = std::max(b.x1 - b.x0, b.y1 - b.y0) / 2;
  return Paint::Lit(centre, radius, fill);
}

// The family drawers, in CreatureFamily order.
using FamilyDrawer = void (*)(CreaturePainter&, int);
// Indexed directly by the enum value, so a new family needs its drawer at the same position here.
constexpr std::array<FamilyDrawer, 22> kFamilyDrawers = {
    DrawDragon, DrawGolem, DrawWorm,  DrawBee,  DrawPlant, DrawShell, DrawGhost, DrawReaper,
    DrawRobot,  DrawBomb,  DrawFlame, DrawCloud, DrawCone, DrawBeast, DrawBat,   DrawSnake,
    DrawBug,    DrawAngel, DrawImp,   DrawEgg,  DrawDummy, DrawTreant,
};
// Compares the size alone: a family inserted before Treant without a drawer stops the build, but
// two swapped drawers still compile.
static_assert(static_cast<size_t>(CreatureFamily::Treant) + 1 == kFamilyDrawers.size());

}  // namespace

CreatureLook CreatureLook::For(const CreatureKind& kind, bool excited, uint32_t seed) {
  CreatureLook look;
  const ElementColours& first = ColoursOf(kind.element1);
  look.body = first.base;
  // A one-element kind falls back to the first element's accent, which makes accent and trim
  // equal.
  look.accent = kind.element2 != enumElement::None ? ColoursOf(kind.element2).base : first.accent;
  look.trim = first.accent;
  look.belly = Colour::Mix(first.base, Ink::Cream, 0.68f);
  look.line = OutlineFor(first.base);
  look.excited = excited;
  look.boss = kind.boss;
  look.seed = seed;
  return look;
}

void CreaturePainter::Part(const Shape& shape, Colour fill) {
  canvas_.FillOutlined(shape, LitFor(shape, fill), look_.line, look_.width);
}

void CreaturePainter::Flat(const Shape& shape, Colour fill) {
  canvas_.FillOutlined(shape, fill, look_.line, look_.width * 0.8f);
}

void CreaturePainter::Detail(const Shape& shape, const Paint& paint) { canvas_.Fill(shape, paint); }

void CreaturePainter::Line(const Shape& shape, float width) { canvas_.Stroke(shape, width, look_.line); }

void CreaturePainter::Eye(Vec2 c, float r, float angry) {
  if (look_.excited) {
    // Happy closed eye: an upward arc.
    const Vec2 o{c.x, c.y + r * 0.45f};
    canvas_.Fill(Intersect(Ring(o, r * 0.68f, r * 0.42f), HalfPlane({o.x + 10, o.y + r * 0.1f}, {o.x - 10, o.y + r * 0.1f})),
                 Ink::Pupil);
    return;
  }
  const Shape white = Ellipse(c, r * 0.8f, r);
  canvas_.FillOutlined(white, Paint::Linear({c.x, c.y - r}, Ink::White, {c.x, c.y + r}, Colour::Bytes(222, 226, 240)),
                       look_.line, look_.width * 0.75f);
  const Vec2 pc{c.x + r * 0.2f, c.y + r * 0.1f};
  // The pupil reaches 0.2r + 0.56r = 0.76r to the right, just inside the white's 0.8r. The
  // intersection holds it in if the offsets grow.
  const Shape pupil = Intersect(Ellipse(pc, r * 0.56f, r * 0.74f), white);
  const Colour iris = look_.boss ? Colour::Bytes(150, 24, 30) : Ink::Pupil;
  canvas_.Fill(pupil, Paint::Radial({pc.x, pc.y + r * 0.4f}, r * 0.9f, iris.Lighter(0.3f), iris));
  canvas_.Fill(Circle({pc.x - r * 0.2f, pc.y - r * 0.32f}, r * 0.25f), Ink::White);
  canvas_.Fill(Circle({pc.x + r * 0.2f, pc.y + r * 0.3f}, r * 0.11f), Ink::White.WithAlpha(0.9f));
  if (angry != 0) {
    // The brow slopes down towards the side `angry` points at.
    const float dir = angry > 0 ? -1.0f : 1.0f;
    // Only the sign of `angry` counts. With 1, dir is -1: the high end lies right of the eye and
    // the low end left. Passing 1 for the right eye and -1 for the left makes both brows drop
    // towards the nose.
    const Vec2 high{c.x - dir * r * 0.95f, c.y - r * 1.35f};
    const Vec2 low{c.x + dir * r * 0.85f, c.y - r * 0.75f};
    canvas_.Fill(Limb(high, r * 0.2f, low, r * 0.26f), look_.line);
  }
}

void CreaturePainter::Mouth(Vec2 c, float width, bool open, int fangs) {
  const float hw = width / 2;
  const float lw = std::max(1.0f, look_.width * 0.7f);
  if (open || look_.excited) {
    const Vec2 o{c.x, c.y - hw * 0.35f};
    const Shape mouth = Intersect(Ellipse(o, hw, hw * 0.95f), HalfPlane({o.x - 10, o.y}, {o.x + 10, o.y}));
    canvas_.FillOutlined(mouth, Colour::Bytes(128, 34, 56), look_.line, lw);
    canvas_.Fill(Intersect(Ellipse({o.x, o.y + hw * 0.85f}, hw * 0.62f, hw * 0.42f), mouth), Colour::Bytes(255, 120, 140));
  } else {
    // The ring's centre sits one radius above c, so the lowest point of the smile lands on c.y.
    const Vec2 o{c.x, c.y - hw};
    canvas_.Fill(Intersect(Ring(o, hw, lw), HalfPlane({o.x - 10, o.y + hw * 0.3f}, {o.x + 10, o.y + hw * 0.3f})), look_.line);
  }
  for (int i = 0; i < fangs && i < 2; ++i) {
    const float x = i == 0 ? c.x - hw * 0.55f : c.x + hw * 0.55f;
    const float top = open || look_.excited ? c.y - hw * 0.35f : c.y - hw * 0.25f;
    const float size = std::max(1.6f, hw * 0.32f);
    Flat(Polygon({{x - size, top}, {x + size, top}, {x, top + size * 1.5f}}), Ink::White);
  }
}

void CreaturePainter::Blush(Vec2 c, float r) { canvas_.Soft(Ellipse(c, r, r * 0.6f), r * 0.45f, Ink::Blush); }

void CreaturePainter::Shine(Vec2 c, float r) {
  canvas_.Fill(Ellipse(c, r, r * 0.65f), Ink::White.WithAlpha(0.55f));
}

void CreaturePainter::GroundShadow(float cx, float halfWidth, float lift) {
  // The higher the creature floats, the smaller and fainter its shadow. A lift of 10 gives 0.75;
  // 24 would give 0.4 and is held at 0.5.
  const float shrink = std::clamp(1.0f - lift / 40.0f, 0.5f, 1.0f);
  canvas_.Soft(Ellipse({cx, Ground + 1.5f}, halfWidth * shrink, halfWidth * 0.2f * shrink), 3.0f,
               Ink::Shadow.WithAlpha(0.35f * shrink));
}

void CreaturePainter::Aura(Vec2 c, float radius) {
  canvas_.Soft(Circle(c, radius * 0.7f), radius * 0.55f, look_.accent.Lighter(0.3f).WithAlpha(0.55f));
}

void DrawCreature(RasterCanvas& canvas, const CreatureKind& kind, bool excited, uint32_t seed) {
  const CreatureLook look = CreatureLook::For(kind, excited, seed);
  // The painter keeps a reference to `look`, so `look` has to outlive it.
  CreaturePainter painter(canvas, look);
  if (excited) painter.Aura({50, 56}, 46);
  kFamilyDrawers[static_cast<size_t>(kind.family)](painter, kind.variant);
  if (excited) {
    // Sparkles around the body, placed the same way for every kind.
    const Vec2 spots[] = {{16, 26}, {84, 20}, {88, 66}, {12, 70}};
    for (const Vec2& s : spots) {
      canvas.FillOutlined(Star(s, 4, 6.5f, 2.0f), Ink::White, look.accent.Darker(0.2f), 1.2f);
    }
  }
}
