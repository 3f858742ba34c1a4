// Battle scenery: the bases at both ends of the lane, the three dungeon
// backgrounds, projectiles, mana drops, the unit shadow and particle
// textures.
#include "services/art/ArtDrawers.h"
#include "services/art/ArtKit.h"
#include "services/art/Palette.h"
#include "platform/Random.h"

#include <cmath>
#include <vector>

namespace {

// Only the lower ends of walls, posts and gates follow this value. Most upper heights are
// literals, so changing it stretches the buildings instead of moving them.
constexpr float kBaseGround = 118.0f;  // bases stand on this line of their 100 x 125 box

// Rows of bricks scratched into a wall.
void Bricks(RasterCanvas& c, Box wall, Colour mortar, float rowHeight) {
  // The wall as a square-cornered shape; each mortar bar is intersected with it so that no line
  // sticks out past the sides.
  const Shape area = RoundRect(wall, 0);
  int row = 0;
  for (float y = wall.y0 + rowHeight; y < wall.y1; y += rowHeight, ++row) {
    c.Fill(Intersect(RoundRect({wall.x0, y - 0.5f, wall.x1, y + 0.5f}, 0), area), mortar);
    // Joints are two row heights apart, so shifting odd rows by one row height staggers them by
    // half a brick. With x0 24 and height 7, even rows have joints at 24, 38, 52 and odd rows at
    // 31, 45, 59.
    const float offset = (row % 2) * rowHeight;
    for (float x = wall.x0 + offset; x < wall.x1; x += rowHeight * 2) {
      c.Fill(Intersect(RoundRect({x - 0.4f, y - rowHeight, x + 0.4f, y}, 0), area), mortar);
    }
  }
}

void Battlements(RasterCanvas& c, float x0, float x1, float y, float size, Colour stone) {
  // Block and gap are equally wide. The 0.1 of slack keeps a last block that ends exactly at x1
  // from being lost to float rounding: 40 to 60 with size 4 gives blocks at 40, 48 and 56. Each
  // reaches one unit into the wall, which hides the seam.
  for (float x = x0; x + size <= x1 + 0.1f; x += size * 2) Piece(c, RoundRect({x, y - size, x + size, y + 1}, 1), stone, 2);
}

void Window(RasterCanvas& c, Vec2 at, float w, float h, Colour light) {
  c.Soft(RoundRect({at.x - w / 2, at.y - h / 2, at.x + w / 2, at.y + h / 2}, w / 2), 3, light.WithAlpha(0.5f));
  // An arch made from a half-width circle on top of a rectangle that starts at the circle's
  // centre. For w 7 and h 12 at y 60 the top is 54, the circle's centre 57.5 and the sill 66, so h
  // has to exceed w / 2.
  c.FillOutlined(Union(RoundRect({at.x - w / 2, at.y - h / 2 + w / 2, at.x + w / 2, at.y + h / 2}, 0), Circle({at.x, at.y - h / 2 + w / 2}, w / 2)),
                 Paint::Linear({at.x, at.y - h / 2}, light.Lighter(0.5f), {at.x, at.y + h / 2}, light), Ink::Line, 1.5f);
}

// Builds from the wall upwards: the ledge hides the top of the brickwork, and the roof then
// overlaps the ledge. All heights hang from top; with top 50 the roof peaks at 16 and the window
// is centred at 66.
void Tower(RasterCanvas& c, float x0, float x1, float top, Colour stone, Colour roof, Colour light) {
  Piece(c, RoundRect({x0, top, x1, kBaseGround}, 2), stone);
  Bricks(c, {x0 + 2, top + 2, x1 - 2, kBaseGround}, stone.Darker(0.3f), 6);
  Piece(c, RoundRect({x0 - 3, top - 4, x1 + 3, top + 3}, 2), stone.Lighter(0.1f), 2);
  Piece(c, Polygon({{x0 - 4, top - 4}, {(x0 + x1) / 2, top - 34}, {x1 + 4, top - 4}}), roof);
  // A translucent sliver on the left slope, kept inside the roof's outline so that the dark edge
  // stays intact.
  c.Fill(Polygon({{x0 - 1, top - 5}, {(x0 + x1) / 2, top - 31}, {(x0 + x1) / 2 - 3, top - 5}}), Ink::White.WithAlpha(0.2f));
  Window(c, {(x0 + x1) / 2, top + 16}, 6, 11, light);
}

// The given point is the foot of the pole, which rises 22 units from it; the cloth flies to the
// right with a notch cut into its free end.
void Flag(RasterCanvas& c, Vec2 pole, Colour cloth, bool star) {
  c.FillOutlined(Limb(pole, 0.9f, {pole.x, pole.y - 22}, 0.9f), Ink::WoodDark, Ink::Line, 1);
  const Shape flag = Polygon({{pole.x + 1, pole.y - 22}, {pole.x + 18, pole.y - 18}, {pole.x + 14, pole.y - 14}, {pole.x + 19, pole.y - 10}, {pole.x + 1, pole.y - 11}});
  Piece(c, flag, cloth, 1.8f);
  if (star) c.Fill(Star({pole.x + 8, pole.y - 16.5f}, 5, 3.5f, 1.5f), Ink::Gold);
}

// Both sides share one geometry; the flag selects the colours, the star on the banner and the
// spikes. The seed affects only the grain of the keep.
void Castle(RasterCanvas& c, bool player, uint32_t seed) {
  const Colour stone = player ? Colour::Bytes(196, 196, 214) : Colour::Bytes(112, 100, 128);
  const Colour roof = player ? Colour::Bytes(70, 130, 240) : Colour::Bytes(210, 56, 66);
  const Colour light = player ? Colour::Bytes(255, 214, 100) : Colour::Bytes(200, 90, 255);
  c.Soft(Ellipse({50, kBaseGround + 1}, 50, 6), 4, Ink::Shadow);
  // The side towers come first because the keep, 22 to 78 wide, overlaps their inner four units
  // and must appear in front.
  Tower(c, 6, 26, 50, stone.Darker(0.06f), roof, light);
  Tower(c, 74, 94, 50, stone.Darker(0.06f), roof, light);
  // Keep.
  const Box keep{22, 38, 78, kBaseGround};
  Piece(c, RoundRect(keep, 2), stone);
  Bricks(c, {24, 40, 76, kBaseGround}, stone.Darker(0.3f), 7);
  // Applied after the bricks so the mortar gets the same grain as the stone, but before
  // battlements, gate and windows, which stay smooth.
  c.Texture(RoundRect(keep, 2), 4, 0.08f, seed);
  Battlements(c, 22, 78, 38, 7, stone.Lighter(0.05f));
  // Gate.
  const Shape gate = Union(RoundRect({38, 86, 62, kBaseGround}, 0), Circle({50, 86}, 12));
  // The dark recess is two units larger than the door painted next, so a rim of it remains visible
  // around the wood.
  c.FillOutlined(gate, Ink::WoodDark.Darker(0.3f), stone.Darker(0.5f), 3);
  c.Fill(Intersect(Union(RoundRect({40, 88, 60, kBaseGround}, 0), Circle({50, 88}, 10)), RoundRect({0, 0, 100, kBaseGround}, 0)),
         Paint::Linear({50, 76}, Ink::Wood, {50, kBaseGround}, Ink::WoodDark));
  // The bars start at 78, the crown of the door's arch. The outer two rise slightly above the arch
  // there, but they have the recess's colour and merge with it.
  for (float x : {45.0f, 50.0f, 55.0f}) c.Fill(RoundRect({x - 0.6f, 78, x + 0.6f, kBaseGround}, 0), Ink::WoodDark.Darker(0.3f));
  Window(c, {38, 60}, 7, 12, light);
  Window(c, {62, 60}, 7, 12, light);
  // Central tower with a flag.
  Piece(c, RoundRect({40, 16, 60, 40}, 2), stone.Lighter(0.05f));
  Battlements(c, 40, 60, 16, 4, stone.Lighter(0.1f));
  Window(c, {50, 28}, 6, 9, light);
  Flag(c, {50, 12}, player ? Colour::Bytes(80, 150, 255) : Colour::Bytes(120, 40, 120), player);
  if (!player) {
    // Spikes on the enemy walls.
    for (float x : {24.0f, 76.0f}) Piece(c, Polygon({{x - 3, 44}, {x, 32}, {x + 3, 44}}), Ink::StoneDark, 1.5f);
  }
}

// Both mines share hill, tunnel, rails and cart; the flag changes the rock colour, the ornaments
// on the hill and the cart's load.
void Mine(RasterCanvas& c, bool gold, uint32_t seed) {
  const Colour rock = gold ? Colour::Bytes(92, 70, 78) : Colour::Bytes(150, 118, 92);
  c.Soft(Ellipse({50, kBaseGround + 1}, 50, 6), 4, Ink::Shadow);
  // The hill.
  const Shape hill = Union({Ellipse({50, kBaseGround}, 48, 70), Circle({30, 70}, 22), Circle({66, 62}, 26)});
  // The big ellipse is centred on the ground line, so its lower half would hang below it; the
  // rectangle cuts the hill off flat.
  const Shape clipped = Intersect(hill, RoundRect({0, 0, 100, kBaseGround}, 0));
  Piece(c, clipped, rock);
  c.Texture(clipped, 5, 0.2f, seed);
  for (const Vec2& r : {Vec2{24, 60}, Vec2{70, 48}, Vec2{80, 90}, Vec2{18, 96}}) Piece(c, Ellipse(r, 7, 5), rock.Lighter(0.12f), 1.8f);
  if (gold) {
    // Lava seams and gold nuggets.
    for (const auto& [a, b] : {std::pair<Vec2, Vec2>{{14, 80}, {26, 70}}, {{26, 70}, {30, 56}}, {{76, 58}, {86, 76}}}) {
      // The wide orange glow goes under the narrow bright core, which makes the seam look hot. The
      // first two seams share the point {26, 70} and read as one bent stream.
      c.Soft(Limb(a, 1, b, 1), 3, Colour::Bytes(255, 140, 40, 0.8f));
      c.Fill(Limb(a, 1, b, 0.7f), Colour::Bytes(255, 220, 120));
    }
    for (const Vec2& g : {Vec2{30, 90}, Vec2{72, 70}, Vec2{64, 40}, Vec2{20, 66}}) {
      Piece(c, Star(g, 6, 4.5f, 3.2f, 0.3f), Ink::Gold, 1.4f);
      Twinkle(c, {g.x + 3, g.y - 3}, 3);
    }
  } else {
    for (const Vec2& g : {Vec2{26, 84}, Vec2{74, 66}}) Piece(c, Polygon({{g.x - 4, g.y + 3}, {g.x, g.y - 6}, {g.x + 4, g.y + 3}}), Colour::Bytes(120, 220, 255), 1.4f);
  }
  // The tunnel mouth framed by timber.
  c.Fill(Union(RoundRect({34, 78, 66, kBaseGround}, 0), Ellipse({50, 80}, 16, 12)), Paint::Linear({50, 70}, Colour::Bytes(30, 20, 30), {50, kBaseGround}, Colour::Bytes(60, 40, 40)));
  // The posts overlap the tunnel's edges at 34 and 66 by two units, and the beam comes last so
  // that it covers the tops of both.
  Piece(c, RoundRect({30, 72, 36, kBaseGround}, 1), Ink::Wood, 2);
  Piece(c, RoundRect({64, 72, 70, kBaseGround}, 1), Ink::Wood, 2);
  Piece(c, RoundRect({26, 66, 74, 73}, 1.5f), Ink::Wood.Lighter(0.1f), 2);
  // Lantern.
  c.Soft(Circle({72, 80}, 4), 9, Colour::Bytes(255, 200, 90, 0.6f));
  c.Fill(Limb({72, 73}, 0.5f, {72, 76}, 0.5f), Ink::Line);
  Piece(c, RoundRect({69, 76, 75, 85}, 2), Colour::Bytes(255, 214, 110), 1.5f);
  // Rails and a cart.
  c.Fill(RoundRect({10, kBaseGround - 2, 90, kBaseGround}, 0.5f), Ink::StoneDark);
  // Ten sleepers, from 14 to 86, drawn over the rail and reaching below it.
  for (float x = 14; x < 90; x += 8) c.Fill(RoundRect({x, kBaseGround - 1.5f, x + 3, kBaseGround + 1.5f}, 0.5f), Ink::WoodDark);
  Piece(c, Polygon({{40, 100}, {62, 100}, {59, 112}, {43, 112}}), Ink::StoneDark.Lighter(0.2f), 2);
  // Centre 113 plus radius 3 puts the wheels on 116, the top of the rail; moving one means moving
  // the other.
  for (float x : {46.0f, 56.0f}) Piece(c, Circle({x, 113}, 3), Ink::Line.Lighter(0.2f), 1.2f);
  if (gold) {
    // The load is painted after the cart, whose rim is at 100, so the lumps overlap the rim and
    // look heaped.
    for (const Vec2& g : {Vec2{45, 99}, Vec2{51, 97}, Vec2{57, 99}}) Piece(c, Circle(g, 3.5f), Ink::Gold, 1.2f);
  } else {
    for (const Vec2& g : {Vec2{45, 99}, Vec2{51, 97}, Vec2{57, 99}}) Piece(c, Circle(g, 3.5f), Ink::Stone, 1.2f);
  }
}

// ---- Backgrounds (100 x 50 units) -----------------------------------------

constexpr float kHorizon = 30.0f;  // where the ground meets the scenery

void Sky(RasterCanvas& c, Colour top, Colour bottom) {
  // Fills the whole picture, so no transparent pixels remain for later layers. The blend ends four
  // units below the horizon, which means the sky is about 88% of the way to the bottom colour
  // where the ground begins.
  c.Fill(RoundRect({0, 0, 100, 50}, 0), Paint::Linear({0, 0}, top, {0, kHorizon + 4}, bottom));
}

void Cloud(RasterCanvas& c, Vec2 at, float size, Colour colour) {
  // Each circle's centre offset plus its radius ends one size below at.y, for instance 0.3 + 0.7,
  // so the puffs share a level base.
  const Shape cloud = Union({Circle(at, size), Circle({at.x - size, at.y + size * 0.3f}, size * 0.7f), Circle({at.x + size * 1.1f, at.y + size * 0.25f}, size * 0.75f),
                             RoundRect({at.x - size * 1.6f, at.y, at.x + size * 1.8f, at.y + size * 0.9f}, size * 0.45f)});
  c.Soft(cloud, size * 0.2f, colour);
}

// A rolling line of hills: the union of wide ellipses along the horizon.
void Hills(RasterCanvas& c, RandomSource& rng, float baseY, float height, Colour colour, float blur) {
  std::vector<Shape> bumps;
  // Centres are at most 18 apart and half-widths at least 9, so neighbouring bumps meet at the
  // base line. Starting at -10 and running to 115 covers both picture edges. Each draw advances
  // the caller's generator, so adding one shifts all later random placement.
  for (float x = -10; x < 115; x += rng.RangeFloat(10, 18)) {
    bumps.push_back(Ellipse({x, baseY}, rng.RangeFloat(9, 16), height * rng.RangeFloat(0.6f, 1.0f)));
  }
  bumps.push_back(RoundRect({0, baseY, 100, 50}, 0));
  // A blur of 0 takes the Fill path because Soft would use a tiny fixed blur in place of the
  // one-pixel edge and look jagged.
  if (blur > 0) {
    c.Soft(Union(std::move(bumps)), blur, colour);
  } else {
    c.Fill(Union(std::move(bumps)), colour);
  }
}

void Tree(RasterCanvas& c, Vec2 foot, float size, Colour leaves) {
  Piece(c, RoundRect({foot.x - size * 0.12f, foot.y - size * 0.9f, foot.x + size * 0.12f, foot.y}, size * 0.05f), Ink::WoodDark, size * 0.06f);
  const Shape crown = Union({Circle({foot.x, foot.y - size * 1.2f}, size * 0.5f), Circle({foot.x - size * 0.38f, foot.y - size * 0.9f}, size * 0.36f),
                             Circle({foot.x + size * 0.4f, foot.y - size * 0.92f}, size * 0.38f)});
  Piece(c, crown, leaves, size * 0.06f);
}

// Painted strictly from back to front, and one generator feeds all the scattered items. Reordering
// the loops changes both the overlaps and the layout a seed produces.
void Forest(RasterCanvas& c, uint32_t seed) {
  RandomSource rng(seed);
  Sky(c, Colour::Bytes(112, 190, 255), Colour::Bytes(214, 240, 255));
  for (int i = 0; i < 5; ++i) Cloud(c, {rng.RangeFloat(5, 95), rng.RangeFloat(4, 14)}, rng.RangeFloat(2.2f, 3.6f), Ink::White.WithAlpha(0.9f));
  Hills(c, rng, kHorizon - 4, 10, Colour::Bytes(150, 200, 220), 0.5f);
  Hills(c, rng, kHorizon - 1, 7, Colour::Bytes(110, 180, 130), 0);
  // A far row of bluish trees for depth, then the near row in varied greens.
  for (float x = 0; x < 104; x += rng.RangeFloat(4, 6)) Tree(c, {x, kHorizon - 1.5f}, rng.RangeFloat(3.5f, 5), Colour::Bytes(96, 164, 140));
  const Colour greens[] = {Colour::Bytes(70, 150, 80), Colour::Bytes(88, 166, 76), Colour::Bytes(60, 140, 96)};
  for (float x = 2; x < 100; x += rng.RangeFloat(7, 11)) {
    // The feet stand one unit below the horizon. The meadow, filled afterwards from the horizon
    // down, hides that unit, so the trees seem to grow from behind its edge. The index must stay
    // within the three greens.
    Tree(c, {x, kHorizon + 1}, rng.RangeFloat(6, 8.5f), greens[rng.Range(0, 2)]);
  }
  // Meadow and the dirt lane.
  c.Fill(RoundRect({0, kHorizon, 100, 50}, 0), Paint::Linear({0, kHorizon}, Colour::Bytes(128, 204, 92), {0, 50}, Colour::Bytes(84, 160, 70)));
  // Comes before the lane so that the path does not pick up the grass grain. Each ground texture
  // offsets the seed to get a pattern of its own.
  c.Texture(RoundRect({0, kHorizon, 100, 50}, 0), 1.2f, 0.12f, seed + 1);
  // Running from -2 to 102 pushes most of the rounded ends out of the picture, so the path seems
  // to continue on both sides.
  const Shape lane = RoundRect({-2, 35, 102, 44}, 3);
  c.Fill(lane, Paint::Linear({0, 35}, Colour::Bytes(222, 184, 128), {0, 44}, Colour::Bytes(196, 150, 98)));
  c.Texture(lane, 0.8f, 0.15f, seed + 2);
  // A thin translucent green strip centred on the lane's upper edge at 35 softens the change from
  // grass to dirt.
  c.Fill(RoundRect({-2, 34.6f, 102, 35.4f}, 0.4f), Colour::Bytes(96, 150, 70, 0.6f));
  // Foreground flowers, bushes and stones.
  for (int i = 0; i < 14; ++i) {
    // Flowers stay below 45.5 and the stones further down stay between 31.5 and 33.5, which leaves
    // the lane from 35 to 44 clear.
    const Vec2 at{rng.RangeFloat(0, 100), rng.RangeFloat(45.5f, 49.5f)};
    const Colour petal = i % 3 == 0 ? Colour::Bytes(255, 120, 160) : i % 3 == 1 ? Colour::Bytes(255, 230, 90) : Ink::White;
    c.Fill(Star(at, 5, 0.9f, 0.5f), petal);
    c.Fill(Circle(at, 0.3f), Ink::Gold.Darker(0.2f));
  }
  for (int i = 0; i < 5; ++i) {
    // Centred just below the picture's bottom edge, so only the upper part of each bush shows.
    const Vec2 at{rng.RangeFloat(0, 100), 50.5f};
    Piece(c, Union(Circle(at, 3), Circle({at.x + 2.5f, at.y + 0.5f}, 2.4f)), Colour::Bytes(80, 160, 70), 0.35f);
  }
  for (int i = 0; i < 6; ++i) {
    const Vec2 at{rng.RangeFloat(0, 100), rng.RangeFloat(31.5f, 33.5f)};
    Piece(c, Ellipse(at, 1.2f, 0.7f), Ink::Stone, 0.25f);
  }
}

void MineCave(RasterCanvas& c, uint32_t seed) {
  RandomSource rng(seed);
  Sky(c, Colour::Bytes(36, 26, 44), Colour::Bytes(86, 62, 70));
  // Roughens only the part above the horizon, turning the smooth gradient into rock; crystals and
  // timber follow and keep their clean surfaces.
  c.Texture(RoundRect({0, 0, 100, kHorizon}, 0), 3, 0.25f, seed);
  // Back wall crystals glowing in the dark.
  for (int i = 0; i < 9; ++i) {
    const Vec2 at{rng.RangeFloat(2, 98), rng.RangeFloat(10, 27)};
    const Colour glow = i % 2 == 0 ? Colour::Bytes(90, 220, 255) : Colour::Bytes(200, 120, 255);
    // The halo has to precede the crystal, or it would wash out the crystal's outline.
    c.Soft(Circle(at, 1.5f), 3, glow.WithAlpha(0.5f));
    Piece(c, Polygon({{at.x - 1, at.y + 1.2f}, {at.x - 0.2f, at.y - 2.6f}, {at.x + 1, at.y + 1.2f}}), glow, 0.25f);
  }
  // Stalactites hanging from the ceiling.
  for (float x = 0; x < 100; x += rng.RangeFloat(3, 7)) {
    const float len = rng.RangeFloat(3, 9);
    // The base lies at -1, above the picture, so the stalactite seems to grow out of the ceiling
    // with no visible upper edge.
    Piece(c, Polygon({{x - 2, -1}, {x + 0.3f, len}, {x + 2, -1}}), Colour::Bytes(70, 52, 64), 0.3f);
  }
  // Timber supports with lanterns.
  for (float x = 10; x < 100; x += 26) {
    // Frames repeat every 26 units with posts at x and x + 24, so the right post of one frame
    // touches the left post of the next at x + 25. The posts run two units past the horizon, where
    // the floor painted later covers them.
    Piece(c, RoundRect({x - 1, 8, x + 1, kHorizon + 2}, 0.3f), Ink::Wood, 0.3f);
    Piece(c, RoundRect({x + 23, 8, x + 25, kHorizon + 2}, 0.3f), Ink::Wood, 0.3f);
    Piece(c, RoundRect({x - 2, 7, x + 26, 9.5f}, 0.3f), Ink::Wood.Lighter(0.1f), 0.3f);
    c.Soft(Circle({x + 12, 12}, 1), 5, Colour::Bytes(255, 200, 90, 0.45f));
    Piece(c, RoundRect({x + 11, 10.5f, x + 13, 13.5f}, 0.6f), Colour::Bytes(255, 214, 110), 0.25f);
  }
  // Rocky floor with rails along the lane.
  c.Fill(RoundRect({0, kHorizon, 100, 50}, 0), Paint::Linear({0, kHorizon}, Colour::Bytes(120, 94, 84), {0, 50}, Colour::Bytes(74, 56, 58)));
  c.Texture(RoundRect({0, kHorizon, 100, 50}, 0), 1.0f, 0.2f, seed + 1);
  // Sleepers first, then both rails across them. They span 38 to 42 and the boulders start at 45,
  // so the track stays free apart from boulder tops.
  for (float x = -1; x < 101; x += 2.6f) c.Fill(RoundRect({x, 38, x + 1.2f, 42}, 0.2f), Ink::WoodDark);
  c.Fill(RoundRect({-1, 38.6f, 101, 39.2f}, 0.2f), Ink::Stone);
  c.Fill(RoundRect({-1, 40.8f, 101, 41.4f}, 0.2f), Ink::Stone);
  for (int i = 0; i < 8; ++i) {
    const Vec2 at{rng.RangeFloat(0, 100), rng.RangeFloat(45, 50)};
    Piece(c, Ellipse(at, rng.RangeFloat(1.5f, 3), rng.RangeFloat(1, 1.8f)), Colour::Bytes(100, 80, 80), 0.3f);
  }
}

void Volcano(RasterCanvas& c, uint32_t seed) {
  RandomSource rng(seed);
  Sky(c, Colour::Bytes(70, 30, 50), Colour::Bytes(255, 140, 70));
  for (int i = 0; i < 4; ++i) Cloud(c, {rng.RangeFloat(5, 95), rng.RangeFloat(3, 10)}, rng.RangeFloat(2.5f, 4), Colour::Bytes(90, 50, 60, 0.7f));
  // The volcano with its glowing crater and lava streams.
  const Shape mountain = Polygon({{18, kHorizon + 2}, {44, 9}, {56, 9}, {84, kHorizon + 2}});
  // Drawn before the mountain, whose rim is at 9, so the rock hides the lower half and the glow
  // seems to rise from inside the crater.
  c.Soft(Ellipse({50, 8}, 10, 4), 6, Colour::Bytes(255, 120, 40, 0.6f));
  Piece(c, mountain, Colour::Bytes(90, 56, 62), 0.4f);
  // Grain goes on before the lava, so the streams stay smooth and bright against the rough rock.
  c.Texture(mountain, 1.5f, 0.2f, seed);
  for (const auto& [a, b] : {std::pair<Vec2, Vec2>{{46, 10}, {40, 22}}, {{40, 22}, {36, kHorizon}}, {{54, 10}, {60, 24}}}) {
    c.Soft(Limb(a, 0.6f, b, 0.8f), 1.5f, Colour::Bytes(255, 120, 40, 0.7f));
    c.Fill(Limb(a, 0.5f, b, 0.7f), Colour::Bytes(255, 210, 100));
  }
  // Placed after the mountain and the lava so that these hills cover the foot of both and hide
  // where they end.
  Hills(c, rng, kHorizon - 1, 6, Colour::Bytes(70, 44, 52), 0);
  // Embers in the air.
  for (int i = 0; i < 24; ++i) {
    const Vec2 at{rng.RangeFloat(0, 100), rng.RangeFloat(2, kHorizon)};
    // The radius is far smaller than the blur, so an ember is nearly all halo and has no hard
    // edge.
    c.Soft(Circle(at, 0.2f), 0.7f, Colour::Bytes(255, 190, 90, 0.8f));
  }
  // Basalt ground with glowing cracks.
  c.Fill(RoundRect({0, kHorizon, 100, 50}, 0), Paint::Linear({0, kHorizon}, Colour::Bytes(96, 64, 64), {0, 50}, Colour::Bytes(52, 36, 44)));
  c.Texture(RoundRect({0, kHorizon, 100, 50}, 0), 1.0f, 0.22f, seed + 1);
  for (int i = 0; i < 7; ++i) {
    Vec2 at{rng.RangeFloat(0, 100), rng.RangeFloat(44, 49)};
    for (int k = 0; k < 3; ++k) {
      // Each segment starts where the last one ended, giving a jagged line of three pieces that
      // moves 6 to 12 units to the right and drifts at most 3 up or down.
      const Vec2 next{at.x + rng.RangeFloat(2, 4), at.y + rng.RangeFloat(-1, 1)};
      c.Soft(Limb(at, 0.15f, next, 0.15f), 0.8f, Colour::Bytes(255, 120, 40, 0.7f));
      c.Fill(Limb(at, 0.18f, next, 0.12f), Colour::Bytes(255, 200, 90));
      at = next;
    }
  }
  const Shape lane = RoundRect({-2, 35, 102, 44}, 3);
  // Translucent and painted last, so the ground's grain shows through. Cracks can wander up to
  // about 41, inside the lane, and are dimmed there instead of cutting across it.
  c.Fill(lane, Colour::Bytes(120, 84, 76, 0.55f));
}

}  // namespace

