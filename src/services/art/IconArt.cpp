// Icons: element badges, currencies, stars and locks, menu pictures, event
// icons, the equipment pictures and the app icon.
#include "services/art/ArtDrawers.h"
#include "services/art/ArtKit.h"
#include "services/art/CreatureParts.h"
#include "services/art/Palette.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

namespace {

const Colour Steel = Colour::Bytes(206, 218, 232);
const Colour Leather = Colour::Bytes(170, 104, 62);
const Colour Ruby = Colour::Bytes(236, 46, 80);
const Colour Emerald = Colour::Bytes(40, 200, 110);

// A faceted gem cut: an outline piece with lighter top facets.
void CutGem(RasterCanvas& c, Vec2 centre, float r, Colour colour) {
  // Maps unit coordinates onto the gem so that one cut serves any size. With centre (50, 48) and r
  // = 36 the flat top is at y = 21 and the point at y = 84.
  const auto P = [&](float x, float y) { return Vec2{centre.x + x * r, centre.y + y * r}; };
  const Shape gem = Polygon({P(-0.6f, -0.75f), P(0.6f, -0.75f), P(1.0f, -0.25f), P(0, 1.0f), P(-1.0f, -0.25f)});
  Piece(c, gem, colour, 2.4f);
  // The lighter table, the middle and the darker right side are laid over the base piece. The left
  // side gets no fill of its own, so the base colour shows there as the medium tone.
  c.Fill(Polygon({P(-0.6f, -0.75f), P(0.6f, -0.75f), P(0.35f, -0.25f), P(-0.35f, -0.25f)}), colour.Lighter(0.45f));
  c.Fill(Polygon({P(-0.35f, -0.25f), P(0.35f, -0.25f), P(0, 1.0f)}), colour.Lighter(0.15f));
  c.Fill(Polygon({P(0.35f, -0.25f), P(1.0f, -0.25f), P(0, 1.0f)}), colour.Darker(0.2f));
  Twinkle(c, P(-0.45f, -0.45f), r * 0.35f);
}

// The pieces overlap in order: grip and pommel, blade, blade shine, then the guard across the
// joint and the gem on top of it. Each one is turned by the same angle about the same pivot, which
// keeps them aligned.
void Sword(RasterCanvas& c, float bladeLength, float bladeWidth, Colour guard, Colour grip, bool gem) {
  // Drawn upright, then the whole thing leans 45 degrees.
  const Vec2 pivot{50, 50};
  const float a = 0.785398f;
  // Shifts the blade up by 8 to leave room for the handle: a length of 40 runs from y = 22 to 62.
  // A length of 70 puts the pommel's centre at y = 100, which fits because the turn swings it onto
  // the longer diagonal.
  const float top = 50 - bladeLength / 2 - 8;
  const float hilt = top + bladeLength;
  // The shoulders start one blade width below the tip, so a wider blade gets a proportionally
  // longer point.
  const Shape blade = Polygon({{50 - bladeWidth / 2, hilt}, {50 - bladeWidth / 2, top + bladeWidth}, {50, top},
                               {50 + bladeWidth / 2, top + bladeWidth}, {50 + bladeWidth / 2, hilt}});
  Piece(c, Rotated(RoundRect({46, hilt + 4, 54, hilt + 20}, 3), pivot, a), grip);
  Piece(c, Rotated(Circle({50, hilt + 23}, 5), pivot, a), guard);
  Piece(c, Rotated(blade, pivot, a), Steel);
  c.Fill(Rotated(Polygon({{50, top + 4}, {50 + bladeWidth * 0.3f, top + bladeWidth}, {50 + bladeWidth * 0.3f, hilt - 2}, {50, hilt - 2}}), pivot, a),
         Ink::White.WithAlpha(0.55f));
  Piece(c, Rotated(RoundRect({50 - bladeWidth - 8, hilt - 2, 50 + bladeWidth + 8, hilt + 5}, 3), pivot, a), guard);
  if (gem) Piece(c, Rotated(Circle({50, hilt + 1.5f}, 4), pivot, a), Ruby, 1.6f);
}

void Boot(RasterCanvas& c, Colour leather, bool wing) {
  // Leg and foot are joined first so that the outline follows the boot's edge without a line
  // across the ankle.
  const Shape boot = Union({RoundRect({30, 18, 60, 70}, 8), RoundRect({30, 56, 82, 84}, 12)});
  Piece(c, boot, leather);
  Piece(c, RoundRect({26, 14, 64, 28}, 6), leather.Lighter(0.25f));
  c.Fill(RoundRect({30, 78, 82, 84}, 3), leather.Darker(0.5f));
  for (float y : {38.0f, 48.0f}) c.Fill(RoundRect({36, y, 54, y + 3}, 1.5f), leather.Darker(0.35f));
  Gloss(c, {40, 40}, 4, 10, 0.35f);
  if (wing) {
    for (int i = 0; i < 3; ++i) {
      // Three feathers, each shorter and less tilted than the one above: half lengths 12, 10 and 8
      // with turns of -0.5, -0.3 and -0.1. They are turned about x = 30, the back edge of the
      // boot.
      Piece(c, Rotated(Ellipse({22.0f - i * 2, 34.0f + i * 9}, 12 - i * 2.0f, 4.5f), {30, 34.0f + i * 9}, -0.5f + i * 0.2f), Ink::White, 1.8f);
    }
  }
}

void FingerRing(RasterCanvas& c, Colour band, Colour stone, bool heart) {
  // The hole is 2 units lower than the outer ellipse, so the band is 11 thick at the top, under
  // the stone, and 7 at the bottom.
  const Shape ring = Subtract(Ellipse({50, 60}, 30, 26), Ellipse({50, 62}, 21, 17));
  Piece(c, ring, band);
  Gloss(c, {34, 52}, 3, 7, 0.5f);
  // Drawn over the band, with the point at y = 47 reaching past the band's top edge at 34, so the
  // stone looks set into it.
  CutGem(c, {50, 32}, 15, stone);
  if (heart) {
    const Shape h = Union({Circle({74, 18}, 5), Circle({82, 18}, 5), Polygon({{69.5f, 20}, {86.5f, 20}, {78, 30}})});
    Piece(c, h, Colour::Bytes(120, 240, 140), 1.6f);
  }
}

// Two unrelated builds: the round wooden one returns early, and the rest is the pointed metal
// shield.
void Shield(RasterCanvas& c, bool kite) {
  if (!kite) {
    Piece(c, Circle({50, 50}, 38), Ink::Wood);
    for (float x : {36.0f, 50.0f, 64.0f}) c.Fill(Intersect(RoundRect({x - 0.8f, 14, x + 0.8f, 86}, 0), Circle({50, 50}, 34)), Ink::WoodDark);
    // The rim follows radius 34, exactly where the plank seams are clipped, so it covers their cut
    // ends.
    c.Stroke(Circle({50, 50}, 34), 5, Ink::Stone);
    Piece(c, Circle({50, 50}, 10), Ink::Stone.Lighter(0.2f));
    Gloss(c, {40, 40}, 4, 3, 0.5f);
    return;
  }
  const Shape shield = Union(RoundRect({18, 12, 82, 52}, 10), Polygon({{18, 44}, {82, 44}, {50, 92}}));
  Piece(c, shield, Ink::Gold);
  // Shrinking the same outline by 6 leaves an even gold border however the shield is shaped.
  const Shape inner = Grow(shield, -6);
  c.Fill(inner, Paint::Linear({50, 12}, Steel.Lighter(0.3f), {50, 90}, Steel.Darker(0.25f)));
  DrawElementGlyph(c, enumElement::Holy, {50, 46}, 40, Ink::Gold);
  Gloss(c, {34, 26}, 6, 4, 0.5f);
}

// Everything shares one pivot and angle, so a new part must use them too. The handle comes first:
// its top at y = 36 is hidden by the head, which reaches down to 42.
void Mallet(RasterCanvas& c) {
  const Vec2 pivot{50, 50};
  const float a = -0.6f;
  Piece(c, Rotated(RoundRect({46, 36, 54, 92}, 3), pivot, a), Ink::Wood);
  Piece(c, Rotated(RoundRect({22, 14, 78, 42}, 8), pivot, a), Ink::Stone);
  Piece(c, Rotated(RoundRect({18, 18, 28, 38}, 3), pivot, a), Ink::Gold);
  Piece(c, Rotated(RoundRect({72, 18, 82, 38}, 3), pivot, a), Ink::Gold);
  c.Fill(Rotated(Star({50, 28}, 5, 10, 4.5f), pivot, a), Ink::Health);
}

void Bow(RasterCanvas& c) {
  // The limb bows out to the right of a straight string; the arrow points
  // the way the monsters walk.
  const Shape limb = Intersect(Ring({20, 50}, 38, 7), HalfPlane({38, 100}, {38, 0}));
  // The ring's centre line crosses x = 38 at about y = 16.5 and 83.5, so a string from 16 to 84
  // meets both tips of the limb. Moving the ring or its cut means moving the string as well.
  c.Stroke(Limb({38, 16}, 0.1f, {38, 84}, 0.1f), 1.6f, Ink::Cream.Darker(0.25f));
  Piece(c, limb, Ink::Gold);
  Piece(c, RoundRect({52, 44, 62, 56}, 2), Ink::Wood, 2);
  // The arrow goes over the bow and its grip; the head and feathers then cover its two ends.
  Piece(c, Limb({26, 50}, 1.8f, {84, 50}, 1.8f), Ink::Wood, 1.6f);
  Piece(c, Polygon({{82, 43}, {94, 50}, {82, 57}}), Steel, 1.6f);
  Piece(c, Polygon({{30, 50}, {20, 41}, {34, 43}}), Ink::Health, 1.4f);
  Piece(c, Polygon({{30, 50}, {20, 59}, {34, 57}}), Ink::Health, 1.4f);
}

void Necklace(RasterCanvas& c) {
  for (int i = 0; i <= 12; ++i) {
    // Thirteen beads run from 0.05 to 0.95 of a half turn, leaving the chain open at the top.
    const float t = 3.14159f * (0.05f + 0.9f * i / 12.0f);
    // The height works out as 20 + 28 sin t: the end beads sit near y = 24 and the middle one at
    // 48. Its lower edge at 51.2 is just above the gem's flat top at 52.5, so the gem hangs from
    // it.
    Piece(c, Circle({50 + std::cos(t) * 34, 40 - std::sin(t) * -28 - 20}, 3.2f), Ink::Gold, 1.4f);
  }
  CutGem(c, {50, 66}, 18, Ruby);
}

void Bracer(RasterCanvas& c) {
  const Shape guard = Polygon({{28, 14}, {72, 14}, {78, 86}, {22, 86}});
  Piece(c, guard, Leather);
  for (float y : {28.0f, 64.0f}) Piece(c, RoundRect({20, y, 80, y + 10}, 3), Ink::Stone, 2.0f);
  for (float x : {34.0f, 50.0f, 66.0f}) {
    // The rows at y = 33 and 69 are the middles of the two straps, which start at 28 and 64 and
    // are 10 high. The highlight is set up and to the left of each rivet's centre.
    for (float y : {33.0f, 69.0f}) c.Fill(Circle({x, y}, 2.2f), Paint::Radial({x - 0.6f, y - 0.6f}, 2.4f, Ink::White, Ink::StoneDark));
  }
  Gloss(c, {36, 48}, 4, 10, 0.3f);
}

void Plant(RasterCanvas& c) {
  Piece(c, Union(Polygon({{30, 70}, {70, 70}, {64, 92}, {36, 92}}), RoundRect({26, 64, 74, 74}, 3)), Colour::Bytes(214, 110, 70));
  Piece(c, Limb({50, 66}, 3, {54, 44}, 2.5f), Colour::Bytes(90, 170, 70));
  Piece(c, Rotated(Ellipse({34, 56}, 10, 4), {40, 58}, 0.5f), Colour::Bytes(110, 190, 80));
  // A snapping head with teeth.
  const Colour purple = Colour::Bytes(170, 80, 200);
  // A wedge with its point at the centre of the head is cut out, which leaves jaws open to the
  // right.
  Piece(c, Subtract(Circle({56, 30}, 20), Polygon({{56, 30}, {90, 16}, {90, 42}})), purple);
  for (int i = 0; i < 3; ++i) {
    // The teeth step 7 right and 3 up, close to the slope of the upper jaw. Their bases lie
    // slightly inside the jaw, so no gap shows between them.
    c.Fill(Polygon({{62.0f + i * 7, 26.0f - i * 3}, {66.0f + i * 7, 24.0f - i * 3}, {65.0f + i * 7, 31.0f - i * 3}}), Ink::White);
  }
  for (const Vec2& d : {Vec2{46, 22}, Vec2{50, 38}, Vec2{40, 32}}) c.Fill(Circle(d, 2.6f), Colour::Bytes(176, 240, 80));
  Gloss(c, {46, 18}, 4, 2.5f, 0.5f);
}

void Orb(RasterCanvas& c) {
  Piece(c, Union(Polygon({{30, 88}, {70, 88}, {60, 70}, {40, 70}}), RoundRect({34, 66, 66, 74}, 3)), Ink::Gold);
  // The glow is laid down before the ball so that it shows only around it; the stand is already
  // there and catches some of the light.
  Glow(c, Circle({50, 42}, 26), 12, Colour::Bytes(120, 255, 160, 0.5f));
  // The gradient's centre is up and to the left of the ball's, which makes the ball look lit from
  // that side.
  c.FillOutlined(Circle({50, 42}, 26), Paint::Radial({42, 34}, 30, Colour::Bytes(220, 255, 230), Colour::Bytes(40, 190, 110)),
                 OutlineFor(Colour::Bytes(40, 190, 110)), 2.6f);
  // Both bars are centred on the ball and joined before filling, so the translucent white is not
  // doubled where they cross.
  c.Fill(Union(RoundRect({45, 28, 55, 56}, 2), RoundRect({36, 37, 64, 47}, 2)), Ink::White.WithAlpha(0.9f));
  Gloss(c, {40, 30}, 6, 4, 0.55f);
}

void Glove(RasterCanvas& c) {
  const Colour red = Colour::Bytes(230, 70, 60);
  // Four fingers, each 11 wide, exactly fill the palm's span from x = 28 to 72, and the slanted
  // limb is the thumb. As one shape they share a single outline, with notches only between the
  // fingertips.
  const Shape glove = Union({RoundRect({28, 40, 72, 82}, 12), RoundRect({28, 20, 39, 50}, 5), RoundRect({39, 14, 50, 48}, 5),
                             RoundRect({50, 16, 61, 48}, 5), RoundRect({61, 22, 72, 50}, 5), Limb({30, 62}, 6, {16, 48}, 5)});
  Piece(c, glove, red);
  Piece(c, RoundRect({26, 78, 74, 92}, 4), Ink::Cream);
  DrawElementGlyph(c, enumElement::Electric, {52, 62}, 30, Ink::Gold);
}

using ItemDrawer = std::function<void(RasterCanvas&)>;

// Maps item class names to their pictures, built once on the first call. The shared drawers take
// sizes and colours, so two items differ only by arguments: the dagger is a sword 40 long and 11
// wide. A name must match exactly to be found.
const std::vector<std::pair<const char*, ItemDrawer>>& ItemTable() {
  static const std::vector<std::pair<const char*, ItemDrawer>> table = {
      {"AdventurerBoots", [](RasterCanvas& c) { Boot(c, Leather, false); }},
      {"Bracer", Bracer},
      {"Broadsword", [](RasterCanvas& c) { Sword(c, 62, 16, Ink::Gold, Ink::WoodDark, false); }},
      {"Buckler", [](RasterCanvas& c) { Shield(c, false); }},
      {"Dagger", [](RasterCanvas& c) { Sword(c, 40, 11, Ink::Stone, Leather, false); }},
      {"DiscountRing", [](RasterCanvas& c) { FingerRing(c, Ink::Gold, Ink::Gold.Lighter(0.3f), false); }},
      {"RubyNecklace", Necklace},
      {"AegisShield", [](RasterCanvas& c) { Shield(c, true); }},
      {"CriticalMallet", Mallet},
      {"DeadlyPlant", Plant},
      {"EvasiveBoots", [](RasterCanvas& c) { Boot(c, Colour::Bytes(60, 180, 180), true); }},
      {"GoldenBow", Bow},
      {"HasteGlove", Glove},
      {"HealingOrb", Orb},
      {"RegenerationRing", [](RasterCanvas& c) { FingerRing(c, Ink::Stone.Lighter(0.3f), Emerald, true); }},
      {"WarriorSword", [](RasterCanvas& c) { Sword(c, 70, 13, Colour::Bytes(90, 120, 220), Colour::Bytes(60, 70, 140), true); }},
      {"Emerald", [](RasterCanvas& c) { CutGem(c, {50, 48}, 36, Emerald); }},
  };
  return table;
}

void Badge(RasterCanvas& c, Colour colour, Colour rim) {
  c.Soft(Circle({50, 54}, 44), 4, Ink::Shadow);
  // The rim disc has radius 44 and the coloured one above it 37, which leaves a ring 7 wide. The
  // rim's gradient runs from light at the top to dark at the bottom.
  c.FillOutlined(Circle({50, 50}, 44), Paint::Linear({50, 6}, rim.Lighter(0.4f), {50, 94}, rim.Darker(0.2f)), OutlineFor(colour), 3);
  c.Fill(Circle({50, 50}, 37), Paint::Lit({50, 50}, 37, colour));
  // Clipped to the inner disc so that the sheen does not spill onto the rim.
  c.Fill(Intersect(Circle({50, 50}, 37), Ellipse({50, 28}, 32, 18)), Ink::White.WithAlpha(0.18f));
}

}  // namespace

