// Small round critters: bees, bugs, worms, shelled ones, the egg and bombs.
#include "services/art/CreatureParts.h"
#include "services/art/Palette.h"

#include <cmath>
#include <vector>

namespace {

// The ball is painted second to cover the stem's end. Callers should draw antennae before the head
// and start them just inside its edge, so the head hides the root.
void Antenna(CreaturePainter& p, Vec2 from, Vec2 to, Colour tip) {
  p.Flat(Limb(from, 1.2f, to, 1.0f), p.look().line);
  p.Part(Circle(to, 2.6f), tip);
}

// A crown of three points with gems.
void Crown(CreaturePainter& p, Vec2 base, float w) {
  // Here base is the middle of the bottom edge, and all sizes follow from w. For w = 15 the side
  // points rise 10.5, the middle one 11.55, and the valleys sit at about 5.8.
  const float h = w * 0.7f;
  p.canvas().FillOutlined(Polygon({{base.x - w / 2, base.y}, {base.x - w / 2, base.y - h}, {base.x - w / 4, base.y - h * 0.55f},
                                   {base.x, base.y - h * 1.1f}, {base.x + w / 4, base.y - h * 0.55f}, {base.x + w / 2, base.y - h},
                                   {base.x + w / 2, base.y}}),
                          Paint::Linear({base.x, base.y - h}, Ink::Gold.Lighter(0.4f), {base.x, base.y}, Ink::GoldDark),
                          Ink::GoldDark.Darker(0.5f), 1.4f);
  p.Detail(Circle({base.x, base.y - h * 0.35f}, w * 0.1f), Ink::Health);
}

}  // namespace

