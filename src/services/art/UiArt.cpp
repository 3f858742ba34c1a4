// Interface pieces: item frames by rarity, unit cards, stage buttons, menu
// tabs, buttons, panels and bars.
#include "services/art/ArtDrawers.h"
#include "services/art/ArtKit.h"
#include "services/art/Palette.h"

#include <array>

namespace {

// The tone's numeric value is the index, so the array must follow the order in which FrameTone
// declares its values. A new tone needs a colour here as well, since the index isn't checked.
Colour ToneColour(FrameTone tone) {
  static const std::array<Colour, 6> colours = {
      Colour::Bytes(164, 116, 78),  // Brown
      Colour::Bytes(96, 190, 84),   // Green
      Colour::Bytes(72, 146, 236),  // Blue
      Colour::Bytes(160, 96, 220),  // Purple
      Colour::Bytes(255, 160, 40),  // Orange
      Colour::Bytes(236, 72, 72),   // Red
  };
  return colours[static_cast<size_t>(tone)];
}

// A raised rounded slab: outline, lit face, gloss band on top and a darker
// lip below, the shape every button and tile shares.
void Slab(RasterCanvas& c, Box box, float radius, Colour colour, float lip) {
  // The face stops short of the box by the lip, and the darker body drawn first shows in that
  // strip. For a button the box runs from 3 to 34 with a lip of 5, so the face ends at 29.
  const Box face{box.x0, box.y0, box.x1, box.y1 - lip};
  c.FillOutlined(RoundRect(box, radius), colour.Darker(0.35f), OutlineFor(colour), 2.4f);
  c.Fill(RoundRect(face, radius), Paint::Linear({0, face.y0}, colour.Lighter(0.3f), {0, face.y1}, colour));
  // Inset by half the radius to keep clear of the rounded corners, and ending 42% down the face.
  // On a button that is x 9 to 91 and y 5 to about 13.9.
  const Box gloss{face.x0 + radius * 0.5f, face.y0 + 2, face.x1 - radius * 0.5f, face.y0 + (face.y1 - face.y0) * 0.42f};
  c.Fill(RoundRect(gloss, radius * 0.6f), Ink::White.WithAlpha(0.25f));
}

}  // namespace

// A frame by rarity: a bevelled rim in its tone round a faintly tinted,
// mostly clear middle, so a picture drawn under the frame (a summon
// button's monster) shows through it as well as one drawn over it (an
// item's icon).
void DrawItemFrame(RasterCanvas& c, FrameTone tone) {
  const Colour colour = ToneColour(tone);
  const Shape inner = RoundRect({12, 12, 88, 88}, 10);
  const Shape rim = Subtract(RoundRect({4, 4, 96, 96}, 16), inner);
  // The shadow has the middle cut out as well; a full slab would darken the picture that should
  // show through.
  c.Soft(Subtract(RoundRect({6, 10, 94, 98}, 16), inner), 3, Ink::Shadow);
  c.Fill(inner, Paint::Radial({50, 46}, 54, colour.Lighter(0.25f).WithAlpha(0), colour.Darker(0.45f).WithAlpha(0.5f)));
  c.FillOutlined(rim, Paint::Linear({50, 4}, colour.Lighter(0.45f), {50, 96}, colour.Darker(0.2f)), OutlineFor(colour), 2.5f);
  c.Stroke(inner, 1.5f, colour.Darker(0.55f).WithAlpha(0.8f));
  c.Fill(Intersect(inner, Ellipse({50, 12}, 44, 20)), Ink::White.WithAlpha(0.15f));
}

void DrawUnitCard(RasterCanvas& c, FrameTone tone) {
  const Colour colour = ToneColour(tone);
  // Ends at 121 of the image's 125 units, which leaves room for the shadow reaching down to 124.
  const Shape card = RoundRect({4, 4, 96, 121}, 14);
  c.Soft(RoundRect({6, 8, 94, 124}, 14), 3, Ink::Shadow);
  c.FillOutlined(card, Paint::Linear({50, 4}, colour.Lighter(0.35f), {50, 121}, colour.Darker(0.35f)), OutlineFor(colour), 2.5f);
  // Soft rays behind where the monster stands.
  for (int i = 0; i < 8; ++i) {
    // Each ray is a thin triangle with its tip at (50, 48), turned by 0.785 radians, about 45
    // degrees, per step, so eight go full circle. At 88 units long they pass the card's furthest
    // corner, about 86 away, and the shrunken card trims them inside the rim.
    c.Fill(Intersect(Rotated(Polygon({{50, 48}, {44, -40}, {56, -40}}), {50, 48}, i * 0.785f), Grow(card, -5)),
           Ink::White.WithAlpha(0.08f));
  }
  c.Fill(Intersect(Grow(card, -5), Circle({50, 48}, 30)), Paint::Radial({50, 48}, 30, Ink::White.WithAlpha(0.3f), Ink::White.WithAlpha(0)));
  // Darker plate at the bottom for the cost.
  c.Fill(Intersect(Grow(card, -5), RoundRect({0, 96, 100, 125}, 0)), colour.Darker(0.5f).WithAlpha(0.7f));
  c.Stroke(Grow(card, -5), 1.2f, Ink::White.WithAlpha(0.35f));
}