void DrawElementBadge(RasterCanvas& c, enumElement element) {
  const ElementColours& colours = ColoursOf(element);
  // The element's light shade is softened halfway to cream for the rim, so the white glyph stands
  // out against the stronger base colour.
  Badge(c, colours.base, Colour::Mix(colours.light, Ink::Cream, 0.5f));
  DrawElementGlyph(c, element, {50, 50}, 54, Ink::White);
}

void DrawCoinIcon(RasterCanvas& c) {
  c.Soft(Ellipse({50, 90}, 30, 6), 4, Ink::Shadow);
  Piece(c, Circle({50, 50}, 40), Ink::GoldDark, Ink::GoldDark.Darker(0.55f), 3);
  // The face is smaller and 3 units higher than the dark disc beneath it. That leaves 1 unit of
  // edge at the top and 7 at the bottom, which reads as the coin's thickness.
  c.Fill(Circle({50, 47}, 36), Paint::Lit({50, 47}, 36, Ink::Gold));
  c.Stroke(Circle({50, 47}, 28), 2.5f, Ink::GoldDark);
  c.FillOutlined(Star({50, 47}, 5, 17, 7.5f), Ink::Gold.Lighter(0.3f), Ink::GoldDark, 2);
  Gloss(c, {34, 30}, 8, 5, 0.6f);
  Twinkle(c, {78, 20}, 9);
}

