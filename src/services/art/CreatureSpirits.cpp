// Creatures of cloth, flame, cloud, ice cream and leaf: ghosts, reapers,
// living flames, wind clouds, the frost cone, plants and the treant.
#include "services/art/CreatureParts.h"
#include "services/art/Palette.h"

#include <cmath>
#include <vector>

namespace {

// A sheet ghost's body: round top, straight sides, wavy hem.
Shape Sheet(Vec2 top, float r, float hem) {
  // The rectangle starts at the circle's centre line and is just as wide, so the round top runs
  // into the straight sides without a step.
  std::vector<Shape> parts = {Circle(top, r), RoundRect({top.x - r, top.y, top.x + r, hem}, 0)};
  const int bumps = 4;
  for (int i = 0; i < bumps; ++i) {
    // Spreads the bumps evenly over the width: with four of them the centres fall at -0.75r,
    // -0.25r, 0.25r and 0.75r from the middle. Their radius of about 0.26r is slightly over half
    // the 0.5r spacing, so neighbours overlap and leave no gap in the hem.
    const float x = top.x - r + r * (0.5f + i) * 2.0f / bumps;
    parts.push_back(Circle({x, hem}, r / bumps * 1.05f));
  }
  return Union(std::move(parts));
}

// A crescent blade: a disc with a bite taken out.
Shape Crescent(Vec2 c, float r, Vec2 bite, float biteR) { return Subtract(Circle(c, r), Circle(bite, biteR)); }

// A round base with three tapering tongues: the middle one rises the full `height`, the left one
// 0.62 of it and the right one 0.7, which keeps the flame uneven. They are joined into one shape
// so that the outline runs round the whole flame and not through it.
Shape FlameBody(Vec2 base, float r, float height) {
  return Union({Circle(base, r), Limb(base, r * 0.9f, {base.x - r * 0.1f, base.y - height}, 0.8f),
                Limb({base.x - r * 0.55f, base.y - r * 0.2f}, r * 0.55f, {base.x - r * 1.05f, base.y - height * 0.62f}, 0.6f),
                Limb({base.x + r * 0.55f, base.y - r * 0.2f}, r * 0.55f, {base.x + r * 0.95f, base.y - height * 0.7f}, 0.6f)});
}

// `w` is a scale, not the full width: the brim spans 1.5w, so 26 gives a brim 39 wide. The crown
// goes on after the brim and stands on its centre line, hiding the back half, and its top leans to
// the right.
void WizardHat(CreaturePainter& p, Vec2 brim, float w, Colour cloth) {
  p.Part(Ellipse(brim, w * 0.75f, w * 0.16f), cloth.Darker(0.1f));
  p.Part(Polygon({{brim.x - w * 0.42f, brim.y}, {brim.x + w * 0.05f, brim.y - w * 1.05f}, {brim.x + w * 0.42f, brim.y - w * 0.85f},
                  {brim.x + w * 0.36f, brim.y}}),
         cloth);
  p.Detail(Star({brim.x, brim.y - w * 0.35f}, 5, w * 0.14f, w * 0.06f), Ink::Gold);
}

// `angle` is in radians, with 0 pointing right. As y grows downwards, a small negative angle lifts
// the leaf to the right and one a little above pi lifts it to the left.
void Leaf(CreaturePainter& p, Vec2 root, float length, float angle, Colour colour) {
  const Vec2 mid = root + Rotate({length * 0.5f, 0}, angle);
  // The ellipse is turned about its own centre, which already lies half a length along the angle,
  // so the near end stays on `root`.
  const Shape leaf = Rotated(Ellipse(mid, length * 0.5f, length * 0.22f), mid, angle);
  p.Part(leaf, colour);
  // The vein stops at 85% of the length to stay clear of the leaf's tip.
  p.Line(Limb(root, 0.1f, root + Rotate({length * 0.85f, 0}, angle), 0.1f), 0.9f);
}

// A ring of petals around a centre.
void Petals(CreaturePainter& p, Vec2 c, int count, float r, float petal, Colour colour, float turn = 0) {
  // With no `turn` the first petal points straight up. Each petal is tilted by its own angle
  // around the ring, so its long axis points away from the centre. Callers draw the middle disc
  // afterwards to cover the inner ends.
  for (int i = 0; i < count; ++i) {
    const float a = turn + 6.2831853f * i / count;
    const Vec2 at = c + Rotate({0, -r}, a);
    p.Part(Rotated(Ellipse(at, petal * 0.55f, petal), at, a), colour);
  }
}

}  // namespace