// Variant 1 is the bumble, 2 the queen with a crown, 3 the firefly, and the rest a plain bee. The
// scale stretches wings, abdomen and head about the fixed centre c, while legs, collar and crown
// keep their size. Painting runs from the wings behind to the face in front.
void DrawBee(CreaturePainter& p, int variant) {
  const CreatureLook& look = p.look();
  const bool firefly = variant == 3;
  const Colour fur = firefly ? Colour::Bytes(120, 78, 70) : Colour::Bytes(255, 206, 64);
  const Colour band = variant == 1 ? look.accent.Darker(0.1f) : firefly ? Colour::Bytes(70, 44, 50) : Colour::Bytes(76, 52, 48);
  const float scale = variant == 2 ? 1.15f : variant == 1 ? 1.08f : 1.0f;
  const Vec2 c{48, 54};
  p.GroundShadow(48, 18, 24);
  // Wings behind.
  const Colour wingInk = Colour::Bytes(190, 220, 255, 0.75f);
  for (int i = 0; i < 2; ++i) {
    const Vec2 w{c.x - 2 + i * 12.0f, c.y - 22 * scale};
    // The wing turns about a point 12 units below its centre, near its root, so the two wings fan
    // out: the first by -0.5 radians, the second by 0.05. The highlight below repeats the same
    // pivot and angle to stay on its wing.
    const Shape wing = Rotated(Ellipse(w, 9 * scale, 15 * scale), {w.x, w.y + 12}, -0.5f + i * 0.55f);
    p.canvas().FillOutlined(wing, wingInk, OutlineFor(Colour::Bytes(150, 190, 240)), 1.5f);
    p.Detail(Rotated(Ellipse({w.x - 2, w.y - 4}, 3, 6), {w.x, w.y + 12}, -0.5f + i * 0.55f), Ink::White.WithAlpha(0.6f));
  }
  // Abdomen with stripes and stinger.
  const Vec2 a{c.x - 12 * scale, c.y + 6};
  // The wide end of the stinger lies inside the abdomen, which is painted next and hides it,
  // leaving only the tip showing.
  p.Flat(Polygon({{a.x - 21 * scale, a.y + 2}, {a.x - 14 * scale, a.y - 4}, {a.x - 14 * scale, a.y + 7}}), band);
  const Shape abdomen = Ellipse(a, 18 * scale, 15 * scale);
  // The halo has to come before the abdomen, so that it shines out around the body instead of
  // washing over it.
  if (firefly) p.canvas().Soft(Circle({a.x - 6, a.y + 2}, 14), 10, Colour::Bytes(255, 200, 60, 0.8f));
  p.Part(abdomen, fur);
  if (firefly) {
    p.Detail(Intersect(Circle({a.x - 10, a.y + 3}, 13), abdomen),
             Paint::Radial({a.x - 12, a.y + 4}, 14, Colour::Bytes(255, 250, 180), Colour::Bytes(255, 150, 40)));
  } else {
    for (float x : {-6.0f, 4.0f}) {
      // The bands are taller than the abdomen and are trimmed to it, which gives them curved ends
      // that match the outline. Scale moves them apart but leaves their width at 7.
      p.Detail(Intersect(RoundRect({a.x + x * scale - 3.5f, a.y - 20, a.x + x * scale + 3.5f, a.y + 20}, 2), abdomen), band);
    }
  }
  // Legs.
  p.Flat(Limb({c.x, c.y + 14}, 1.3f, {c.x - 2, c.y + 22}, 1.3f), band);
  p.Flat(Limb({c.x + 8, c.y + 14}, 1.3f, {c.x + 9, c.y + 22}, 1.3f), band);
  // Fluffy collar for the bumble and the queen.
  if (variant == 1 || variant == 2) {
    // Discs of radius 5.5 spaced 5 apart overlap into one continuous ruff. The head is painted
    // later and covers their right side.
    for (int i = 0; i < 5; ++i) p.Part(Circle({c.x + 2, c.y - 8 + i * 5.0f}, 5.5f), Ink::Cream);
  }
  // Head.
  const Vec2 h{c.x + 14 * scale, c.y - 4};
  const float hr = 15 * scale;
  Antenna(p, {h.x - 4, h.y - hr + 2}, {h.x - 10, h.y - hr - 10}, firefly ? Colour::Bytes(255, 220, 90) : band);
  Antenna(p, {h.x + 5, h.y - hr + 2}, {h.x + 10, h.y - hr - 10}, firefly ? Colour::Bytes(255, 220, 90) : band);
  p.Part(Circle(h, hr), firefly ? fur.Lighter(0.15f) : fur.Lighter(0.1f));
  p.Shine({h.x - hr * 0.4f, h.y - hr * 0.45f}, hr * 0.25f);
  // The crown's base is 3 units below the top of the head, so it must follow the head to look
  // worn. It also covers the lower part of the antennae.
  if (variant == 2) Crown(p, {h.x - 1, h.y - hr + 3}, 15);
  p.Eye({h.x + 6, h.y - 1}, 5.8f, firefly ? 1 : 0);
  p.Eye({h.x - 5, h.y - 1}, 5.0f, firefly ? -1 : 0);
  p.Blush({h.x + 9, h.y + 7}, 3);
  p.Mouth({h.x + 4, h.y + 8}, 6);
}