void DrawGemIcon(RasterCanvas& c) {
  c.Soft(Ellipse({50, 92}, 26, 5), 4, Ink::Shadow);
  CutGem(c, {50, 50}, 40, Ink::Gem);
}

void DrawEnergyIcon(RasterCanvas& c) {
  Glow(c, Circle({50, 50}, 30), 14, Ink::Energy.WithAlpha(0.5f));
  const Shape bolt = Polygon({{60, 6}, {20, 56}, {46, 56}, {36, 94}, {82, 40}, {56, 40}, {68, 6}});
  Piece(c, bolt, Ink::Energy, 3);
  c.Fill(Polygon({{58, 12}, {30, 50}, {40, 50}}), Ink::White.WithAlpha(0.5f));
}

void DrawManaIcon(RasterCanvas& c) {
  Glow(c, Circle({50, 56}, 28), 12, Ink::Mana.WithAlpha(0.5f));
  // The triangle's lower corners are about 27.9 from the circle's centre, just within its radius
  // of 28, so the point blends into the round part without a notch.
  const Shape drop = Union(Circle({50, 60}, 28), Polygon({{24, 50}, {50, 6}, {76, 50}}));
  Piece(c, drop, Ink::Mana, 3);
  Gloss(c, {40, 52}, 6, 10, 0.5f);
  Twinkle(c, {62, 68}, 8);
}