// The flags select the variant: true means the player's side for Castle but gold for Mine. A value
// outside these cases draws nothing.
void DrawBase(RasterCanvas& c, BaseKind kind, uint32_t seed) {
  switch (kind) {
    case BaseKind::PlayerCastle: Castle(c, true, seed); break;
    case BaseKind::EnemyCastle: Castle(c, false, seed); break;
    case BaseKind::EnemyMine: Mine(c, false, seed); break;
    case BaseKind::EnemyGoldMine: Mine(c, true, seed); break;
  }
}

// Each painter begins by filling all 100 x 50 units, so anything drawn on the canvas earlier in
// that area is covered.
void DrawBackground(RasterCanvas& c, Dungeon dungeon, uint32_t seed) {
  switch (dungeon) {
    case Dungeon::Forest: Forest(c, seed); break;
    case Dungeon::Mine: MineCave(c, seed); break;
    case Dungeon::Volcano: Volcano(c, seed); break;
  }
}

// Draws through a second canvas on the same image, so the caller's own scale and origin have no
// effect here. Coordinates still refer to the 100-unit box, but only x 34 to 96 is visible and, on
// a square image, y 19 to 81. The streak is cut off at the left.
void DrawProjectile(RasterCanvas& full, enumElement element, int style) {
  // Shots are small: the drawing below uses the middle of the design box,
  // so look at just that part and let it fill the picture.
  RasterCanvas c(full.Target(), 62, {34, 19});
  const ElementColours& colours = ColoursOf(element);
  const Colour core = colours.light;
  // Every shot flies to the right; a fading streak trails behind it.
  c.Fill(Polygon({{8, 50}, {62, 40}, {62, 60}}), Paint::Linear({8, 50}, colours.base.WithAlpha(0), {62, 50}, colours.base.WithAlpha(0.7f)));
  // The streak is already painted, so the body hides its wide end at 62. Any style not listed
  // falls through to the orb, which makes the default a fallback as well.
  switch (style) {
    case 1:  // fireball
      Glow(c, Circle({64, 50}, 16), 12, colours.base.WithAlpha(0.7f));
      // The hot centre lies ahead of the ball's middle, towards the direction of flight. The
      // tail's tip is 38 units from it, beyond the gradient's 30, so it has the plain base colour.
      c.Fill(Union(Circle({64, 50}, 16), Polygon({{64, 34}, {30, 50}, {64, 66}})), Paint::Radial({68, 48}, 30, Colour::Bytes(255, 250, 190), colours.base));
      break;
    case 2:  // seed or pea
      Piece(c, Circle({64, 50}, 14), colours.base, 3);
      Gloss(c, {59, 44}, 5, 3);
      break;
    case 3:  // wind blade
      // Cutting a circle of radius 24 at 44 out of one of radius 26 at 54 leaves a crescent that
      // bulges forwards, from 68 to 80 on the centre line.
      c.FillOutlined(Intersect(Subtract(Circle({54, 50}, 26), Circle({44, 50}, 24)), RoundRect({0, 20, 100, 80}, 0)),
                     Ink::White.WithAlpha(0.9f), colours.base, 2);
      break;
    case 4:  // ice shard
      Glow(c, Circle({64, 50}, 12), 8, colours.base.WithAlpha(0.6f));
      Piece(c, Polygon({{30, 50}, {58, 40}, {90, 50}, {58, 60}}), colours.light, 2.5f);
      break;
    case 5:  // laser bolt
      Glow(c, RoundRect({30, 44, 92, 56}, 6), 8, Colour::Bytes(255, 60, 60, 0.7f));
      c.Fill(RoundRect({30, 46, 92, 54}, 4), Colour::Bytes(255, 220, 220));
      break;
    case 6:  // cannon stone
      Piece(c, Circle({62, 50}, 18), Ink::StoneDark.Lighter(0.1f), 3);
      Gloss(c, {55, 42}, 6, 4, 0.5f);
      break;
    case 7:  // arrow of light
      Glow(c, Polygon({{20, 50}, {80, 40}, {96, 50}, {80, 60}}), 8, Ink::Gold.WithAlpha(0.7f));
      // The shaft widens from 4 units at the back to 8 at the head, and the head's tip at 96
      // touches the right edge of the view.
      c.Fill(Polygon({{20, 48}, {76, 46}, {76, 40}, {96, 50}, {76, 60}, {76, 54}, {20, 52}}), Colour::Bytes(255, 250, 210));
      break;
    case 8:  // shadow flame
      Glow(c, Circle({64, 50}, 14), 10, colours.accent.WithAlpha(0.6f));
      c.FillOutlined(Union(Circle({64, 50}, 13), Polygon({{64, 37}, {34, 44}, {64, 63}})), colours.base, colours.dark, 2);
      c.Fill(Circle({66, 48}, 5), colours.accent.Lighter(0.5f));
      break;
    case 9:  // stinger
      Piece(c, Polygon({{30, 46}, {70, 44}, {94, 50}, {70, 56}, {30, 54}}), colours.base, 2.5f);
      break;
    default:  // an orb of the element
      Glow(c, Circle({64, 50}, 15), 10, colours.base.WithAlpha(0.7f));
      c.Fill(Circle({64, 50}, 13), Paint::Radial({60, 46}, 16, Ink::White, core));
      break;
  }
}