// Three unrelated drawings share this function: 0 is the scorpion, 1 the spider, and all other
// values fall through to the stag beetle. The first two return early.
void DrawBug(CreaturePainter& p, int variant) {
  const CreatureLook& look = p.look();
  if (variant == 0) {
    // Scorpion: low segmented body, claws in front, tail arching over.
    const Colour shell = look.body;
    p.GroundShadow(48, 34);
    for (int i = 0; i < 3; ++i) {
      // Feet step by 10 and hips by 8, so the legs slant less towards the head: the first goes
      // from x 42 to 36, the last from 58 to 56. The body painted later hides the hips.
      p.Flat(Limb({42.0f + i * 8, 80}, 1.5f, {36.0f + i * 10, 91}, 1.3f), shell.Darker(0.3f));
    }
    // Tail: a chain of shrinking beads arching up and over.
    const Vec2 beads[] = {{30, 76}, {20, 68}, {16, 56}, {20, 44}, {30, 36}, {40, 34}};
    // Beads shrink from radius 7 to 4.25 and grow lighter towards the sting. Later beads overlap
    // earlier ones, and the bound 6 has to match the number of beads listed.
    for (int i = 0; i < 6; ++i) p.Part(Circle(beads[i], 7.0f - i * 0.55f), shell.Lighter(0.04f * i));
    p.Flat(Polygon({{42, 30}, {52, 38}, {42, 40}}), look.trim);
    p.Part(Ellipse({48, 78}, 22, 11), shell);
    p.Detail(Intersect(Ellipse({48, 84}, 18, 5), Ellipse({48, 78}, 22, 11)), look.belly.WithAlpha(0.6f));
    for (float x : {38.0f, 48.0f}) p.Line(Intersect(Ellipse({x, 78}, 2, 11), Ellipse({48, 78}, 22, 11)), 1.0f);
    // Claws.
    for (int i = 0; i < 2; ++i) {
      const Vec2 cl{78.0f + i * 4, 66.0f + i * 12};
      p.Part(Limb({60, 76.0f + i * 3}, 3, {cl.x - 6, cl.y + 2}, 2.6f), shell.Darker(0.1f * i));
      // The wedge starts at the claw's centre and extends 9 units right, past the radius of 7, so
      // it cuts through the rim and opens the pincer.
      p.Part(Subtract(Circle(cl, 7), Polygon({{cl.x, cl.y}, {cl.x + 9, cl.y - 4}, {cl.x + 9, cl.y + 3}})), shell.Darker(0.1f * i));
    }
    const Vec2 h{64, 70};
    // Coming after the claws, the head covers the points where both arms begin.
    p.Part(Circle(h, 11), shell);
    p.Eye({h.x + 3, h.y - 3}, 4.8f, 1);
    p.Eye({h.x - 5, h.y - 3}, 4.0f, -1);
    p.Mouth({h.x + 1, h.y + 5}, 5);
    return;
  }
  if (variant == 1) {
    // Spider: round abdomen with spots, eight bent legs.
    const Colour body = look.body;
    p.GroundShadow(50, 34);
    for (int side = 0; side < 2; ++side) {
      for (int i = 0; i < 4; ++i) {
        const float s = side == 0 ? -1.0f : 1.0f;
        const Vec2 root{50 + s * 6, 66};
        // Going outwards, knees get lower and feet spread wider: on the right, the first leg has
        // its knee at (70, 52) and foot at x 76, the last its knee at (85, 64) and foot at x 94.
        // The left side mirrors this through s.
        const Vec2 knee{50 + s * (20.0f + i * 5), 52.0f + i * 4};
        const Vec2 foot{50 + s * (26.0f + i * 6), 90};
        const Colour leg = body.Darker(side == 0 ? 0.35f : 0.2f);
        // Both halves are joined before painting so that a leg gets one outline with no line
        // across the knee.
        p.Part(Union(Limb(root, 2.6f, knee, 2.2f), Limb(knee, 2.2f, foot, 1.4f)), leg);
      }
    }
    p.Part(Circle({38, 62}, 20), body.Darker(0.1f));
    for (const Vec2& spot : {Vec2{30, 56}, Vec2{40, 50}, Vec2{34, 68}}) p.Detail(Circle(spot, 3.5f), look.trim);
    const Vec2 h{60, 66};
    p.Part(Circle(h, 15), body);
    p.Shine({h.x - 6, h.y - 7}, 3.5f);
    p.Eye({h.x + 6, h.y - 2}, 5.5f);
    p.Eye({h.x - 4, h.y - 2}, 4.8f);
    p.Detail(Circle({h.x + 1, h.y - 10}, 1.6f), Ink::Pupil);
    p.Detail(Circle({h.x + 6, h.y - 11}, 1.3f), Ink::Pupil);
    p.Mouth({h.x + 2, h.y + 8}, 6, false, 2);
    p.Blush({h.x + 10, h.y + 5}, 2.6f);
    return;
  }
  // Stag beetle: a big domed shell and huge toothed mandibles.
  const Colour shell = Colour::Mix(look.body, Colour::Bytes(120, 60, 50), 0.45f);
  p.GroundShadow(50, 40);
  for (int i = 0; i < 3; ++i) {
    p.Flat(Union(Limb({40.0f + i * 12, 76}, 2.4f, {30.0f + i * 16, 84}, 2), Limb({30.0f + i * 16, 84}, 2, {28.0f + i * 17, 92}, 1.6f)),
           shell.Darker(0.35f));
  }
  // The half-plane cuts the ellipse flat at y 82. Its points run right to left, which keeps the
  // upper part; the worm's chin fold uses the opposite order to keep the lower part.
  const Shape dome = Intersect(Ellipse({44, 72}, 34, 26), HalfPlane({100, 82}, {0, 82}));
  p.Part(Union(dome, RoundRect({12, 74, 76, 84}, 5)), shell);
  p.Line(Limb({44, 48}, 0.2f, {44, 82}, 0.2f), 1.6f);
  p.Shine({32, 58}, 7);
  p.Shine({56, 56}, 4);
  // Mandibles.
  for (int i = 0; i < 2; ++i) {
    const float y = 56.0f + i * 14;
    // The sign makes the jaws open away from each other: the upper one runs from y 56 up to 40,
    // the lower one from 70 down to 86. The head painted afterwards hides both roots.
    const float s = i == 0 ? -1.0f : 1.0f;
    const Shape jaw = Union(Limb({74, y}, 4.5f, {90, y + s * 8}, 3), Limb({90, y + s * 8}, 3, {96, y + s * 16}, 0.8f));
    p.Part(jaw, shell.Darker(0.15f));
    p.Flat(Polygon({{86, y + s * 5}, {88, y + s * 12}, {83, y + s * 9}}), Ink::Cream);
  }
  const Vec2 h{72, 64};
  p.Part(Circle(h, 13), shell.Darker(0.1f));
  p.Eye({h.x + 4, h.y - 3}, 5, 1);
  p.Eye({h.x - 5, h.y - 4}, 4.3f, -1);
  p.Mouth({h.x + 2, h.y + 6}, 5, true, 0);
}