// The phantom is drawn whole in its own branch and returns; the other two variants share the sheet
// body below. The phantom's eyes and smile are drawn by hand without Eye or Mouth, so the excited
// frame leaves its face as it is.
void DrawGhost(CreaturePainter& p, int variant) {
  const CreatureLook& look = p.look();
  p.GroundShadow(50, 18, 24);
  if (variant == 2) {
    // Phantom: a dark hooded cape with a pale mask.
    const Colour cape = look.body.Darker(0.15f);
    p.Part(Polygon({{26, 40}, {74, 40}, {82, 84}, {66, 76}, {56, 88}, {46, 76}, {34, 88}, {18, 80}}), cape);
    p.Part(Circle({50, 42}, 22), cape.Lighter(0.08f));
    const Shape mask = Ellipse({54, 44}, 14, 16);
    p.Part(mask, Ink::Cream);
    // Tints the right side of the mask. The ellipse is taller than the mask, so it is clipped to
    // keep the colour off the cape.
    p.Detail(Intersect(Ellipse({60, 44}, 8, 18), mask), look.accent.WithAlpha(0.35f));
    for (const Vec2& e : {Vec2{49, 41}, Vec2{60, 41}}) {
      p.canvas().Soft(Ellipse(e, 3, 3.6f), 3, look.accent.WithAlpha(0.7f));
      p.Detail(Ellipse(e, 3, 3.8f), Ink::Pupil);
      p.Detail(Circle({e.x + 0.6f, e.y - 0.6f}, 1.2f), look.accent.Lighter(0.5f));
    }
    // Keeps the part of the thin ring below y = 50, which leaves a narrow smile.
    p.Line(Intersect(Ring({55, 48}, 5, 0.1f), HalfPlane({40, 50}, {70, 50})), 1.2f);
    return;
  }
  const float r = variant == 1 ? 24.0f : 21.0f;
  const Colour sheet = Colour::Mix(Ink::White, look.body, 0.22f);
  const Vec2 top{50, 44};
  // Little arms.
  p.Part(Rotated(Ellipse({top.x - r - 2, top.y + 16}, 6, 4), {top.x - r, top.y + 16}, 0.5f), sheet.Darker(0.08f));
  // The sheet goes on between the two arms: the left one is tucked behind it and the right one
  // lies in front.
  p.Part(Sheet(top, r, top.y + 30), sheet);
  p.Part(Rotated(Ellipse({top.x + r + 2, top.y + 14}, 6, 4), {top.x + r, top.y + 14}, -0.6f), sheet);
  p.Shine({top.x - r * 0.45f, top.y - r * 0.45f}, r * 0.22f);
  // The eyes stand at +8 and -5 from the middle, and the right one is larger, which turns the face
  // to the right.
  p.Eye({top.x + 8, top.y + 2}, 6.5f);
  p.Eye({top.x - 5, top.y + 2}, 6.0f);
  p.Blush({top.x + 13, top.y + 10}, 3);
  p.Blush({top.x - 10, top.y + 10}, 3);
  p.Mouth({top.x + 2, top.y + 13}, 8, variant == 1);
  if (variant == 1) {
    // A tongue out and a witch's hat.
    p.Flat(Ellipse({top.x + 3, top.y + 16}, 2.6f, 3.4f), Colour::Bytes(255, 120, 150));
    // The brim sits 4 units below the crown of the head: with r = 24 the head's top is at y = 20
    // and the brim at 24.
    WizardHat(p, {top.x + 2, top.y - r + 4}, 26, look.body);
  }
}

