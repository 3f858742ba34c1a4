// Creatures with heads, legs and wings: dragons, beasts, bats, snakes, imps
// and the angel.
#include "services/art/CreatureParts.h"
#include "services/art/Palette.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A bat-like wing fanning up and back from the shoulder (mirrored with
// `flip`): a leading edge up to the tip, then a scalloped trailing edge
// between the finger ends back down to the shoulder.
struct WingPoints {
  // The joints used by both the membrane and the bones, so that the bones end exactly on the
  // membrane's corners.
  Vec2 shoulder, elbow, tip, finger1, finger2;
};

// Joints are fractions of span and lift measured from the shoulder; y grows downwards, so lift is
// subtracted. Without flip the wing reaches left: shoulder (40, 58), span 38 and lift 34.2 put the
// tip at about (2, 26.5).
WingPoints WingAt(Vec2 shoulder, float span, float lift, bool flip) {
  const float s = flip ? -1.0f : 1.0f;
  auto at = [&](float fx, float fy) { return Vec2{shoulder.x - s * span * fx, shoulder.y - lift * fy}; };
  return {shoulder, at(0.32f, 0.78f), at(1.0f, 0.92f), at(0.82f, 0.32f), at(0.52f, 0.1f)};
}

Shape BatWing(Vec2 shoulder, float span, float lift, bool flip) {
  const float s = flip ? -1.0f : 1.0f;
  auto at = [&](float fx, float fy) { return Vec2{shoulder.x - s * span * fx, shoulder.y - lift * fy}; };
  const WingPoints w = WingAt(shoulder, span, lift, flip);
  const Vec2 centre = at(0.55f, 0.55f);
  // Makes the scallop between two finger ends by pulling their midpoint 30% of the way towards the
  // wing's middle. With the shoulder at the origin and span and lift 100, tip (-100, -92) and
  // finger1 (-82, -32) have the midpoint (-91, -62), which moves to about (-80, -60).
  auto bite = [&](Vec2 a, Vec2 b) {
    const Vec2 m = (a + b) * 0.5f;
    return m + (centre - m) * 0.3f;
  };
  // The negative fraction puts this point below the shoulder, which gives the wing some depth
  // where it meets the body.
  const Vec2 back = at(0.1f, -0.22f);
  // The points run around the edge in order: shoulder, leading edge, tip, then finger by finger
  // back. Changing the order would make the outline cross itself.
  return Polygon({at(-0.06f, 0.0f), w.elbow, at(0.66f, 1.02f), w.tip, bite(w.tip, w.finger1), w.finger1, bite(w.finger1, w.finger2),
                  w.finger2, bite(w.finger2, back), back});
}

void WingWithBones(CreaturePainter& p, Vec2 shoulder, float span, float lift, bool flip, Colour membrane) {
  // The membrane is painted first and the finger bones over it. The arm comes last and covers the
  // ends of the bones at the elbow.
  p.Part(BatWing(shoulder, span, lift, flip), membrane);
  const WingPoints w = WingAt(shoulder, span, lift, flip);
  const Colour bone = membrane.Darker(0.35f);
  p.canvas().Fill(Limb(w.elbow, 1.0f, w.finger1, 0.5f), bone);
  p.canvas().Fill(Limb(w.elbow, 1.0f, w.finger2, 0.5f), bone);
  p.Flat(Union(Limb(w.shoulder, 1.8f, w.elbow, 1.5f), Limb(w.elbow, 1.5f, w.tip, 0.8f)), membrane.Darker(0.15f));
}