void DrawWorm(CreaturePainter& p, int variant) {
  const CreatureLook& look = p.look();
  const Colour pink = Colour::Bytes(240, 150, 150);
  // Variant 2 keeps its own colour and later gains spikes, while the others are blended just over
  // halfway towards pink. Only variant 1 is enlarged.
  const Colour body = variant == 2 ? look.body : Colour::Mix(look.body, pink, 0.55f);
  const float size = variant == 1 ? 1.18f : 1.0f;
  p.GroundShadow(46, 32);
  // Segments from the tail (on the ground, left) up to the head.
  const int count = 6;
  std::vector<Vec2> centres;
  for (int i = 0; i < count; ++i) {
    // Runs from 0 at the tail to 1 at the head. The cast prevents integer division, which would
    // give 0 for every segment but the last, and count must stay above 1 to avoid dividing by
    // zero.
    const float t = static_cast<float>(i) / (count - 1);
    const float angle = 3.14159f * (1.0f - t * 0.55f);
    // Multiplying the rise by t keeps the tail on the ground and lets the body climb. At size 1
    // the tail is at (18, 86) and the head at about (60, 46).
    centres.push_back({46 + std::cos(angle) * 28 * size + t * 10, 86 - std::sin(angle) * 40 * size * t});
  }
  // Stops one short because the last centre belongs to the head. Going from tail to head lets each
  // larger segment overlap the one behind it, with radii from 7.5 to 13.1 at size 1.
  for (int i = 0; i < count - 1; ++i) {
    const float r = (7.5f + i * 1.4f) * size;
    p.Part(Circle(centres[i], r), i % 2 == 0 ? body : body.Darker(0.08f));
    // The tail segment is left without a spike. The others start 2 units below the segment's top,
    // so no gap shows, and rise 7 above it.
    if (variant == 2 && i >= 1) {
      p.Flat(Polygon({{centres[i].x - 3, centres[i].y - r + 2}, {centres[i].x - 1, centres[i].y - r - 7}, {centres[i].x + 3, centres[i].y - r + 2}}),
             look.trim);
    }
  }
  const Vec2 h = centres.back();
  const float hr = 15 * size;
  p.Part(Circle(h, hr), body.Lighter(0.06f));
  p.Detail(Intersect(Ring(h, hr * 0.72f, 1.4f), HalfPlane({h.x - 20, h.y + hr * 0.4f}, {h.x + 20, h.y + hr * 0.4f})), look.line.WithAlpha(0.5f));
  p.Shine({h.x - hr * 0.4f, h.y - hr * 0.45f}, hr * 0.25f);
  // Face features are placed and sized as fractions of hr, so the larger variant 1 keeps the same
  // proportions.
  p.Eye({h.x + hr * 0.35f, h.y - hr * 0.2f}, hr * 0.38f, variant >= 1 ? 1 : 0);
  p.Eye({h.x - hr * 0.3f, h.y - hr * 0.22f}, hr * 0.32f, variant >= 1 ? -1 : 0);
  p.Blush({h.x + hr * 0.55f, h.y + hr * 0.3f}, hr * 0.2f);
  p.Mouth({h.x + hr * 0.1f, h.y + hr * 0.45f}, hr * 0.55f, variant == 1, variant == 1 ? 2 : 0);
}