void DrawStageButton(RasterCanvas& c, int state) {
  // Grey for 0, gold for 2; any other value gets the sandy default look.
  const Colour colour = state == 0 ? Colour::Bytes(150, 150, 164) : state == 2 ? Ink::Gold : Colour::Bytes(236, 214, 178);
  c.Soft(Ellipse({50, 88}, 40, 9), 4, Ink::Shadow);
  c.FillOutlined(Circle({50, 50}, 42), colour.Darker(0.3f), OutlineFor(colour), 3);
  c.Fill(Circle({50, 46}, 40), Paint::Lit({50, 46}, 40, colour));
  c.Fill(Circle({50, 46}, 30), Paint::Linear({50, 16}, colour.Darker(0.18f), {50, 76}, colour.Lighter(0.15f)));
  c.Stroke(Circle({50, 46}, 30), 1.6f, colour.Darker(0.4f).WithAlpha(0.8f));
  Gloss(c, {36, 26}, 9, 5, 0.45f);
  if (state == 0) {
    // A second canvas on the same image, about 182 units across, so the lock comes out at 55%
    // size. The offsets, about -41 and -38, keep (50, 46), the centre of the button's face, in
    // place: (50 + 41) / 182 is still half the width.
    RasterCanvas lock(c.Target(), 100 / 0.55f, {-50 * (1 / 0.55f - 1), -46 * (1 / 0.55f - 1)});
    DrawLockIcon(lock);
  }
}

void DrawMenuTab(RasterCanvas& c, bool selected) {
  const Colour colour = selected ? Colour::Bytes(255, 196, 70) : Colour::Bytes(70, 96, 170);
  Slab(c, {4, 6, 96, 76}, 14, colour, 6);
}

// The slab ends at 34 of the image's 37.5 units, leaving space for the outline.
void DrawButton(RasterCanvas& c, Colour colour) { Slab(c, {3, 3, 97, 34}, 12, colour, 5); }

void DrawPanel(RasterCanvas& c, bool dark) {
  // The dark style is a single see-through sheet, so it returns before the shadow, wood and
  // parchment.
  if (dark) {
    c.FillOutlined(RoundRect({3, 3, 97, 97}, 10), Colour::Bytes(30, 34, 64, 0.88f), Colour::Bytes(140, 160, 230, 0.9f), 2);
    return;
  }
  c.Soft(RoundRect({4, 6, 96, 98}, 10), 3, Ink::Shadow);
  c.FillOutlined(RoundRect({3, 3, 97, 97}, 10), Paint::Linear({50, 3}, Ink::Wood.Lighter(0.2f), {50, 97}, Ink::Wood.Darker(0.2f)),
                 OutlineFor(Ink::Wood), 2);
  // Starts 6 units inside the wood, which leaves that much showing as a border.
  c.Fill(RoundRect({9, 9, 91, 91}, 6), Paint::Linear({50, 9}, Ink::Parchment.Lighter(0.35f), {50, 91}, Ink::Parchment));
  c.Stroke(RoundRect({9, 9, 91, 91}, 6), 1.2f, Ink::Wood.Darker(0.3f).WithAlpha(0.6f));
}

void DrawCloseButton(RasterCanvas& c) {
  c.FillOutlined(Circle({50, 52}, 42), Ink::Health.Darker(0.3f), OutlineFor(Ink::Health), 3);
  c.Fill(Circle({50, 48}, 40), Paint::Lit({50, 48}, 40, Ink::Health));
  // One upright bar turned 45 degrees each way about its own centre, (50, 48). Joining both before
  // drawing gives the cross a single outline, with no lines across the middle.
  const Shape cross = Union(Rotated(RoundRect({44, 20, 56, 76}, 5), {50, 48}, 0.785f), Rotated(RoundRect({44, 20, 56, 76}, 5), {50, 48}, -0.785f));
  c.FillOutlined(cross, Ink::White, OutlineFor(Ink::Health).WithAlpha(0.5f), 1.5f);
  Gloss(c, {36, 28}, 9, 5, 0.4f);
}

void DrawBarFrame(RasterCanvas& c) {
  c.FillOutlined(RoundRect({1.5f, 1.5f, 98.5f, 11}, 4.5f), Colour::Bytes(36, 30, 52), Colour::Bytes(230, 220, 240), 1.2f);
  c.Fill(RoundRect({3, 3, 97, 6}, 1.5f), Ink::White.WithAlpha(0.08f));
}

void DrawBarFill(RasterCanvas& c, Colour colour) {
  // Sits one unit inside the shape of DrawBarFrame on all four sides, so the two images line up
  // when stacked at the same size. It draws a full bar, as no amount is passed in.
  c.Fill(RoundRect({2.5f, 2.5f, 97.5f, 10}, 3.8f), Paint::Linear({0, 2.5f}, colour.Lighter(0.35f), {0, 10}, colour.Darker(0.25f)));
  c.Fill(RoundRect({5, 3.5f, 95, 5.5f}, 1), Ink::White.WithAlpha(0.4f));
}

void DrawTutorialArrow(RasterCanvas& c) {
  // Points down, with its tip at (50, 92), and is symmetric about x = 50.
  const Shape arrow = Polygon({{36, 6}, {64, 6}, {64, 50}, {84, 50}, {50, 92}, {16, 50}, {36, 50}});
  c.Soft(Moved(arrow, {2, 4}), 4, Ink::Shadow);
  c.FillOutlined(Grow(arrow, -1), Paint::Linear({50, 6}, Ink::Gold.Lighter(0.4f), {50, 92}, Ink::GoldDark), OutlineFor(Ink::GoldDark), 3);
  c.Fill(Polygon({{40, 10}, {48, 10}, {48, 52}, {40, 52}}), Ink::White.WithAlpha(0.35f));
}