void DrawStarIcon(RasterCanvas& c, bool earned) {
  // Growing the star by 3 softens its points. Both states use this one silhouette, so earned and
  // unearned stars line up in a row.
  const Shape rounded = Grow(Star({50, 54}, 5, 40, 17), 3);
  if (earned) {
    Glow(c, rounded, 6, Ink::Gold.WithAlpha(0.45f));
    Piece(c, rounded, Ink::Gold, Ink::GoldDark.Darker(0.5f), 3.5f);
    Gloss(c, {40, 40}, 7, 5, 0.5f);
  } else {
    Piece(c, rounded, Colour::Bytes(120, 110, 130), Colour::Bytes(60, 50, 70), 3.5f);
  }
}

void DrawLockIcon(RasterCanvas& c) {
  // The shackle is the upper half of a ring spanning radii 14 to 22. The two legs take the same x
  // ranges, 28 to 36 and 64 to 72, and carry on down to y = 50, behind the body that starts at 46
  // and is drawn next.
  Piece(c, Union(Intersect(Ring({50, 42}, 18, 8), HalfPlane({100, 46}, {0, 46})), Union(RoundRect({28, 40, 36, 50}, 0), RoundRect({64, 40, 72, 50}, 0))),
        Ink::Stone);
  Piece(c, RoundRect({20, 46, 80, 90}, 8), Ink::Gold);
  Piece(c, Union(Circle({50, 62}, 6), RoundRect({47, 62, 53, 78}, 2)), Ink::WoodDark);
}