void DrawShell(CreaturePainter& p, int variant) {
  const CreatureLook& look = p.look();
  const Colour shell = look.body;
  const Colour skin = Colour::Bytes(160, 220, 150);
  p.GroundShadow(48, 36);
  // Feet and tail.
  p.Part(Ellipse({26, 88}, 8, 5), skin.Darker(0.1f));
  p.Part(Ellipse({66, 88}, 8, 5), skin);
  p.Part(Polygon({{14, 80}, {6, 84}, {16, 86}}), skin);
  // Head poking out to the right.
  const Vec2 h{76, 62};
  // The neck begins well inside the shell's outline, so the dome must be painted after it to make
  // the head seem to poke out.
  p.Part(Limb({62, 76}, 8, {h.x - 4, h.y + 4}, 8), skin);
  p.Part(Circle(h, 14), skin);
  p.Shine({h.x - 5, h.y - 7}, 3.5f);
  p.Eye({h.x + 5, h.y - 2}, 5.5f);
  p.Eye({h.x - 5, h.y - 3}, 4.6f);
  p.Blush({h.x + 8, h.y + 6}, 2.8f);
  p.Mouth({h.x + 5, h.y + 7}, 6);
  // Domed shell with plates and a rim.
  const Shape dome = Intersect(Ellipse({42, 78}, 32, 30), HalfPlane({100, 82}, {0, 82}));
  p.Part(dome, shell);
  const Colour plate = shell.Lighter(0.22f);
  for (const Vec2& c : {Vec2{42, 64}, Vec2{28, 72}, Vec2{56, 72}, Vec2{34, 54}, Vec2{50, 54}}) {
    // With inner radius 6.6 against 7.5 the six-pointed star is almost a plain hexagon. Clipping
    // keeps plates near the edge from spilling over the dome.
    p.Detail(Intersect(Star(c, 6, 7.5f, 6.6f, 0.52f), dome), plate.WithAlpha(0.75f));
  }
  p.Shine({30, 58}, 6);
  // The rim spans y 78 to 86 and so covers the flat cut of the dome at 82.
  p.Flat(RoundRect({8, 78, 76, 86}, 4), Colour::Mix(shell, Ink::Cream, 0.55f));
  if (variant == 1) {
    for (int i = 0; i < 5; ++i) {
      // Since y grows downwards, negative angles point up. The five spikes run from -2.7 to -1.02
      // radians, so they lean to the back, away from the head. Their bases lie inside the dome and
      // their tips 8 units beyond it.
      const float a = -2.7f + i * 0.42f;
      const Vec2 base{42 + std::cos(a) * 28, 78 + std::sin(a) * 26};
      const Vec2 tip{42 + std::cos(a) * 40, 78 + std::sin(a) * 38};
      p.Flat(Limb(base, 4, tip, 0.7f), Colour::Mix(look.accent, Ink::Cream, 0.35f));
    }
  }
}

