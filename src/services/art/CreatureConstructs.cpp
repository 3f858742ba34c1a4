// Built creatures: golems of rock, magma, ice and iron; robots; the
// practice dummy.
#include "services/art/CreatureParts.h"
#include "services/art/Palette.h"

#include <cmath>

namespace {

// Glowing screen eyes for robots; the excited frame shows happy arcs.
void LedEyes(CreaturePainter& p, Vec2 left, Vec2 right, float r, Colour led) {
  // Each eye is laid out from its own centre and scaled by r, so one routine serves both robots
  // with a screen face. The soft glow goes down first so that the crisp shape stays sharp on top
  // of it.
  for (const Vec2& e : {left, right}) {
    p.canvas().Soft(Circle(e, r), r * 1.2f, led.WithAlpha(0.6f));
    if (p.look().excited) {
      // The arc is a ring centred half a radius low and cut by a horizontal line at 0.4 r below
      // the eye centre. The two line points run right to left, which keeps the upper part;
      // swapping them would keep the lower part and turn the smile upside down.
      p.Detail(Intersect(Ring({e.x, e.y + r * 0.5f}, r, r * 0.55f), HalfPlane({e.x + 10, e.y + r * 0.4f}, {e.x - 10, e.y + r * 0.4f})),
               led.Lighter(0.5f));
    } else {
      p.Detail(RoundRect({e.x - r * 0.6f, e.y - r, e.x + r * 0.6f, e.y + r}, r * 0.5f), led.Lighter(0.5f));
    }
  }
}

// Paints a dark panel and a faint gloss triangle clipped to the same rounded outline, so the gloss
// cannot poke past the corners. For the box 59, 21, 83, 39 the triangle runs (59, 21), (71, 21),
// (59, 35.4). Call it before LedEyes, because the panel is opaque and would cover the eyes.
void Screen(CreaturePainter& p, Box box) {
  p.Flat(RoundRect(box, 5), Colour::Bytes(34, 40, 64));
  p.Detail(Intersect(RoundRect(box, 5), Polygon({{box.x0, box.y0}, {box.x0 + (box.x1 - box.x0) * 0.5f, box.y0},
                                                  {box.x0, box.y0 + (box.y1 - box.y0) * 0.8f}})),
           Ink::White.WithAlpha(0.12f));
}

// The gradient centre sits 0.4 up and left of the rivet, so every rivet appears lit from the same
// side.
void Rivets(CreaturePainter& p, std::initializer_list<Vec2> at) {
  for (const Vec2& r : at) p.Detail(Circle(r, 1.3f), Paint::Radial({r.x - 0.4f, r.y - 0.4f}, 1.5f, Ink::White, Ink::StoneDark));
}

// Tyre, hub and axle are concentric discs painted from largest to smallest; with r = 8 the radii
// are 8, 3.6 and 1.44.
void Wheel(CreaturePainter& p, Vec2 c, float r) {
  p.Part(Circle(c, r), Colour::Bytes(70, 72, 90));
  p.Detail(Circle(c, r * 0.45f), Ink::Stone);
  p.Detail(Circle(c, r * 0.18f), Ink::StoneDark);
}

}  // namespace