void DrawManaDrop(RasterCanvas& c, int amount) {
  // 15 gives size 20 and 25 gives 26. The crystal's tip is 1.4 sizes above 54, so from an amount
  // of 46 upwards it passes y 0.
  const float size = 20.0f + (amount - 15) * 0.6f;
  Glow(c, Circle({50, 54}, size), size * 0.6f, Ink::Mana.WithAlpha(0.55f));
  const Shape crystal = Polygon({{50, 54 - size * 1.4f}, {50 + size * 0.8f, 54}, {50, 54 + size * 1.2f}, {50 - size * 0.8f, 54}});
  Piece(c, crystal, Ink::Mana, 3);
  // Covers only the upper right quarter, which reads as a lit facet.
  c.Fill(Polygon({{50, 54 - size * 1.4f}, {50 + size * 0.8f, 54}, {50, 54}}), Ink::White.WithAlpha(0.3f));
  // One sparkle below 20, two from 20 and three from 25, stepping from {68, 24} down and left to
  // {38, 44} and {8, 64}.
  for (int i = 0; i < (amount >= 25 ? 3 : amount >= 20 ? 2 : 1); ++i) Twinkle(c, {68.0f - i * 30, 24.0f + i * 20}, 8);
}

// Full strength needs a depth of half the blur, here 4 units, which is half the ellipse's height
// radius; the shadow is therefore mostly fade.
void DrawUnitShadow(RasterCanvas& c) { c.Soft(Ellipse({50, 12.5f}, 40, 8), 8, Colour::Bytes(20, 12, 30, 0.55f)); }