void DrawEgg(CreaturePainter& p, int) {
  const CreatureLook& look = p.look();
  const Colour shell = Ink::Cream;
  p.GroundShadow(50, 24);
  p.Part(Ellipse({40, 89}, 6, 4), look.body);
  p.Part(Ellipse({60, 89}, 6, 4), look.body);
  // An egg: wider below, narrower above.
  const Shape egg = SmoothUnion(Ellipse({50, 66}, 25, 24), Ellipse({50, 48}, 18, 22), 6);
  // The two ellipses are blended rather than simply joined, which smooths the waist where the wide
  // lower one meets the narrow upper one.
  p.Part(egg, shell);
  for (const Vec2& s : {Vec2{34, 58}, Vec2{62, 44}, Vec2{66, 74}, Vec2{42, 80}}) {
    p.Detail(Intersect(Circle(s, 4.5f), egg), look.body.WithAlpha(0.85f));
  }
  // The zigzag crack across the top, with a flame escaping.
  std::vector<Vec2> crack;
  // Nine points from x 30 to 70 alternate between y 46 and 40, giving eight strokes that begin and
  // end low.
  for (int i = 0; i <= 8; ++i) crack.push_back({30.0f + i * 5, (i % 2 == 0) ? 46.0f : 40.0f});
  // Comparing i + 1 with the size avoids subtracting from an unsigned value, which would wrap
  // round if the list were ever empty.
  for (size_t i = 0; i + 1 < crack.size(); ++i) p.Line(Limb(crack[i], 0.2f, crack[i + 1], 0.2f), 1.6f);
  p.Part(Union(Circle({54, 30}, 4), Limb({54, 30}, 3.8f, {57, 18}, 0.5f)), look.trim);
  p.Shine({40, 40}, 4.5f);
  p.Eye({58, 58}, 6);
  p.Eye({45, 58}, 5.4f);
  p.Blush({64, 66}, 3);
  p.Blush({38, 66}, 3);
  p.Mouth({52, 68}, 7, false, 1);
}

// Variant 1 is the snow bomb and every other value the dark one. The feet, fuse and cap come
// before the ball so that it overlaps their inner ends.
void DrawBomb(CreaturePainter& p, int variant) {
  const CreatureLook& look = p.look();
  const bool snow = variant == 1;
  const Colour body = snow ? Colour::Bytes(228, 244, 255) : Colour::Bytes(70, 72, 100);
  p.GroundShadow(50, 26);
  p.Part(Ellipse({38, 89}, 7, 4), snow ? look.body.Darker(0.2f) : Colour::Bytes(255, 170, 60));
  p.Part(Ellipse({62, 89}, 7, 4), snow ? look.body.Darker(0.2f) : Colour::Bytes(255, 170, 60));
  // Fuse and spark.
  p.Flat(Union(Limb({56, 34}, 2, {64, 24}, 1.8f), Limb({64, 24}, 1.8f, {74, 22}, 1.6f)), Ink::Wood.Lighter(0.2f));
  p.canvas().Soft(Circle({76, 20}, 4), 6, look.trim.WithAlpha(0.8f));
  p.canvas().FillOutlined(Star({76, 20}, 6, 7, 3), Ink::White, look.trim.Darker(0.3f), 1.2f);
  // The cap spans y 32 to 40 and the ball's top is at 36, so the ball painted next hides its lower
  // half. The cap in turn covers the foot of the fuse.
  p.Flat(RoundRect({46, 32, 60, 40}, 2), snow ? look.body : Colour::Bytes(120, 124, 150));
  const Shape ball = Circle({50, 62}, 26);
  p.Part(ball, body);
  if (snow) {
    for (const Vec2& c : {Vec2{34, 70}, Vec2{64, 76}, Vec2{40, 48}}) {
      // The small inner radius makes thin, flake-like arms. The flakes need no clipping because
      // the farthest one reaches about 24.3 from the ball's centre, within its radius of 26; check
      // this when moving them.
      p.Detail(Star(c, 6, 4.5f, 1.2f), look.body.Darker(0.1f).WithAlpha(0.8f));
    }
  }
  p.Shine({40, 48}, 7);
  p.Eye({58, 60}, 6.5f, 1);
  p.Eye({44, 60}, 6.0f, -1);
  p.Blush({64, 70}, 3);
  p.Mouth({53, 72}, 8, true);
}