// Paints strictly back to front: far limbs, torso, surface extras, head, near arm. Variants 0, 1
// and 3 replace the rock colour, while 2 and unlisted values keep look.body. Moving a block
// changes what overlaps what.
void DrawGolem(CreaturePainter& p, int variant) {
  const CreatureLook& look = p.look();
  Colour rock = look.body;
  if (variant == 0) rock = Colour::Bytes(176, 146, 110);
  if (variant == 1) rock = Colour::Bytes(96, 72, 76);
  if (variant == 3) rock = Colour::Bytes(150, 160, 178);
  const Colour glow = variant == 1 ? Colour::Bytes(255, 150, 50) : look.trim;
  p.GroundShadow(50, 38);
  // Legs.
  p.Part(RoundRect({32, 76, 46, 91}, 4), rock.Darker(0.2f));
  p.Part(RoundRect({54, 76, 68, 91}, 4), rock.Darker(0.1f));
  // Far arm.
  p.Part(Limb({30, 50}, 7, {20, 70}, 6), rock.Darker(0.2f));
  // The far shoulder at x 30 lies inside the torso, whose left edge is at 24, so the torso painted
  // next hides the joint. The leg tops are hidden the same way, since they start at y 76 and the
  // torso ends at 82.
  p.Part(Circle({18, 74}, 10), rock.Darker(0.2f));
  // Body.
  const Shape body = RoundRect({24, 36, 76, 82}, 13);
  p.Part(body, rock);
  // Iron gets a much fainter texture than stone so that it reads as smooth. Torso, head and fist
  // pass different seeds (plus 0, 3 and 5), so they do not all ask for the same pattern.
  p.canvas().Texture(body, 4, variant == 3 ? 0.05f : 0.18f, look.seed);
  // The four segments join into two bent cracks, since the second starts where the first ends, and
  // likewise the fourth and third. Only the first list entry spells out its pair type; the loop
  // deduces the element type from it.
  if (variant == 1) {
    // Glowing magma cracks.
    for (const auto& [a, b] : {std::pair<Vec2, Vec2>{{34, 48}, {44, 62}}, {{44, 62}, {40, 74}}, {{62, 46}, {58, 58}}, {{58, 58}, {66, 70}}}) {
      p.canvas().Soft(Limb(a, 1, b, 1), 3, glow.WithAlpha(0.7f));
      p.Detail(Limb(a, 1.1f, b, 0.8f), glow.Lighter(0.4f));
    }
  }
  if (variant == 0) {
    // The moss ellipse reaches above and left of the torso, so it is clipped to the body and
    // follows the rounded shoulder.
    p.Detail(Intersect(Ellipse({36, 38}, 14, 6), body), look.trim.WithAlpha(0.85f));  // moss
  }
  if (variant == 2) {
    for (const Vec2& base : {Vec2{28, 40}, Vec2{72, 40}}) {
      // The sign mirrors the crystals outwards. For the base at x 72 the tall tip lands at (76,
      // 26) and the small one at (84, 34); for x 28 they land at (24, 26) and (16, 34).
      const float s = base.x < 50 ? -1.0f : 1.0f;
      p.Flat(Polygon({{base.x - 5, base.y + 2}, {base.x + s * 4, base.y - 14}, {base.x + 5, base.y + 2}}), Ink::White.Darker(0.02f));
      p.Flat(Polygon({{base.x + s * 2, base.y + 4}, {base.x + s * 12, base.y - 6}, {base.x + s * 8, base.y + 6}}), look.body.Lighter(0.4f));
    }
  }
  if (variant == 3) {
    p.Flat(RoundRect({36, 58, 64, 72}, 3), Ink::StoneDark);
    // The gradient radius equals the disc radius, so the trim colour is reached exactly at the
    // rim.
    p.Detail(Circle({50, 65}, 4), Paint::Radial({50, 65}, 4, Colour::Bytes(255, 240, 160), look.trim));
    Rivets(p, {{30, 42}, {70, 42}, {30, 76}, {70, 76}});
  }
  // Head sunk between the shoulders.
  const Shape head = RoundRect({36, 18, 66, 44}, 9);
  p.Part(head, rock.Lighter(0.05f));
  p.canvas().Texture(head, 3, variant == 3 ? 0.04f : 0.15f, look.seed + 3);
  // Iron has no eyes or mouth; the visor takes the place of the whole face, so changes to the face
  // below do not reach variant 3.
  if (variant == 3) {
    // An iron visor with one red eye strip.
    p.Flat(RoundRect({40, 26, 64, 36}, 4), Colour::Bytes(40, 36, 54));
    p.canvas().Soft(RoundRect({44, 29, 62, 33}, 2), 3, Colour::Bytes(255, 60, 60, 0.8f));
    p.Detail(RoundRect({44, 29, 62, 33}, 2), Colour::Bytes(255, 140, 120));
  } else {
    p.Eye({57, 30}, 5, 1);
    p.Eye({46, 30}, 4.5f, -1);
    p.Mouth({52, 39}, 6, variant == 1);
  }
  // Near arm with a big fist.
  p.Part(Limb({70, 50}, 7.5f, {80, 66}, 6.5f), rock);
  p.Part(Circle({82, 72}, 11), rock.Lighter(0.04f));
  p.canvas().Texture(Circle({82, 72}, 11), 3, variant == 3 ? 0.04f : 0.15f, look.seed + 5);
  // A limb of radius 0.2 is almost a bare segment, so the visible thickness comes from the width
  // passed to Line. Other thin strokes in these drawings use the same trick.
  p.Line(Limb({78, 68}, 0.2f, {86, 67}, 0.2f), 1.2f);
  p.Line(Limb({78, 74}, 0.2f, {86, 73}, 0.2f), 1.2f);
}