// Drawn back to front: wings, robe, hood, face, scythe and then the hand. The eyes are glowing
// slits and not Eye calls, so the excited flag does not alter them.
void DrawReaper(CreaturePainter& p, int variant) {
  const CreatureLook& look = p.look();
  const Colour robe = look.body.Darker(0.35f);
  p.GroundShadow(50, 22, 14);
  if (variant == 1) {
    // Ragged dark wings.
    for (int side = 0; side < 2; ++side) {
      // Mirrors the wing about x = 50: s = 1 puts it on the left and s = -1 on the right, where it
      // is also a lighter shade.
      const float s = side == 0 ? 1.0f : -1.0f;
      p.Part(Polygon({{50 - s * 6, 50}, {50 - s * 40, 24}, {50 - s * 34, 40}, {50 - s * 42, 46}, {50 - s * 30, 54}, {50 - s * 36, 64},
                      {50 - s * 14, 62}}),
             robe.Darker(side == 0 ? 0.2f : 0.05f));
    }
  }
  // Robe with a tattered hem.
  p.Part(Polygon({{34, 44}, {66, 44}, {72, 84}, {64, 80}, {58, 88}, {50, 82}, {42, 88}, {36, 80}, {28, 84}}), robe);
  // Hood with a dark face.
  p.Part(Circle({50, 40}, 19), robe.Lighter(0.08f));
  // Sits 4 units right of the hood's centre to turn the face that way, yet still fits inside the
  // hood's radius of 19, so it needs no clipping.
  p.Detail(Ellipse({54, 44}, 12, 12), Colour::Bytes(24, 16, 36));
  for (const Vec2& e : {Vec2{50, 44}, Vec2{60, 44}}) {
    p.canvas().Soft(Ellipse(e, 2.6f, 2.2f), 3.5f, look.trim.WithAlpha(0.9f));
    p.Detail(Ellipse(e, 2.6f, 2.0f), look.trim.Lighter(0.6f));
  }
  // A bony hand on the scythe.
  // The scythe, held in front.
  const float size = variant == 1 ? 1.15f : 1.0f;
  p.Flat(Limb({76, 90}, 1.8f, {70, 14}, 1.8f), Ink::WoodDark);
  // The bite is centred 7 units lower than the disc, so what remains is an arc along the top. The
  // cut at x = 70.5 drops the part left of the shaft, and the next line drops what lies below y =
  // 31.
  const Shape blade = Intersect(Crescent({80, 30}, 15 * size, {79, 37}, 14.5f * size), HalfPlane({70.5f, 100}, {70.5f, 0}));
  p.Part(Intersect(blade, HalfPlane({100, 31}, {0, 31})), Ink::Stone.Lighter(0.3f));
  // Drawn last so that the hand closes over the shaft, whose centre is at about x = 73.5 at this
  // height.
  p.Part(Circle({73, 58}, 4.5f), Ink::Cream);
}

void DrawFlame(CreaturePainter& p, int variant) {
  const CreatureLook& look = p.look();
  p.GroundShadow(50, 20, 10);
  const Vec2 base{50, 68};
  p.canvas().Soft(Circle(base, 22), 12, look.body.WithAlpha(0.45f));
  p.Part(FlameBody(base, 22, 54), look.body);
  // The inner flame is the same shape at a smaller size, set 4 units lower: its tip is at y = 34
  // against the outer one's 14, which leaves a rim of body colour all round.
  p.Detail(FlameBody({base.x, base.y + 4}, 15, 38), Paint::Linear({50, 40}, Colour::Bytes(255, 236, 120), {50, 86}, Colour::Bytes(255, 184, 70)));
  // Tiny hands.
  p.Part(Circle({26, 72}, 4.5f), look.body.Lighter(0.1f));
  p.Part(Circle({74, 70}, 4.5f), look.body.Lighter(0.1f));
  p.Eye({56, 66}, 6.5f);
  p.Eye({43, 66}, 6.0f);
  p.Blush({62, 75}, 3);
  p.Blush({37, 75}, 3);
  p.Mouth({50, 78}, 8, variant == 1);
  if (variant == 1) {
    // The hat takes the second element's colour. Its brim at y = 46 stays clear of the eyes, which
    // begin at 59.5.
    WizardHat(p, {50, 46}, 30, look.accent);
    // A wand with a star.
    p.Flat(Limb({76, 72}, 1.3f, {86, 56}, 1.3f), Ink::WoodDark);
    // Goes straight to the canvas because the star has a dark gold outline of its own instead of
    // the creature's ink.
    p.canvas().FillOutlined(Star({87, 53}, 5, 6, 2.5f), Ink::Gold, Ink::GoldDark.Darker(0.4f), 1.2f);
  }
}