// A flame tongue: teardrop pointing up with a wavy tip.
Shape FlameTuft(Vec2 base, float r, float height, float lean) {
  // A circle with three tapering limbs: the middle one has the full height, the side ones 60% and
  // 55% of it. Lean moves the tips sideways, so base (12, 58), height 11 and lean -3 put the main
  // tip at (9, 47).
  return Union({Circle(base, r), Limb(base, r * 0.92f, {base.x + lean, base.y - height}, 0.4f),
                Limb({base.x - r * 0.5f, base.y}, r * 0.55f, {base.x - r * 0.9f + lean * 0.4f, base.y - height * 0.6f}, 0.3f),
                Limb({base.x + r * 0.5f, base.y}, r * 0.55f, {base.x + r * 1.0f + lean * 0.6f, base.y - height * 0.55f}, 0.3f)});
}

// Fire gets a flame with a paler core, Ice a pointed crystal, and other elements a barb in the
// accent colour. DrawDragon passes only Fire or Ice.
void TailTip(CreaturePainter& p, Vec2 tip, enumElement element) {
  if (element == enumElement::Fire) {
    p.Part(FlameTuft(tip, 3.6f, 11, -3), Colour::Bytes(255, 196, 64));
    p.Detail(FlameTuft({tip.x, tip.y + 0.5f}, 2.0f, 6, -2), Colour::Bytes(255, 246, 170));
  } else if (element == enumElement::Ice) {
    p.Part(Polygon({{tip.x - 4, tip.y}, {tip.x, tip.y - 9}, {tip.x + 4, tip.y}, {tip.x, tip.y + 4}}), Colour::Bytes(214, 248, 255));
  } else {
    p.Part(Polygon({{tip.x - 5, tip.y + 1}, {tip.x - 1, tip.y - 6}, {tip.x + 4, tip.y + 2}, {tip.x, tip.y + 4}}),
           p.look().accent);
  }
}

}  // namespace