// Variants 0 and 1 are complete drawings of their own, and the default branch draws the walkers,
// including unlisted values. Metal colour is fixed for 1 and 3 and comes from look.body otherwise.
void DrawRobot(CreaturePainter& p, int variant) {
  const CreatureLook& look = p.look();
  const Colour metal = variant == 3 ? Colour::Bytes(196, 206, 222) : variant == 1 ? Colour::Bytes(255, 196, 84) : look.body;
  const Colour led = look.trim;
  p.GroundShadow(50, 30);
  switch (variant) {
    case 0: {
      // Aim Bot: a turret on three legs with a targeting lens and a barrel.
      for (const auto& [a, b] : {std::pair<Vec2, Vec2>{{44, 70}, {30, 90}}, {{56, 70}, {70, 90}}, {{50, 70}, {50, 91}}}) {
        p.Flat(Limb(a, 2.6f, b, 2.2f), Ink::StoneDark);
      }
      // The barrel starts at x 60, inside the dome, and must be painted before it so that the dome
      // hides its rear end.
      p.Part(RoundRect({60, 42, 92, 52}, 4), Ink::StoneDark.Lighter(0.1f));
      p.Flat(RoundRect({88, 40, 94, 54}, 2), Ink::StoneDark);
      // The box is as wide as the circle (28 to 72) and starts at the circle's centre height, so
      // the sides run straight down. Joining them first gives one silhouette with no seam between
      // the parts.
      const Shape dome = Union(Circle({50, 50}, 22), RoundRect({28, 50, 72, 70}, 6));
      p.Part(dome, metal);
      p.Flat(Limb({42, 28}, 1.2f, {38, 16}, 1.2f), Ink::StoneDark);
      p.canvas().Soft(Circle({38, 14}, 3), 3, Colour::Bytes(255, 80, 80, 0.8f));
      p.Part(Circle({38, 14}, 3), Colour::Bytes(255, 90, 90));
      // Lens.
      p.Flat(Circle({56, 48}, 11), Colour::Bytes(34, 40, 64));
      p.canvas().Soft(Circle({56, 48}, 6), 4, Colour::Bytes(255, 70, 70, 0.7f));
      p.Detail(Circle({56, 48}, 5), Colour::Bytes(255, 110, 100));
      p.Line(Ring({56, 48}, 8, 0.1f), 1);
      // The cross-hairs span 22 units, exactly the diameter of the dark lens, and come after the
      // red centre so they stay visible across it.
      p.Line(Limb({56, 37}, 0.2f, {56, 59}, 0.2f), 0.8f);
      p.Line(Limb({45, 48}, 0.2f, {67, 48}, 0.2f), 0.8f);
      p.Shine({58, 44}, 2);
      Rivets(p, {{32, 64}, {68, 64}});
      return;
    }
    case 1: {
      // Delivery robot: a cart with a parcel and a screen face.
      Wheel(p, {34, 84}, 8);
      Wheel(p, {66, 84}, 8);
      p.Part(RoundRect({22, 52, 78, 82}, 8), metal);
      p.Detail(RoundRect({26, 72, 74, 76}, 2), metal.Darker(0.25f));
      // Parcel.
      p.Part(RoundRect({28, 26, 56, 52}, 3), Colour::Bytes(214, 160, 104));
      p.Detail(RoundRect({40, 26, 44, 52}, 0), Colour::Bytes(170, 112, 70));
      // Head on a neck.
      p.Flat(RoundRect({64, 40, 68, 54}, 1.5f), Ink::StoneDark);
      p.Part(RoundRect({56, 18, 86, 42}, 8), metal);
      // The screen is inset 3 units on all four sides of the head box, so move both together.
      Screen(p, {59, 21, 83, 39});
      LedEyes(p, {67, 29}, {77, 29}, 3.2f, led);
      Rivets(p, {{26, 56}, {74, 56}});
      return;
    }
    default: {
      // Tech, Metal and Tanker robots: walkers with a screen head.
      const bool tanker = variant == 4;
      // Heavy covers the tanker as well, so variant 4 gets the wide torso and shoulder pads in
      // addition to its tracks and cannon.
      const bool heavy = variant >= 3;
      if (tanker) {
        p.Part(RoundRect({18, 78, 82, 92}, 7), Colour::Bytes(70, 72, 90));
        // The wheels land at x 26, 38, 50, 62 and 74, evenly inside the track. The 26.0f literal
        // makes the sum a float; a varying int here would be a narrowing conversion inside the
        // braces.
        for (int i = 0; i < 5; ++i) p.Detail(Circle({26.0f + i * 12, 85}, 3.5f), Ink::Stone);
      } else {
        p.Part(RoundRect({34, 72, 44, 91}, 3), metal.Darker(0.25f));
        p.Part(RoundRect({56, 72, 66, 91}, 3), metal.Darker(0.15f));
        p.Flat(RoundRect({32, 86, 46, 92}, 2), Ink::StoneDark);
        p.Flat(RoundRect({54, 86, 68, 92}, 2), Ink::StoneDark);
      }
      // Far arm.
      p.Part(Limb({30, 54}, 4.5f, {24, 72}, 4), metal.Darker(0.2f));
      const Box torso = heavy ? Box{24, 46, 76, 80} : Box{30, 50, 70, 78};
      p.Part(RoundRect(torso, 8), metal);
      p.Flat(Circle({50, 63}, 5), Colour::Bytes(34, 40, 64));
      p.canvas().Soft(Circle({50, 63}, 3), 3, led.WithAlpha(0.8f));
      p.Detail(Circle({50, 63}, 2.6f), led.Lighter(0.4f));
      if (heavy) {
        p.Part(RoundRect({16, 42, 32, 56}, 6), metal.Lighter(0.1f));
        p.Part(RoundRect({68, 42, 84, 56}, 6), metal.Lighter(0.1f));
        // Each rivet sits at the centre of its shoulder pad: (16 + 32) / 2 = 24 across and (42 +
        // 56) / 2 = 49 down.
        Rivets(p, {{24, 49}, {76, 49}});
      }
      if (tanker) {
        // Shoulder cannon.
        p.Part(RoundRect({60, 30, 94, 38}, 3), Ink::StoneDark);
        p.Flat(RoundRect({90, 28, 96, 40}, 2), Ink::StoneDark.Darker(0.2f));
      }
      // Head.
      p.Flat(Limb({50, 26}, 1.2f, {50, 14}, 1.2f), Ink::StoneDark);
      p.canvas().Soft(Circle({50, 12}, 3), 3, led.WithAlpha(0.8f));
      p.Part(Circle({50, 12}, 3), led);
      const Box head{32, 22, 68, 48};
      // Painted after the cannon and aerial so that it covers the cannon's rear end, which starts
      // at x 60, and the aerial's foot at y 26.
      p.Part(RoundRect(head, 9), metal.Lighter(0.05f));
      Screen(p, {36, 26, 64, 44});
      LedEyes(p, {45, 35}, {56, 35}, 3.4f, led);
      // Near arm.
      p.Part(Limb({70, 56}, 4.5f, {78, 72}, 4), metal);
      p.Part(Circle({79, 75}, 5.5f), metal.Darker(0.1f));
      return;
    }
  }
}