void DrawCloud(CreaturePainter& p, int variant) {
  const CreatureLook& look = p.look();
  const Colour fluff = Colour::Mix(Ink::White, look.body, 0.3f);
  // Swells the round puffs for the rain cloud; the rounded block that fills the underside keeps
  // its size.
  const float s = variant == 1 ? 1.12f : 1.0f;
  p.GroundShadow(50, 22, 22);
  // Wind streaks behind.
  for (int i = 0; i < 3; ++i) {
    const float y = 44.0f + i * 12;
    // Keeps the bottom of a ring that touches `y`, giving a shallow upturned streak. The three sit
    // at y = 44, 56 and 68.
    p.canvas().Stroke(Intersect(Ring({18, y - 10}, 10, 0), HalfPlane({0, y - 8}, {40, y - 8})), 2.2f, fluff.Darker(0.2f).WithAlpha(0.8f));
  }
  std::vector<Shape> puffs = {Circle({50, 54}, 20 * s), Circle({32, 62}, 13 * s), Circle({68, 60}, 14 * s),
                              Circle({40, 40}, 12 * s), Circle({60, 40}, 13 * s), RoundRect({28, 56, 74, 74}, 9)};
  // The puffs become one shape so that no outlines cross the inside, and the same shape then clips
  // the tints below.
  const Shape cloud = Union(std::move(puffs));
  p.Part(cloud, fluff);
  // The circle's top is at y = 58, so the shading covers the lower part of the cloud and is cut
  // off at its edge.
  p.Detail(Intersect(Circle({50, 84}, 26), cloud), look.body.WithAlpha(0.25f));
  p.Shine({40, 36}, 5);
  if (variant == 1) {
    // A rain cloud: a watery underside and drops.
    p.Detail(Intersect(Circle({50, 96}, 32), cloud), look.accent.WithAlpha(0.45f));
    for (const Vec2& d : {Vec2{80, 76}, Vec2{86, 62}, Vec2{20, 80}}) {
      // The triangle's lower corners lie about 3.18 from the circle's centre, just inside its
      // radius of 3.2, so the drop's sides run into the round end without a corner.
      p.Part(Union(Circle(d, 3.2f), Polygon({{d.x - 2.8f, d.y - 1.5f}, {d.x, d.y - 8}, {d.x + 2.8f, d.y - 1.5f}})), look.accent);
    }
  }
  p.Eye({57, 54}, 6);
  p.Eye({44, 54}, 5.5f);
  p.Blush({63, 62}, 3);
  p.Blush({38, 62}, 3);
  p.Mouth({51, 63}, 7);
}

void DrawCone(CreaturePainter& p, int) {
  const CreatureLook& look = p.look();
  p.GroundShadow(50, 18);
  // Waffle cone.
  const Shape cone = Polygon({{32, 56}, {68, 56}, {52, 92}, {48, 92}});
  p.Part(cone, Colour::Bytes(232, 170, 96));
  for (int i = 0; i < 4; ++i) {
    // The waffle lines start above the cone and run past its sides, so they are clipped to it. The
    // next line mirrors each one about x = 50: 26 to 56 becomes 74 to 44.
    p.Detail(Intersect(Limb({26.0f + i * 10, 50}, 0.7f, {56.0f + i * 10, 96}, 0.7f), cone), Colour::Bytes(180, 110, 56));
    p.Detail(Intersect(Limb({74.0f - i * 10, 50}, 0.7f, {44.0f - i * 10, 96}, 0.7f), cone), Colour::Bytes(180, 110, 56));
  }
  // Scoop head with icy drips.
  const Colour ice = look.body;
  // The wide ellipse covers y = 49 to 63 and so hides the cone's top edge at 56, while the two
  // small circles hang below it as drips. The scoop must therefore be drawn after the cone.
  const Shape scoop = Union({Circle({50, 40}, 22), Ellipse({50, 56}, 24, 7), Circle({36, 60}, 4), Circle({58, 62}, 3.5f)});
  p.Part(scoop, ice);
  p.Shine({40, 30}, 6);
  // Icicle crest.
  p.Flat(Polygon({{44, 20}, {48, 8}, {52, 19}, {57, 12}, {58, 22}}), ice.Lighter(0.5f));
  p.Eye({57, 40}, 6.5f);
  p.Eye({44, 40}, 6);
  p.Blush({62, 48}, 3);
  p.Blush({38, 48}, 3);
  p.Mouth({51, 50}, 7);
}