void DrawDragon(CreaturePainter& p, int variant) {
  const CreatureLook& look = p.look();
  const bool boss = look.boss;
  // The grown form burns a deeper red.
  const Colour body = variant >= 2 && !boss ? Colour::Mix(look.body, Colour::Bytes(214, 52, 60), 0.45f) : look.body;
  const Colour wing = Colour::Mix(look.trim, body, 0.3f);
  // The element is read from the colour, not from the look: more blue than red means Ice. The test
  // uses the mixed body colour, so the grown form's red tint counts in it.
  const enumElement element = body.b > body.r ? enumElement::Ice : enumElement::Fire;

  // Parts are painted from back to front, and later ones cover the roots of earlier ones. Moving a
  // call changes what is hidden.
  p.GroundShadow(48, 30);
  // Tail curling up behind.
  p.Part(Union(Limb({36, 76}, 8, {20, 72}, 4.5f), Limb({20, 72}, 4.5f, {12, 60}, 2.4f)), body);
  TailTip(p, {12, 58}, element);
  // Far wing behind the body.
  if (variant >= 1) {
    const float span = variant >= 2 ? 38 : 32;
    // The far wing is narrower, taller and darker than the near one. With span 38 it is 28.5 wide
    // with a lift of 43.7, against 38 and 34.2, so it shows above the near wing.
    WingWithBones(p, {50, 52}, span * 0.75f, span * 1.15f, false, wing.Darker(0.2f));
    WingWithBones(p, {40, 58}, span, span * 0.9f, false, wing);
  } else {
    WingWithBones(p, {40, 58}, 14, 12, false, wing);
  }
  // Far legs.
  p.Part(Ellipse({34, 87}, 8, 6), body.Darker(0.15f));
  // Body and belly.
  const Shape torso = Ellipse({47, 68}, 22, 20);
  p.Part(torso, body);
  // Clipped to the torso because the ellipse would otherwise spill slightly over its lower right
  // edge.
  const Shape belly = Intersect(Ellipse({55, 72}, 12, 14), torso);
  p.Detail(belly, Paint::Linear({55, 58}, look.belly.Lighter(0.2f), {55, 86}, look.belly));
  for (float y : {66.0f, 72.0f, 78.0f}) {
    // Each ring has its centre 16 above y and a radius of 16, so its lowest point is at y. Within
    // the belly only that lower arc remains, as a curved scale line.
    p.Detail(Intersect(Ring({55, y - 16}, 16, 1.1f), belly), look.belly.Darker(0.25f));
  }
  if (variant >= 2) {
    // Back spikes.
    for (int i = 0; i < 4; ++i) {
      // Angles run from -2.4 to -1.44 radians, which is the upper left of the torso because y
      // grows downwards. Roots lie one unit inside the torso's edge and tips 7 outside, so no gap
      // shows.
      const float a = -2.4f + i * 0.32f;
      const Vec2 base{47 + std::cos(a) * 21, 68 + std::sin(a) * 19};
      const Vec2 out{47 + std::cos(a) * 29, 68 + std::sin(a) * 27};
      p.Flat(Limb(base, 3.2f, out, 0.6f), look.accent.Lighter(0.2f));
    }
  }
  // Near legs and arm.
  p.Part(Ellipse({58, 88}, 9, 6), body);
  p.Flat(Circle({64, 89}, 1.4f), Ink::White);
  p.Part(Limb({60, 68}, 4.5f, {68, 76}, 3.5f), body);
  // Head with snout, as one outlined blob.
  const float hx = boss ? 64 : 62, hy = boss ? 38 : 40;
  const Shape head = SmoothUnion(Circle({hx, hy}, 18), Ellipse({hx + 15, hy + 7}, 11, 8.5f), 5);
  // Horns.
  const int horns = variant >= 2 ? 2 : 1;
  // The second horn stands 9 units further back and its tip is 3 lower. The horns come before the
  // head, which then covers their roots.
  for (int i = 0; i < horns; ++i) {
    const float dx = i * -9.0f;
    p.Flat(Limb({hx - 4 + dx, hy - 14}, 4, {hx - 9 + dx, hy - 27 + i * 3}, 1.0f), Ink::Cream.Darker(0.1f));
  }
  p.Flat(Limb({hx + 5, hy - 15}, 3.6f, {hx + 6, hy - 26}, 0.9f), Ink::Cream.Darker(0.1f));
  p.Part(head, body);
  p.Shine({hx - 7, hy - 9}, 4);
  p.Detail(Ellipse({hx + 22, hy + 4}, 1.4f, 1.1f), look.line);
  p.Eye({hx + 6, hy - 3}, boss ? 6.5f : 7.5f, boss ? 1 : 0);
  p.Eye({hx - 6, hy - 4}, boss ? 5.0f : 6.0f, boss ? -1 : 0);
  p.Blush({hx + 12, hy + 8}, 3.5f);
  p.Mouth({hx + 18, hy + 13}, 9, boss, boss ? 2 : 1);
}