// The seed matters only for Smoke; the other shapes come out the same whatever it is.
void DrawParticle(RasterCanvas& c, ParticleShape shape, uint32_t seed) {
  const Colour white = Ink::White;
  switch (shape) {
    // Both ends of the gradient are the same white and only alpha falls, so the rim fades without
    // turning grey. It reaches zero exactly at the circle's edge.
    case ParticleShape::Glow: c.Fill(Circle({50, 50}, 48), Paint::Radial({50, 50}, 48, white, white.WithAlpha(0))); break;
    case ParticleShape::Spark: Twinkle(c, {50, 50}, 46); break;
    case ParticleShape::Smoke: {
      const Shape puff = Union({Circle({50, 52}, 26), Circle({34, 58}, 18), Circle({66, 58}, 18), Circle({44, 38}, 18), Circle({60, 40}, 16)});
      c.Soft(puff, 10, white.WithAlpha(0.8f));
      // Has to follow the Soft call, since Texture skips transparent pixels. It changes colour but
      // not alpha, so the puff keeps its faded outline.
      c.Texture(puff, 10, 0.25f, seed);
      break;
    }
    // Growing the distance field by 3 also rounds the five tips.
    case ParticleShape::Star: c.Fill(Grow(Star({50, 54}, 5, 40, 17), 3), white); break;
    // The band is 3 units deep on either side of radius 36, so full strength occurs only on that
    // centre line; it fades out at 27 and 45.
    case ParticleShape::Ring: c.Soft(Ring({50, 50}, 36, 6), 6, white); break;
    case ParticleShape::Flame:
      c.Soft(Union(Circle({50, 64}, 22), Limb({50, 64}, 20, {50, 12}, 2)), 6, white);
      break;
    case ParticleShape::Snow: DrawElementGlyph(c, enumElement::Ice, {50, 50}, 90, white); break;
    case ParticleShape::Leaf: c.Fill(Rotated(Ellipse({50, 50}, 20, 40), {50, 50}, 0.6f), white); break;
    case ParticleShape::Heart:
      // The triangle's top corners at 19 and 81 lie almost exactly on the outer edges of the two
      // circles at y 46, so the sides continue without a notch.
      c.Fill(Union({Circle({36, 40}, 18), Circle({64, 40}, 18), Polygon({{19, 46}, {81, 46}, {50, 86}})}), white);
      break;
    case ParticleShape::Coin: DrawCoinIcon(c); break;
  }
}