// The variant argument is left unnamed because there is only one dummy. The sack, wood and target
// colours are fixed, and the function itself reads only the seed from the look.
void DrawDummy(CreaturePainter& p, int) {
  const CreatureLook& look = p.look();
  const Colour sack = Colour::Bytes(222, 190, 132);
  p.GroundShadow(50, 20);
  // Post and cross-bar.
  p.Part(RoundRect({47, 50, 53, 92}, 1.5f), Ink::Wood);
  p.Part(RoundRect({18, 52, 82, 58}, 2), Ink::Wood);
  // Straw tufts at the ends of the arms.
  for (float x : {16.0f, 84.0f}) {
    // The sign points the straw outwards. The inner edge lies at x 18 on the left and 82 on the
    // right, exactly where the cross-bar ends, so the tufts must move with the bar.
    const float s = x < 50 ? -1.0f : 1.0f;
    p.Flat(Polygon({{x - s * 2, 52}, {x + s * 8, 48}, {x + s * 5, 55}, {x + s * 9, 60}, {x - s * 2, 58}}), Ink::Gold.Lighter(0.2f));
  }
  // Sack body with a target.
  const Shape body = RoundRect({32, 44, 68, 80}, 12);
  p.Part(body, sack);
  p.canvas().Texture(body, 2, 0.12f, look.seed);
  // The rings are full discs stacked from largest to smallest; reversing the order would leave
  // only the white one showing.
  p.Flat(Circle({50, 63}, 10), Ink::White);
  p.Detail(Circle({50, 63}, 7), Ink::Health);
  p.Detail(Circle({50, 63}, 4.2f), Ink::White);
  p.Detail(Circle({50, 63}, 1.8f), Ink::Health);
  // Rope belt.
  p.Flat(RoundRect({31, 74, 69, 77}, 1.5f), Ink::WoodDark.Lighter(0.2f));
  // Head sack with a button eye and a stitched X eye.
  const Vec2 h{50, 30};
  p.Part(Circle(h, 15), sack.Lighter(0.05f));
  p.canvas().Texture(Circle(h, 15), 2, 0.12f, look.seed + 1);
  p.Flat(Polygon({{h.x - 3, h.y - 14}, {h.x, h.y - 22}, {h.x + 4, h.y - 14}}), Ink::Gold.Lighter(0.2f));
  p.Flat(Circle({h.x + 6, h.y - 2}, 3.5f), Ink::Pupil.Lighter(0.2f));
  p.Detail(Circle({h.x + 5, h.y - 3}, 1), Ink::White);
  // The two strokes cross at (44, 28), and the button eye is centred at (56, 28), so both eyes are
  // 6 units from the middle of the head.
  p.Line(Limb({h.x - 9, h.y - 5}, 0.2f, {h.x - 3, h.y + 1}, 0.2f), 1.6f);
  p.Line(Limb({h.x - 9, h.y + 1}, 0.2f, {h.x - 3, h.y - 5}, 0.2f), 1.6f);
  // Stitched smile.
  p.Line(Limb({h.x - 5, h.y + 7}, 0.2f, {h.x + 7, h.y + 7}, 0.2f), 1.2f);
  // Stitches fall at x 46, 49.5, 53 and 56.5 and run 2 units above and below the smile line, which
  // spans 45 to 57.
  for (int i = 0; i < 4; ++i) p.Line(Limb({h.x - 4 + i * 3.5f, h.y + 5}, 0.2f, {h.x - 4 + i * 3.5f, h.y + 9}, 0.2f), 1.0f);
}