// Variant 0 is the hare, 1 the boar and 2 the bull. They share the legs and trunk; the hare then
// paints its own head and returns early, so the code after that serves only the other two. Only
// the hare takes its mane colour from the look.
void DrawBeast(CreaturePainter& p, int variant) {
  const CreatureLook& look = p.look();
  const Colour body = variant == 0 ? Colour::Bytes(246, 250, 255) : variant == 1 ? Colour::Bytes(196, 112, 78) : Colour::Bytes(170, 92, 70);
  const Colour mane = variant == 0 ? look.body : Colour::Bytes(255, 150, 60);
  p.GroundShadow(50, 32);
  // Tail.
  if (variant == 0) {
    p.Part(Polygon({{28, 66}, {10, 52}, {18, 50}, {8, 38}, {24, 46}, {32, 58}}), mane);
  } else {
    p.Part(Limb({28, 66}, 3, {16, 58}, 1.5f), body.Darker(0.1f));
    p.Part(FlameTuft({15, 58}, 3, 9, -3), mane);
  }
  // Far legs.
  p.Part(Limb({36, 74}, 5, {34, 88}, 4.5f), body.Darker(0.2f));
  p.Part(Limb({62, 74}, 5, {62, 88}, 4.5f), body.Darker(0.2f));
  // Body.
  const float bodyW = variant == 2 ? 26.0f : 24.0f;
  p.Part(Ellipse({48, 68}, bodyW, 15), body);
  // The second ellipse must stay the same as the trunk above, bodyW included, or the belly patch
  // would leave the body or stop short of its edge.
  p.Detail(Intersect(Ellipse({50, 76}, 16, 6), Ellipse({48, 68}, bodyW, 15)), look.belly.WithAlpha(0.6f));
  // Mane / flames along the back.
  if (variant >= 1) {
    for (int i = 0; i < 4; ++i) {
      // Four tufts from rump to neck, at x 30, 38, 46 and 54. Their heights fall from 12 to 9
      // while the gold share rises from 0 to 0.75.
      p.Part(FlameTuft({30.0f + i * 8, 56.0f - i * 0.6f}, 4.0f, 12.0f - i, -4), Colour::Mix(mane, Ink::Gold, 0.25f * i));
    }
  }
  // Near legs with hooves or paws.
  p.Part(Limb({40, 76}, 5.5f, {40, 89}, 5), body);
  p.Part(Limb({60, 76}, 5.5f, {62, 89}, 5), body);
  if (variant >= 1) {
    // The hooves cover the rounded leg ends: a foot at x 40 with radius 5 spans 35 to 45, exactly
    // the width of this rectangle. If a leg moves, its hoof must move too.
    p.Flat(RoundRect({35, 86, 45, 91}, 2), Colour::Bytes(80, 56, 60));
    p.Flat(RoundRect({57, 86, 67, 91}, 2), Colour::Bytes(80, 56, 60));
  }
  // Head.
  const Vec2 h{70, 48};
  if (variant == 0) {
    // Snow hare: long ears with lightning-blue insides.
    p.Part(Rotated(Ellipse({62, 24}, 5, 14), {62, 36}, -0.35f), body);
    // The inner ear turns around the same pivot by the same angle as the ear, which keeps it
    // centred. The pivot is near the ear's lower end, so a new angle tilts the ear and leaves its
    // root on the head.
    p.Detail(Rotated(Ellipse({62, 25}, 2.4f, 10), {62, 36}, -0.35f), look.body);
    p.Part(Rotated(Ellipse({72, 22}, 5, 15), {72, 35}, 0.2f), body);
    p.Detail(Rotated(Ellipse({72, 23}, 2.4f, 11), {72, 35}, 0.2f), look.body);
    p.Part(Circle(h, 16), body);
    p.Eye({h.x + 6, h.y - 2}, 6.5f);
    p.Eye({h.x - 5, h.y - 3}, 5.2f);
    p.Detail(Ellipse({h.x + 14, h.y + 5}, 2, 1.5f), Colour::Bytes(255, 130, 160));
    p.Blush({h.x + 9, h.y + 8}, 3.2f);
    p.Mouth({h.x + 10, h.y + 11}, 6);
    // A lightning streak on the cheek.
    p.Detail(Polygon({{h.x - 12, h.y + 2}, {h.x - 6, h.y + 1}, {h.x - 9, h.y + 5}, {h.x - 3, h.y + 5},
                      {h.x - 12, h.y + 12}, {h.x - 9, h.y + 7}, {h.x - 14, h.y + 7}}),
             look.body.Darker(0.1f));
    return;
  }
  const float r = variant == 2 ? 17.0f : 15.0f;
  // Ears.
  p.Part(Polygon({{h.x - 10, h.y - 10}, {h.x - 14, h.y - 22}, {h.x - 3, h.y - 14}}), body.Darker(0.05f));
  if (variant == 2) {
    // Bull horns.
    p.Flat(Union(Limb({h.x - 8, h.y - 12}, 4, {h.x - 20, h.y - 22}, 2.5f), Limb({h.x - 20, h.y - 22}, 2.5f, {h.x - 16, h.y - 34}, 0.8f)),
           Ink::Cream);
    // Both halves of a horn share the joint point and its radius of 2.5, so the bend is smooth.
    // The lower ends lie about 14 units from the head's centre, inside its radius of 17, and are
    // covered when the head is painted.
    p.Flat(Union(Limb({h.x + 6, h.y - 13}, 4, {h.x + 16, h.y - 24}, 2.5f), Limb({h.x + 16, h.y - 24}, 2.5f, {h.x + 12, h.y - 36}, 0.8f)),
           Ink::Cream);
  }
  p.Part(SmoothUnion(Circle(h, r), Ellipse({h.x + 12, h.y + 6}, 9, 7.5f), 4), body);
  // Snout.
  p.Part(Ellipse({h.x + 15, h.y + 7}, 6.5f, 5.2f), Colour::Bytes(255, 170, 160));
  p.Detail(Ellipse({h.x + 13, h.y + 7}, 1.3f, 1.8f), look.line);
  p.Detail(Ellipse({h.x + 18, h.y + 7}, 1.3f, 1.8f), look.line);
  // Tusks for the boar, a nose ring for the bull.
  if (variant == 1) {
    p.Flat(Union(Limb({h.x + 10, h.y + 13}, 1.8f, {h.x + 12, h.y + 6}, 0.6f), Circle({h.x + 10, h.y + 13}, 1.8f)), Ink::Cream);
  } else {
    // The ring's centre is almost on the snout's lower rim (12 against 12.2 below the head's
    // centre), so about half of it hangs free.
    p.canvas().Stroke(Circle({h.x + 15.5f, h.y + 12}, 3), 1.6f, Ink::Gold);
  }
  p.Eye({h.x + 4, h.y - 4}, 6, look.boss || variant == 2 ? 1 : 0);
  p.Eye({h.x - 7, h.y - 5}, 4.8f, variant == 2 ? -1 : 0);
  p.Blush({h.x + 3, h.y + 7}, 3);
}