void DrawChestIcon(RasterCanvas& c) {
  Piece(c, RoundRect({12, 44, 88, 88}, 6), Ink::Wood);
  // The lid overlaps the box by 4 units so that no gap shows at the seam. The straps and the lock
  // plate come afterwards because they cross that seam.
  Piece(c, Union(RoundRect({12, 28, 88, 48}, 4), Ellipse({50, 30}, 38, 14)), Ink::Wood.Lighter(0.1f));
  for (float x : {24.0f, 76.0f}) Piece(c, RoundRect({x - 5, 20, x + 5, 88}, 2), Ink::Gold, 2);
  Piece(c, RoundRect({42, 40, 58, 58}, 3), Ink::Gold, 2);
  c.Fill(Circle({50, 48}, 2.5f), Ink::WoodDark);
}

void DrawEmptySlotIcon(RasterCanvas& c) {
  // The bars are joined before the fill; as two translucent fills their crossing would come out
  // brighter.
  c.Fill(Union(RoundRect({44, 22, 56, 78}, 5), RoundRect({22, 44, 78, 56}, 5)), Ink::White.WithAlpha(0.35f));
}

void DrawMenuIcon(RasterCanvas& c, MenuIcon icon) {
  switch (icon) {
    case MenuIcon::Castle:
      Piece(c, RoundRect({18, 40, 82, 88}, 3), Ink::Stone);
      // Battlements 10 wide with gaps of 8 end flush with the wall at x = 82. They reach 2 units
      // below its top edge and so look attached.
      for (float x : {18.0f, 36.0f, 54.0f, 72.0f}) Piece(c, RoundRect({x, 30, x + 10, 42}, 1.5f), Ink::Stone);
      Piece(c, Union(RoundRect({40, 62, 60, 88}, 0), Circle({50, 62}, 10)), Ink::WoodDark);
      Piece(c, Polygon({{44, 30}, {50, 8}, {56, 30}}), Colour::Bytes(80, 140, 240));
      break;
    case MenuIcon::Monster: {
      const CreatureKind* dragon = FindCreatureKind("FireDragon");
      // Uses a fixed seed and the calm frame, so the menu picture is the same on each draw. If the
      // kind is not in the table, the icon stays empty.
      if (dragon != nullptr) DrawCreature(c, *dragon, false, 1);
      break;
    }
    case MenuIcon::Battle:
      Sword(c, 60, 14, Ink::Gold, Ink::WoodDark, false);
      // A second, simpler blade leans the opposite way about the same centre, crossing the first
      // sword. It is drawn later and so lies in front.
      Piece(c, Rotated(Polygon({{44, 74}, {50, 10}, {56, 74}}), {50, 50}, -0.785f), Steel);
      Piece(c, Rotated(RoundRect({38, 72, 62, 78}, 2), {50, 50}, -0.785f), Ink::Gold);
      break;
    case MenuIcon::Inventory:
      Piece(c, Union(RoundRect({18, 34, 82, 90}, 14), Ellipse({50, 34}, 26, 12)), Leather);
      Piece(c, RoundRect({30, 50, 70, 70}, 6), Leather.Lighter(0.2f));
      c.Stroke(Intersect(Ring({50, 34}, 14, 0), HalfPlane({100, 30}, {0, 30})), 4, Leather.Darker(0.4f));
      Piece(c, RoundRect({44, 56, 56, 64}, 2), Ink::Gold, 2);
      break;
    case MenuIcon::Shop:
      Piece(c, RoundRect({16, 42, 84, 88}, 4), Ink::Parchment);
      for (int i = 0; i < 4; ++i) {
        // Four stripes 18 wide run from x = 14 to 86. Each ends in an ellipse of the same width
        // centred on it, which gives the awning its scalloped edge, and the colours alternate by
        // index.
        Piece(c, Union(RoundRect({14.0f + i * 18, 24, 32.0f + i * 18, 42}, 0), Ellipse({23.0f + i * 18, 42}, 9, 6)),
              i % 2 == 0 ? Ink::Health : Ink::Cream, 2);
      }
      Piece(c, RoundRect({40, 58, 60, 88}, 2), Ink::Wood);
      break;
  }
}