// Three separate builds chosen by variant: 5 is the pot, 3 and 4 are flower faces, and 0 to 2
// share the round bulb. The first two return early, so code after them sees bulb variants and can
// use the number as a growth step.
void DrawPlant(CreaturePainter& p, int variant) {
  const CreatureLook& look = p.look();
  const Colour green = look.body;
  const Colour petal = variant == 4 ? Colour::Bytes(255, 214, 60) : look.trim;
  p.GroundShadow(50, 24);
  if (variant == 5) {
    // Flower pot: a terracotta pot with a shooter plant.
    Leaf(p, {46, 52}, 20, 3.6f, green.Darker(0.1f));
    Leaf(p, {54, 52}, 18, -0.5f, green);
    p.Part(Limb({50, 58}, 4, {52, 40}, 3.5f), green.Darker(0.1f));
    const Vec2 h{54, 32};
    // The head and its snout are one shape; the dark ellipse on the next line marks the opening at
    // the snout's end.
    p.Part(Union(Circle(h, 13), Limb(h, 7, {h.x + 17, h.y}, 6)), green);
    p.Flat(Ellipse({h.x + 18, h.y}, 3.5f, 5), green.Darker(0.45f));
    p.Shine({h.x - 5, h.y - 6}, 3);
    p.Eye({h.x + 2, h.y - 3}, 5, 1);
    p.Eye({h.x - 7, h.y - 3}, 4.2f, -1);
    // The pot comes last because the stem starts at y = 58, behind the rim that begins at 56.
    const Shape pot = Union(Polygon({{32, 62}, {68, 62}, {62, 92}, {38, 92}}), RoundRect({28, 56, 72, 66}, 3));
    p.Part(pot, Colour::Bytes(214, 110, 70));
    p.Detail(RoundRect({28, 56, 72, 60}, 2), Colour::Bytes(236, 140, 96));
    p.Detail(Ellipse({50, 78}, 6, 5), Colour::Bytes(180, 84, 56));
    return;
  }
  if (variant == 3 || variant == 4) {
    // A flower face on a stem.
    p.Part(Limb({50, 90}, 3.5f, {50, 54}, 3), green.Darker(0.15f));
    Leaf(p, {50, 78}, 22, 3.5f, green.Darker(0.05f));
    Leaf(p, {50, 72}, 20, -0.4f, green);
    p.Part(Ellipse({50, 90}, 12, 4), Ink::WoodDark.Lighter(0.2f));
    const Vec2 h{50, 40};
    // The two forms trade petal size against ring radius, 20 + 9 and 18 + 11, so both flowers
    // reach 29 units from the centre.
    Petals(p, h, variant == 4 ? 12 : 6, variant == 4 ? 20 : 18, variant == 4 ? 9 : 11, petal, 0.2f);
    const Colour face = variant == 4 ? Colour::Bytes(170, 104, 60) : Colour::Bytes(255, 236, 150);
    // Has to follow the petals: its radius of 15 covers their inner ends.
    p.Part(Circle(h, 15), face);
    if (variant == 4) {
      for (const Vec2& d : {Vec2{h.x - 8, h.y + 7}, Vec2{h.x + 9, h.y + 6}, Vec2{h.x, h.y - 10}}) p.Detail(Circle(d, 1.2f), face.Darker(0.3f));
    }
    p.Eye({h.x + 5, h.y - 1}, 5.5f);
    p.Eye({h.x - 6, h.y - 1}, 5.0f);
    p.Blush({h.x + 10, h.y + 6}, 2.8f);
    p.Blush({h.x - 10, h.y + 6}, 2.8f);
    p.Mouth({h.x, h.y + 7}, 6);
    return;
  }
  // Bud, Bloom and Blossom: a round bulb that opens more with each form.
  const float r = 18.0f + variant * 2.5f;
  const Vec2 c{50, 90 - r - 4};
  // Root feet.
  p.Part(Ellipse({40, 89}, 7, 4), green.Darker(0.3f));
  p.Part(Ellipse({60, 89}, 7, 4), green.Darker(0.25f));
  // Leaf arms (Bloom and Blossom raise them like fists).
  Leaf(p, {c.x - r + 4, c.y + 6}, 16, variant >= 1 ? 3.9f : 3.0f, green.Darker(0.1f));
  Leaf(p, {c.x + r - 4, c.y + 6}, 16, variant >= 1 ? -0.8f : 0.1f, green.Darker(0.05f));
  // The rings go on before the bulb, which hides their inner halves. Blossom gets a second, paler
  // ring with a different turn, so its petals do not line up with the outer ones.
  if (variant >= 1) Petals(p, {c.x, c.y - 2}, variant == 2 ? 10 : 7, r + 1, variant == 2 ? 10 : 9, petal, 0.3f);
  if (variant == 2) Petals(p, {c.x, c.y - 2}, 7, r - 2, 8, petal.Lighter(0.25f), 0.0f);
  p.Part(Circle(c, r), green);
  p.Shine({c.x - r * 0.4f, c.y - r * 0.45f}, r * 0.22f);
  if (variant == 0) {
    // A closed bud on top.
    p.Part(Union(Ellipse({c.x, c.y - r - 5}, 6, 8), Limb({c.x, c.y - r - 2}, 5, {c.x, c.y - r - 15}, 0.8f)), petal);
    // Two small leaves fork left and right over the base of the bud.
    Leaf(p, {c.x, c.y - r}, 9, -2.4f, green.Lighter(0.1f));
    Leaf(p, {c.x, c.y - r}, 9, -0.7f, green.Lighter(0.1f));
  }
  const bool fierce = variant >= 1;  // these fight with their fists
  p.Eye({c.x + 6, c.y}, 6, fierce ? 1 : 0);
  p.Eye({c.x - 6, c.y}, 5.5f, fierce ? -1 : 0);
  p.Blush({c.x + 11, c.y + 8}, 3);
  p.Blush({c.x - 11, c.y + 8}, 3);
  p.Mouth({c.x, c.y + 10}, 7);
}