void DrawBat(CreaturePainter& p, int variant) {
  const CreatureLook& look = p.look();
  const Colour body = look.body;
  const Colour wing = variant == 1 ? Colour::Mix(body, look.accent, 0.45f) : body.Darker(0.2f);
  p.GroundShadow(50, 18, 20);
  const Vec2 c{50, 54};
  // With span 44 the wing tips reach x = 50 - 6 - 44 = 0 and 50 + 6 + 44 = 100, the full width of
  // the design box. A larger span would run out of the picture.
  const float span = variant == 1 ? 44 : 36;
  p.Part(BatWing({c.x - 6, c.y - 4}, span, variant == 1 ? 22 : 16, false), wing.Darker(0.1f));
  p.Part(BatWing({c.x + 6, c.y - 4}, span, variant == 1 ? 22 : 16, true), wing);
  // Ears.
  p.Part(Polygon({{c.x - 14, c.y - 12}, {c.x - 16, c.y - 32}, {c.x - 3, c.y - 17}}), body);
  p.Part(Polygon({{c.x + 14, c.y - 12}, {c.x + 17, c.y - 32}, {c.x + 3, c.y - 17}}), body);
  p.Detail(Polygon({{c.x + 12, c.y - 15}, {c.x + 15, c.y - 27}, {c.x + 6, c.y - 17}}), look.accent.WithAlpha(0.7f));
  // Feet.
  p.Flat(Ellipse({c.x - 6, c.y + 19}, 3.5f, 2.5f), body.Darker(0.3f));
  p.Flat(Ellipse({c.x + 6, c.y + 19}, 3.5f, 2.5f), body.Darker(0.3f));
  // Painted after the ears and feet: the ears' lower corners lie inside this circle of radius 19,
  // and the feet are centred on its lowest point, so their upper halves disappear.
  p.Part(Circle(c, 19), body);
  p.Detail(Intersect(Ellipse({c.x + 2, c.y + 9}, 12, 9), Circle(c, 19)), look.belly.WithAlpha(0.5f));
  p.Shine({c.x - 8, c.y - 9}, 4);
  if (variant == 1) {
    // A crescent on the forehead.
    p.Detail(Subtract(Circle({c.x, c.y - 11}, 4), Circle({c.x + 2, c.y - 12.5f}, 3.6f)), look.accent.Lighter(0.4f));
  }
  p.Eye({c.x + 7, c.y - 2}, 6.5f, 1);
  p.Eye({c.x - 6, c.y - 2}, 5.8f, -1);
  p.Blush({c.x + 10, c.y + 7}, 3);
  p.Mouth({c.x + 2, c.y + 10}, 8, false, 2);
}