// Returns false without touching the canvas when the name is not in the table, so a caller can
// still draw something else. The third argument is ignored.
bool DrawItemIcon(RasterCanvas& c, std::string_view itemClass, uint32_t) {
  for (const auto& [name, draw] : ItemTable()) {
    if (itemClass == name) {
      // Drawn after a match and before the item, so the shadow lies underneath.
      c.Soft(Ellipse({50, 92}, 30, 5), 4, Ink::Shadow);
      draw(c);
      return true;
    }
  }
  return false;
}

// Each branch draws a full picture and returns true. An unknown name returns false with nothing
// drawn.
bool DrawEventIcon(RasterCanvas& c, std::string_view iconName) {
  if (iconName == "DailyLoginGift") {
    Piece(c, RoundRect({14, 20, 86, 88}, 8), Ink::Cream);
    Piece(c, RoundRect({14, 20, 86, 40}, 8), Ink::Health);
    for (float x : {32.0f, 68.0f}) Piece(c, RoundRect({x - 3, 10, x + 3, 28}, 3), Ink::Stone, 2);
    Piece(c, Union({Circle({42, 56}, 9), Circle({58, 56}, 9), Polygon({{33.5f, 59}, {66.5f, 59}, {50, 78}})}), Ink::Health.Lighter(0.1f), 2.4f);
    return true;
  }
  if (iconName == "WeekendGift" || iconName == "NewPlayerPack") {
    const Colour box = iconName == "WeekendGift" ? Colour::Bytes(120, 110, 240) : Colour::Bytes(60, 190, 120);
    Piece(c, RoundRect({16, 44, 84, 90}, 6), box);
    Piece(c, RoundRect({10, 32, 90, 48}, 5), box.Lighter(0.15f));
    // The ribbon spans both the lid and the box, so it has to follow them, and the bow then covers
    // its top end.
    Piece(c, RoundRect({44, 32, 56, 90}, 0), Ink::Gold, 2);
    Piece(c, Union(Rotated(Ellipse({38, 24}, 13, 7), {48, 30}, 0.5f), Rotated(Ellipse({62, 24}, 13, 7), {52, 30}, -0.5f)), Ink::Gold, 2);
    if (iconName == "NewPlayerPack") Twinkle(c, {82, 16}, 12);
    return true;
  }
  if (iconName == "FirstTimeQuest") {
    Piece(c, RoundRect({20, 12, 80, 90}, 6), Ink::Parchment);
    // The two wide ellipses overhang the page by 4 units on each side and cover its top and bottom
    // edges, making it a scroll.
    Piece(c, Ellipse({50, 12}, 34, 7), Ink::Parchment.Darker(0.1f));
    Piece(c, Ellipse({50, 90}, 34, 7), Ink::Parchment.Darker(0.1f));
    for (float y : {34.0f, 48.0f, 62.0f}) c.Fill(RoundRect({30, y, 70, y + 4}, 2), Ink::Wood.WithAlpha(0.6f));
    Piece(c, Star({68, 72}, 5, 16, 7), Ink::Gold, 2.4f);
    return true;
  }
  return false;
}