void DrawTreant(CreaturePainter& p, int) {
  const CreatureLook& look = p.look();
  const Colour bark = Ink::Wood;
  p.GroundShadow(50, 40);
  // Roots.
  for (int i = 0; i < 4; ++i) {
    const float x = 30.0f + i * 13;
    // The feet land at x = 26, 39, 64 and 77: the left pair spreads left, and the extra 12 swings
    // the right pair outwards. The trunk is drawn later and covers the upper ends.
    p.Part(Limb({x + 3, 78}, 5, {x - 4 + (i > 1 ? 12 : 0), 91}, 2.5f), bark.Darker(0.15f));
  }
  // Branch arms.
  p.Part(Union(Limb({32, 58}, 5, {14, 50}, 3), Limb({14, 50}, 3, {8, 38}, 1.5f)), bark.Darker(0.1f));
  p.Part(Union(Limb({68, 58}, 5, {86, 54}, 3), Limb({86, 54}, 3, {94, 44}, 1.5f)), bark);
  // Trunk.
  const Shape trunk = RoundRect({30, 38, 70, 86}, 12);
  p.Part(trunk, bark);
  // Grain lines lean 2 units to the right and are clipped so that they stay on the trunk.
  for (float x : {36.0f, 48.0f, 62.0f}) p.Detail(Intersect(Limb({x, 44}, 0.8f, {x + 2, 84}, 0.8f), trunk), bark.Darker(0.35f));
  p.canvas().Texture(trunk, 3, 0.15f, p.look().seed);
  // Canopy.
  const Colour leaves = look.body;
  // Its lowest points reach y = 44 while the trunk begins at 38, so the leaves overlap the trunk's
  // top once drawn over it.
  const Shape canopy = Union({Circle({50, 24}, 20), Circle({30, 30}, 14), Circle({70, 30}, 14), Circle({38, 14}, 12), Circle({62, 14}, 12)});
  p.Part(canopy, leaves);
  // The offset keeps the canopy from sharing the trunk's texture seed.
  p.canvas().Texture(canopy, 4, 0.2f, p.look().seed + 7);
  for (const Vec2& fruit : {Vec2{36, 26}, Vec2{60, 20}, Vec2{68, 34}}) p.Flat(Circle(fruit, 3), look.trim);
  // Face in the bark.
  p.Detail(Ellipse({50, 62}, 14, 12), bark.Darker(0.25f).WithAlpha(0.5f));
  // Unlike most faces here, the eyes are equal in size and the same distance from x = 50, so the
  // treant looks straight ahead.
  p.Eye({57, 56}, 5.5f, 1);
  p.Eye({43, 56}, 5.5f, -1);
  p.Mouth({50, 70}, 10, true, 2);
}