void DrawSnake(CreaturePainter& p, int variant) {
  const CreatureLook& look = p.look();
  const Colour body = look.body;
  const Colour belly = Colour::Mix(look.accent, Ink::Cream, variant == 1 ? 0.35f : 0.6f);
  p.GroundShadow(48, 30);
  // Coiled body: three overlapping loops from the tail up to the neck.
  p.Part(Limb({16, 86}, 2, {30, 84}, 7), body.Darker(0.1f));
  p.Part(Ellipse({44, 80}, 20, 10), body);
  p.Detail(Intersect(Ellipse({46, 86}, 16, 4), Ellipse({44, 80}, 20, 10)), belly);
  // Bands.
  for (float x : {32.0f, 44.0f, 56.0f}) {
    // Bands are clipped to the coil's ellipse, which is repeated here and must change together
    // with the coil.
    p.Detail(Intersect(Ellipse({x, 76}, 2.5f, 6), Ellipse({44, 80}, 20, 10)), look.accent.WithAlpha(0.75f));
  }
  struct Head {
    Vec2 at;
    float r;
    bool tongue;
  };
  // Heads are painted in list order, so a later one covers an earlier one where they overlap. In
  // the three-headed form only the last, rightmost head has a tongue.
  const std::vector<Head> heads = variant == 1
      ? std::vector<Head>{{{34, 44}, 9.5f, false}, {{54, 28}, 11, false}, {{71, 42}, 11.5f, true}}
      : std::vector<Head>{{{62, 40}, 14, true}};
  for (const Head& head : heads) {
    const Vec2 h = head.at;
    const float r = head.r;
    // Keeps the neck's foot on the coil, which at y = 74 reaches from x 28 to 60. The heads at 34,
    // 54 and 71 give 28, 48 and 65, which become 32, 48 and 58.
    const Vec2 neck{std::clamp(h.x - 6, 32.0f, 58.0f), 74};
    // The neck ends inside the head circle, so the head painted next hides the joint. Measures
    // follow r, which lets one set of numbers serve all head sizes.
    p.Part(Limb(neck, r * 0.5f, {h.x - 1, h.y + r * 0.4f}, r * 0.42f), body);
    p.Detail(Limb({neck.x + r * 0.25f, neck.y}, r * 0.2f, {h.x + r * 0.15f, h.y + r * 0.7f}, r * 0.18f), belly.WithAlpha(0.8f));
    p.Part(SmoothUnion(Circle(h, r), Ellipse({h.x + r * 0.8f, h.y + r * 0.35f}, r * 0.7f, r * 0.5f), 3), body);
    p.Shine({h.x - r * 0.35f, h.y - r * 0.45f}, r * 0.22f);
    p.Eye({h.x + r * 0.3f, h.y - r * 0.25f}, r * 0.42f, variant == 1 ? 1 : 0);
    p.Detail(Ellipse({h.x + r * 1.3f, h.y + r * 0.15f}, 0.9f, 0.7f), look.line);
    // The tongue starts at 1.3 r, on the muzzle, which ends at 1.5 r. Its tips are at 2.2 r, so
    // the single head of radius 14 at x 62 reaches about x 93.
    if (head.tongue) {
      // Forked tongue.
      p.Flat(Polygon({{h.x + r * 1.3f, h.y + r * 0.55f}, {h.x + r * 1.95f, h.y + r * 0.6f}, {h.x + r * 2.2f, h.y + r * 0.4f},
                      {h.x + r * 2.05f, h.y + r * 0.7f}, {h.x + r * 2.2f, h.y + r * 0.95f}, {h.x + r * 1.95f, h.y + r * 0.8f},
                      {h.x + r * 1.3f, h.y + r * 0.75f}}),
             Colour::Bytes(255, 90, 120));
    }
    p.Blush({h.x + r * 0.55f, h.y + r * 0.4f}, r * 0.22f);
  }
}