void DrawAppIcon(RasterCanvas& c) {
  c.Fill(RoundRect({0, 0, 100, 100}, 22), Paint::Linear({50, 0}, Colour::Bytes(120, 200, 255), {50, 100}, Colour::Bytes(60, 110, 220)));
  // The hill's top is at y = 70. It is clipped to the same rounded square as the sky so that the
  // corners stay empty.
  c.Fill(Intersect(RoundRect({0, 0, 100, 100}, 22), Ellipse({50, 110}, 80, 40)), Colour::Bytes(110, 200, 90));
  Twinkle(c, {18, 18}, 7);
  Twinkle(c, {84, 26}, 5);
  const CreatureKind* dragon = FindCreatureKind("FireDragon");
  if (dragon != nullptr) {
    // Multiplying before dividing keeps the precision in whole numbers: a 512 pixel target gives
    // 409, while 8 / 10 on its own would be 0.
    Image inner(c.Target().width * 8 / 10, c.Target().height * 8 / 10);
    // The smaller image still gets a 100 unit design box, so the dragon is drawn with its normal
    // coordinates and comes out at 80% size.
    RasterCanvas sub(inner, 100);
    DrawCreature(sub, *dragon, false, 7);
    // A tenth of the width on the left centres the 80% image. An eighth of the height above places
    // it slightly low, with its bottom edge at about 92.5%.
    c.Target().Paste(inner, c.Target().width / 10, c.Target().height / 8);
  }
}