void DrawImp(CreaturePainter& p, int variant) {
  const CreatureLook& look = p.look();
  const Colour body = variant == 1 ? Colour::Mix(look.body, Colour::Bytes(120, 40, 80), 0.45f) : look.body;
  const Colour wing = variant == 1 ? look.accent : body.Darker(0.25f);
  p.GroundShadow(50, 22);
  // Pointed tail.
  p.Part(Union(Limb({36, 80}, 3, {18, 74}, 1.8f), Limb({18, 74}, 1.8f, {14, 62}, 1.2f)), body.Darker(0.15f));
  p.Flat(Polygon({{9, 62}, {14, 54}, {19, 62}, {14, 65}}), body.Darker(0.3f));
  // Wings.
  p.Part(BatWing({42, 56}, variant == 1 ? 34 : 26, variant == 1 ? 26 : 20, false), wing.Darker(0.15f));
  // Legs.
  p.Part(Limb({42, 78}, 5, {40, 89}, 5), body.Darker(0.1f));
  p.Part(Limb({56, 78}, 5, {58, 89}, 5), body);
  // Round body and head as one.
  const Vec2 c{50, 60};
  // Joined before painting, so one outline runs around both and no line separates head from body.
  p.Part(Union(Ellipse({c.x, c.y + 12}, 15, 13), Circle({c.x + 2, c.y - 6}, 19)), body);
  p.Detail(Intersect(Ellipse({c.x + 2, c.y + 16}, 10, 7), Ellipse({c.x, c.y + 12}, 15, 13)), look.belly.WithAlpha(0.7f));
  // Horns.
  p.Flat(Union(Limb({c.x - 8, c.y - 21}, 3.5f, {c.x - 14, c.y - 31}, 2.2f), Limb({c.x - 14, c.y - 31}, 2.2f, {c.x - 10, c.y - 39}, 0.6f)),
         Ink::Cream.Darker(0.05f));
  p.Flat(Union(Limb({c.x + 12, c.y - 21}, 3.5f, {c.x + 18, c.y - 31}, 2.2f), Limb({c.x + 18, c.y - 31}, 2.2f, {c.x + 15, c.y - 39}, 0.6f)),
         Ink::Cream.Darker(0.05f));
  // This variant gets one more, shorter horn at the side of the head.
  if (variant == 1) {
    p.Flat(Limb({c.x - 14, c.y - 14}, 2.6f, {c.x - 22, c.y - 20}, 0.6f), Ink::Cream.Darker(0.05f));
  }
  // Flame crest.
  p.Part(FlameTuft({c.x + 2, c.y - 24}, 4.5f, 12, 2), Colour::Bytes(255, 196, 64));
  p.Shine({c.x - 7, c.y - 14}, 4.5f);
  p.Eye({c.x + 9, c.y - 6}, 6.5f, 1);
  p.Eye({c.x - 3, c.y - 6}, 5.8f, -1);
  p.Blush({c.x + 13, c.y + 3}, 3);
  p.Mouth({c.x + 5, c.y + 6}, 9, false, 2);
  // Little arms holding a trident-like fork.
  p.Flat(Limb({c.x + 24, c.y - 14}, 1.4f, {c.x + 24, c.y + 28}, 1.4f), Ink::WoodDark);
  // A three-pronged head whose middle tip stands 4 units above the outer two.
  p.Flat(Polygon({{c.x + 18, c.y - 14}, {c.x + 18, c.y - 22}, {c.x + 20, c.y - 16}, {c.x + 24, c.y - 26}, {c.x + 28, c.y - 16},
                  {c.x + 30, c.y - 22}, {c.x + 30, c.y - 14}}),
         Ink::Stone.Lighter(0.2f));
  // The hand comes after the shaft so that it closes over it: it spans x 68 to 76, the shaft 72.6
  // to 75.4.
  p.Part(Circle({c.x + 22, c.y + 6}, 4), body);
}

// The variant number is ignored, as there is only one form.
void DrawAngel(CreaturePainter& p, int) {
  const CreatureLook& look = p.look();
  const Colour gold = look.accent;
  p.GroundShadow(50, 16, 18);
  const Vec2 c{50, 56};
  // Feathered wings: rows of overlapping ovals.
  for (int side = 0; side < 2; ++side) {
    const float s = side == 0 ? -1.0f : 1.0f;
    // Counts down so that the outermost, smallest feather is painted first and the inner ones
    // overlap it. The sign s mirrors both position and tilt, and the left wing is slightly darker.
    for (int i = 2; i >= 0; --i) {
      const Vec2 at{c.x + s * (16 + i * 7.0f), c.y - 2 + i * 3.0f};
      p.Part(Rotated(Ellipse(at, 8 - i, 13 - i * 2.0f), at, s * (0.6f + i * 0.25f)), Ink::White.Darker(side == 0 ? 0.08f : 0.0f));
    }
  }
  // Robe body.
  p.Part(Union(Polygon({{c.x - 14, c.y + 30}, {c.x - 8, c.y + 4}, {c.x + 8, c.y + 4}, {c.x + 14, c.y + 30}}),
               Ellipse({c.x, c.y + 30}, 14, 4)),
         Ink::White);
  p.Detail(RoundRect({c.x - 9, c.y + 12, c.x + 9, c.y + 15}, 1.5f), gold);
  // Head.
  p.Part(Circle({c.x, c.y - 8}, 17), Colour::Bytes(255, 226, 200));
  // Golden curls on top.
  for (int i = 0; i < 5; ++i) {
    // The distance from the middle curl bends the row into an arc: the curls lie 18, 20, 22, 20
    // and 18 units above c.
    p.Part(Circle({c.x - 12 + i * 6.0f, c.y - 22 + std::abs(i - 2) * 2.0f}, 5.5f), look.body);
  }
  // Halo.
  p.canvas().Soft(Ellipse({c.x, c.y - 36}, 14, 4.5f), 4, gold.WithAlpha(0.6f));
  // Cutting the smaller ellipse out leaves a flat ring. Its lower edge is 31.8 above c and the
  // highest curl ends at 27.5, so the halo floats clear of the hair.
  p.canvas().FillOutlined(Subtract(Ellipse({c.x, c.y - 36}, 13, 4.2f), Ellipse({c.x, c.y - 36}, 9, 2.2f)), gold.Lighter(0.2f),
                          gold.Darker(0.5f), 1.4f);
  p.Eye({c.x + 6, c.y - 6}, 5.5f);
  p.Eye({c.x - 5, c.y - 6}, 5.5f);
  p.Blush({c.x + 11, c.y + 1}, 3);
  p.Blush({c.x - 10, c.y + 1}, 3);
  p.Mouth({c.x + 1, c.y + 3}, 6);
  // A little hand.
  p.Flat(Circle({c.x + 14, c.y + 12}, 3.5f), Colour::Bytes(255, 226, 200));
}
