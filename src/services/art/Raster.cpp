/*
 * Turns shapes, paints and noise into RGBA pixels. Shape builders return closures that give a
 * signed distance for a point, together with a box; combinators wrap other closures, so a compound
 * shape is evaluated recursively at each sampled pixel. RasterCanvas converts the box to a pixel
 * range, samples pixel centres, turns distance into coverage and passes the Paint colour to
 * Image::Blend, which composites it over what is there. Draw order therefore decides what shows,
 * and Texture has to follow the fills it roughens because it edits existing pixels. The canvas
 * holds a reference to its Image, so the image must outlive it.
 */
#include "services/art/Raster.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Eases from 0 to 1 with zero slope at both ends, so fades built on it show no crease where they
// start or stop. The edges must differ, since their gap is the divisor.
float SmoothStep(float edge0, float edge1, float x) {
  const float t = Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

// Clamps first so out-of-range values cannot wrap, then rounds to nearest: 0.5 becomes 127.5 and
// then 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

// ---- Colour ---------------------------------------------------------------

Colour Colour::Bytes(int r, int g, int b, float a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

Colour Colour::Lighter(float amount) const {
  return {r + (1 - r) * amount, g + (1 - g) * amount, b + (1 - b) * amount, a};
}

Colour Colour::Darker(float amount) const {
  // Shadows lean slightly towards violet rather than plain black: it keeps
  // the shading of warm colours from turning muddy.
  const Colour shade{0.16f, 0.10f, 0.24f, 1};
  // Amount 1 gives the shade itself, not black, so a channel already below the shade's value rises
  // slightly instead of falling.
  return {r + (shade.r - r) * amount, g + (shade.g - g) * amount, b + (shade.b - b) * amount, a};
}

Colour Colour::WithAlpha(float alpha) const { return {r, g, b, alpha}; }

Colour Colour::Saturated(float amount) const {
  // The weights add up to 1, so a grey input is left unchanged. Amounts above 1 overshoot: pure
  // red at 1.2 gives 0.3 + 0.7 * 1.2 = 1.14 for red and -0.06 for the others, hence the clamps.
  const float grey = 0.3f * r + 0.59f * g + 0.11f * b;
  return {Clamp01(grey + (r - grey) * amount), Clamp01(grey + (g - grey) * amount),
          Clamp01(grey + (b - grey) * amount), a};
}

// Alpha is interpolated along with the channels, and t is not clamped here; Paint::At limits it
// before calling.
Colour Colour::Mix(const Colour& x, const Colour& y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// ---- Image ----------------------------------------------------------------

Image::Image(int w, int h) : width(std::max(0, w)), height(std::max(0, h)) {
  // Widening before the multiplication keeps large sizes from overflowing int. Negative sizes have
  // already become 0, which leaves an empty buffer.
  rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

Rgba Image::At(int x, int y) const {
  // Reads outside the image give transparent black, and Set and Blend ignore such pixels, so
  // callers may draw across the edges freely.
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  const size_t i = (static_cast<size_t>(y) * width + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void Image::Set(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const size_t i = (static_cast<size_t>(y) * width + x) * 4;
  rgba[i] = c.r;
  rgba[i + 1] = c.g;
  rgba[i + 2] = c.b;
  rgba[i + 3] = c.a;
}

void Image::Blend(int x, int y, const Colour& c, float coverage) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const float sa = Clamp01(c.a * coverage);
  // Leaving early also guarantees that outA below is above zero, which the division in the channel
  // step relies on.
  if (sa <= 0.0f) return;
  const size_t i = (static_cast<size_t>(y) * width + x) * 4;
  const float da = rgba[i + 3] / 255.0f;
  const float outA = sa + da * (1.0f - sa);
  // The share of the old pixel that survives. Over a transparent pixel it is 0, so the new colour
  // is stored undiluted and only alpha carries the coverage: no dark fringe appears. Half-covered
  // red over opaque black gives 0.5 / 1, stored as 128.
  const float keep = da * (1.0f - sa);
  auto channel = [&](size_t k, float src) {
    const float dst = rgba[i + k] / 255.0f;
    rgba[i + k] = ToByte((src * sa + dst * keep) / outA);
  };
  channel(0, c.r);
  channel(1, c.g);
  channel(2, c.b);
  rgba[i + 3] = ToByte(outA);
}

void Image::Paste(const Image& source, int x, int y) {
  for (int sy = 0; sy < source.height; ++sy) {
    for (int sx = 0; sx < source.width; ++sx) {
      const Rgba p = source.At(sx, sy);
      // Skips transparent source pixels early; the others are blended, not copied, so translucent
      // edges mix with what lies underneath.
      if (p.a == 0) continue;
      Blend(x + sx, y + sy, {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f}, 1.0f);
    }
  }
}

int Image::DistinctColours(int limit) const {
  std::unordered_set<uint32_t> seen;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    // Packs the four bytes into one key, so pixels differing only in alpha count as distinct too.
    seen.insert(uint32_t{rgba[i]} | uint32_t{rgba[i + 1]} << 8 | uint32_t{rgba[i + 2]} << 16 |
                uint32_t{rgba[i + 3]} << 24);
    // Stops scanning once the answer can no longer matter, which bounds the set's size on large,
    // colourful pictures.
    if (static_cast<int>(seen.size()) >= limit) break;
  }
  return static_cast<int>(seen.size());
}

// ---- Geometry -------------------------------------------------------------

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
// Because y grows downwards, a positive angle turns clockwise on screen: {1, 0} turned by a
// quarter goes to {0, 1}, which points down.
Vec2 Rotate(Vec2 v, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Box Box::Join(const Box& a, const Box& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// ---- Shapes ---------------------------------------------------------------

Shape Circle(Vec2 c, float r) {
  return Shape([c, r](Vec2 p) { return Length(p - c) - r; }, {c.x - r, c.y - r, c.x + r, c.y + r});
}

Shape Ellipse(Vec2 c, float rx, float ry) {
  // Keeps the divisions by the radii below finite when a radius is zero or negative.
  rx = std::max(rx, 0.01f);
  ry = std::max(ry, 0.01f);
  return Shape(
      [c, rx, ry](Vec2 p) {
        // A close approximation of the true distance, exact on the edge,
        // which is all the anti-aliasing needs.
        const Vec2 q = p - c;
        const float k0 = Length({q.x / rx, q.y / ry});
        const float k1 = Length({q.x / (rx * rx), q.y / (ry * ry)});
        // At the centre both lengths vanish and the quotient would be 0 / 0, so the distance to
        // the nearer edge is returned directly.
        if (k1 < 1e-6f) return -std::min(rx, ry);
        return k0 * (k0 - 1.0f) / k1;
      },
      {c.x - rx, c.y - ry, c.x + rx, c.y + ry});
}

Shape RoundRect(Box b, float radius) {
  const Vec2 centre{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
  const Vec2 half{(b.x1 - b.x0) / 2, (b.y1 - b.y0) / 2};
  // A corner cannot be rounder than half the shorter side, so an oversized radius yields a pill or
  // circle. The box must not be inverted, or the clamp range would be invalid.
  radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  return Shape(
      [centre, half, radius](Vec2 p) {
        // Folds all four corners onto one and measures from the centre of its arc. Positive qx and
        // qy together mean the corner zone; otherwise the larger of the two decides, which gives
        // straight sides and a negative interior.
        const float qx = std::abs(p.x - centre.x) - half.x + radius;
        const float qy = std::abs(p.y - centre.y) - half.y + radius;
        const float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
      },
      b);
}

Shape Polygon(std::vector<Vec2> v) {
  Box bounds{1e9f, 1e9f, -1e9f, -1e9f};
  for (const Vec2& p : v) bounds = Box::Join(bounds, {p.x, p.y, p.x, p.y});
  // Fewer than three points enclose nothing: the huge distance gives zero coverage everywhere.
  if (v.size() < 3) return Shape([](Vec2) { return 1e9f; }, {0, 0, 0, 0});
  return Shape(
      [v = std::move(v)](Vec2 p) {
        float d = Dot(p - v[0], p - v[0]);
        float sign = 1.0f;
        const size_t n = v.size();
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
          const Vec2 e = v[j] - v[i];
          const Vec2 w = p - v[i];
          // Finds the closest point on the edge, held between its two ends. Squared distances are
          // compared so that a single square root at the end is enough.
          const float t = std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
          const Vec2 b = w - e * t;
          d = std::min(d, Dot(b, b));
          const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
          // Counts crossings of a horizontal line through p. Each crossing on one side of p flips
          // the sign, so an odd number means inside, whatever the winding direction; concave
          // outlines work as well.
          if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
        }
        return sign * std::sqrt(d);
      },
      bounds);
}

Shape Limb(Vec2 a, float ra, Vec2 b, float rb) {
  const Box bounds = Box::Join({a.x - ra, a.y - ra, a.x + ra, a.y + ra}, {b.x - rb, b.y - rb, b.x + rb, b.y + rb});
  const Vec2 ab = b - a;
  const float h = Dot(ab, ab);
  const float diff = ra - rb;
  // Besides covering nested ends, this keeps h - diff * diff positive for the square root below
  // and h away from zero as a divisor.
  if (h <= diff * diff + 1e-6f) {
    // One end swallows the other: the limb is just its bigger end.
    return ra >= rb ? Circle(a, ra) : Circle(b, rb);
  }
  return Shape(
      [a, ab, h, ra, rb, diff](Vec2 p) {
        // Distance to a capsule whose two ends have different radii.
        const Vec2 w = p - a;
        // Coordinates relative to the axis, divided by its length: q.x is the sideways offset,
        // folded by abs, and q.y runs from 0 at a to 1 at b.
        Vec2 q{(w.x * ab.y - w.y * ab.x) / h, Dot(w, ab) / h};
        q.x = std::abs(q.x);
        const Vec2 c{std::sqrt(h - diff * diff), diff};
        const float k = Cross(c, q);
        const float m = Dot(c, q);
        const float n = Dot(q, q);
        // k tells which part is nearest: below 0 the round end at a, above c.x the round end at b,
        // and in between the slanted side that touches both circles.
        if (k < 0.0f) return std::sqrt(h * n) - ra;
        if (k > c.x) return std::sqrt(h * (n + 1.0f - 2.0f * q.y)) - rb;
        return m - ra;
      },
      bounds);
}

Shape Ring(Vec2 c, float radius, float thickness) {
  const float outer = radius + thickness / 2;
  return Shape([c, radius, thickness](Vec2 p) { return std::abs(Length(p - c) - radius) - thickness / 2; },
               {c.x - outer, c.y - outer, c.x + outer, c.y + outer});
}

Shape Star(Vec2 c, int points, float outer, float inner, float rotation) {
  std::vector<Vec2> v;
  points = std::max(points, 2);
  for (int i = 0; i < points * 2; ++i) {
    // Tips and notches alternate, half a tip apart: five points give ten vertices 36 degrees
    // apart. Sine for x and minus cosine for y put angle 0 straight up.
    const float angle = rotation + static_cast<float>(i) * 3.14159265f / points;
    const float r = (i % 2 == 0) ? outer : inner;
    v.push_back({c.x + std::sin(angle) * r, c.y - std::cos(angle) * r});
  }
  return Polygon(std::move(v));
}

Shape HalfPlane(Vec2 a, Vec2 b) {
  const Vec2 dir = b - a;
  const float len = std::max(Length(dir), 1e-6f);
  // Dividing by the length turns the cross product into a true distance. For a {0,50}, b {100,50}
  // and p {50,80} it is -(100 * 30) / 100 = -30, so p is inside.
  return Shape([a, dir, len](Vec2 p) { return -Cross(dir, p - a) / len; }, {-1e5f, -1e5f, 1e5f, 1e5f});
}

Shape Union(const Shape& a, const Shape& b) {
  return Shape([a, b](Vec2 p) { return std::min(a(p), b(p)); }, Box::Join(a.Bounds(), b.Bounds()));
}

Shape Union(std::vector<Shape> shapes) {
  if (shapes.empty()) return Shape([](Vec2) { return 1e9f; }, {0, 0, 0, 0});
  Box bounds = shapes.front().Bounds();
  for (const Shape& s : shapes) bounds = Box::Join(bounds, s.Bounds());
  return Shape(
      [shapes = std::move(shapes)](Vec2 p) {
        float d = 1e9f;
        for (const Shape& s : shapes) d = std::min(d, s(p));
        return d;
      },
      bounds);
}

Shape SmoothUnion(const Shape& a, const Shape& b, float k) {
  return Shape(
      [a, b, k](Vec2 p) {
        const float da = a(p), db = b(p);
        // Where the distances differ by k or more, h reaches 0 or 1 and this equals a plain union.
        // Where they are equal, h is 0.5 and the result drops by k / 4, which fills the crease. k
        // must be positive.
        const float h = Clamp01(0.5f + 0.5f * (db - da) / k);
        return db + (da - db) * h - k * h * (1.0f - h);
      },
      Box::Join(a.Bounds(), b.Bounds()).Grown(k));
}

Shape Subtract(const Shape& from, const Shape& cut) {
  return Shape([from, cut](Vec2 p) { return std::max(from(p), -cut(p)); }, from.Bounds());
}

Shape Intersect(const Shape& a, const Shape& b) {
  const Box& ba = a.Bounds();
  const Box& bb = b.Bounds();
  // Boxes that do not overlap give an inverted box, for which the pixel loops have little or
  // nothing to visit.
  const Box bounds{std::max(ba.x0, bb.x0), std::max(ba.y0, bb.y0), std::min(ba.x1, bb.x1), std::min(ba.y1, bb.y1)};
  return Shape([a, b](Vec2 p) { return std::max(a(p), b(p)); }, bounds);
}

Shape Grow(const Shape& shape, float by) {
  // Shrinking keeps the original box, which is larger than needed but still valid.
  return Shape([shape, by](Vec2 p) { return shape(p) - by; }, shape.Bounds().Grown(std::max(by, 0.0f)));
}

Shape Rotated(const Shape& shape, Vec2 pivot, float radians) {
  // The bounds of the rotated box: rotate its corners.
  const Box& b = shape.Bounds();
  Box bounds{1e9f, 1e9f, -1e9f, -1e9f};
  for (Vec2 corner : {Vec2{b.x0, b.y0}, Vec2{b.x1, b.y0}, Vec2{b.x0, b.y1}, Vec2{b.x1, b.y1}}) {
    const Vec2 r = pivot + Rotate(corner - pivot, radians);
    bounds = Box::Join(bounds, {r.x, r.y, r.x, r.y});
  }
  // The sample point is turned backwards and the unrotated shape is asked, which has the same
  // effect as turning the shape forwards.
  return Shape([shape, pivot, radians](Vec2 p) { return shape(pivot + Rotate(p - pivot, -radians)); }, bounds);
}

Shape Moved(const Shape& shape, Vec2 by) {
  const Box& b = shape.Bounds();
  return Shape([shape, by](Vec2 p) { return shape(p - by); }, {b.x0 + by.x, b.y0 + by.y, b.x1 + by.x, b.y1 + by.y});
}

Shape MirroredX(const Shape& shape, float axisX) {
  const Box& b = shape.Bounds();
  // The box's left and right sides trade places: mirrored about 50, a span of 0 to 10 becomes 90
  // to 100.
  return Shape([shape, axisX](Vec2 p) { return shape({2 * axisX - p.x, p.y}); },
               {2 * axisX - b.x1, b.y0, 2 * axisX - b.x0, b.y1});
}

// ---- Paint ----------------------------------------------------------------

Paint::Paint(Colour solid) : c0_(solid) {}

Paint Paint::Linear(Vec2 a, Colour ca, Vec2 b, Colour cb) {
  Paint p(ca);
  p.kind_ = Kind::Linear;
  p.a_ = a;
  p.b_ = b;
  p.c1_ = cb;
  return p;
}

Paint Paint::Radial(Vec2 centre, float radius, Colour inner, Colour outer) {
  Paint p(inner);
  p.kind_ = Kind::Radial;
  p.a_ = centre;
  p.radius_ = std::max(radius, 1e-3f);
  p.c1_ = outer;
  return p;
}

Paint Paint::Lit(Vec2 centre, float radius, Colour base) {
  Paint p(base.Lighter(0.38f));
  p.kind_ = Kind::Lit;
  p.radius_ = std::max(radius, 1e-3f);
  // The highlight sits up and to the left of the centre, and At measures distance from here, not
  // from the centre.
  p.a_ = {centre.x - radius * 0.35f, centre.y - radius * 0.45f};  // the highlight
  p.c1_ = base;
  p.c2_ = base.Darker(0.38f);
  return p;
}

Colour Paint::At(Vec2 p) const {
  switch (kind_) {
    case Kind::Solid:
      return c0_;
    case Kind::Linear: {
      const Vec2 ab = b_ - a_;
      const float t = Clamp01(Dot(p - a_, ab) / std::max(Dot(ab, ab), 1e-6f));
      return Colour::Mix(c0_, c1_, t);
    }
    case Kind::Radial:
      return Colour::Mix(c0_, c1_, Clamp01(Length(p - a_) / radius_));
    case Kind::Lit: {
      // With radius 10 the ramp is 17.5 units long: light to base until 7.9, plain base until
      // 8.75, then towards the dark tone. The flat stretch joins the two blends without a step.
      const float t = Length(p - a_) / (radius_ * 1.75f);
      if (t < 0.45f) return Colour::Mix(c0_, c1_, SmoothStep(0.0f, 0.45f, t));
      return Colour::Mix(c1_, c2_, SmoothStep(0.5f, 1.0f, t));
    }
  }
  return c0_;
}

// ---- Noise ----------------------------------------------------------------

namespace {
float LatticeValue(int x, int y, uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so negative coordinates and large seeds still give a
  // repeatable value.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffff) / 16777215.0f;
}
}  // namespace

float ValueNoise(float x, float y, uint32_t seed) {
  // floor, not truncation, keeps the cell fraction within 0..1 for negative coordinates, so the
  // pattern continues smoothly across zero.
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const float a = LatticeValue(ix, iy, seed), b = LatticeValue(ix + 1, iy, seed);
  const float c = LatticeValue(ix, iy + 1, seed), d = LatticeValue(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float FractalNoise(float x, float y, uint32_t seed, int octaves) {
  float sum = 0, weight = 0, amplitude = 1, frequency = 1;
  for (int i = 0; i < std::max(octaves, 1); ++i) {
    // Each octave gets its own seed so that the layers do not share lattice values. Dividing by
    // the total weight, 1.75 for three octaves, brings the sum back to 0..1.
    sum += ValueNoise(x * frequency, y * frequency, seed + static_cast<uint32_t>(i) * 101u) * amplitude;
    weight += amplitude;
    amplitude *= 0.5f;
    frequency *= 2.0f;
  }
  return sum / weight;
}

// ---- RasterCanvas ---------------------------------------------------------------

RasterCanvas::RasterCanvas(Image& image, float unitsWide, Vec2 origin)
    : image_(image), scale_(image.width / std::max(unitsWide, 1e-3f)), origin_(origin) {}

template <typename CoverageFn>
void RasterCanvas::Rasterise(const Box& bounds, const Paint& paint, CoverageFn coverage) {
  // The extra pixel on each side leaves room for the soft half pixel outside an edge; limiting to
  // the image makes off-canvas shapes cheap.
  const int x0 = std::max(0, static_cast<int>(std::floor((bounds.x0 - origin_.x) * scale_)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor((bounds.y0 - origin_.y) * scale_)) - 1);
  const int x1 = std::min(image_.width - 1, static_cast<int>(std::ceil((bounds.x1 - origin_.x) * scale_)) + 1);
  const int y1 = std::min(image_.height - 1, static_cast<int>(std::ceil((bounds.y1 - origin_.y) * scale_)) + 1);
  const float inv = 1.0f / scale_;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const Vec2 p{origin_.x + (x + 0.5f) * inv, origin_.y + (y + 0.5f) * inv};
      const float cov = coverage(p);
      if (cov > 0.0f) image_.Blend(x, y, paint.At(p), cov);
    }
  }
}

void RasterCanvas::Fill(const Shape& shape, const Paint& paint) {
  // Coverage runs from 1 half a pixel inside the edge, through 0.5 on it, to 0 half a pixel
  // outside. Multiplying by scale_ keeps that ramp one pixel wide at any size.
  Rasterise(shape.Bounds(), paint, [&](Vec2 p) { return Clamp01(0.5f - shape(p) * scale_); });
}

void RasterCanvas::Stroke(const Shape& shape, float width, const Paint& paint) {
  Rasterise(shape.Bounds().Grown(width), paint,
            [&](Vec2 p) { return Clamp01(0.5f - (std::abs(shape(p)) - width / 2) * scale_); });
}

void RasterCanvas::FillOutlined(const Shape& shape, const Paint& paint, Colour outline, float width) {
  if (width > 0) {
    // Paints the enlarged silhouette first and lets Fill cover its interior, so a translucent
    // paint lets the outline colour show through.
    Rasterise(shape.Bounds().Grown(width), outline, [&](Vec2 p) { return Clamp01(0.5f - (shape(p) - width) * scale_); });
  }
  Fill(shape, paint);
}

void RasterCanvas::Soft(const Shape& shape, float blur, Colour colour) {
  blur = std::max(blur, 1e-3f);
  // Full strength is reached half a blur inside the edge and zero one blur outside; on the edge
  // itself coverage is about 0.74.
  Rasterise(shape.Bounds().Grown(blur), colour, [&](Vec2 p) { return 1.0f - SmoothStep(-blur * 0.5f, blur, shape(p)); });
}

void RasterCanvas::Texture(const Shape& region, float featureSize, float strength, uint32_t seed) {
  const Box& b = region.Bounds();
  const int x0 = std::max(0, static_cast<int>(std::floor((b.x0 - origin_.x) * scale_)));
  const int y0 = std::max(0, static_cast<int>(std::floor((b.y0 - origin_.y) * scale_)));
  const int x1 = std::min(image_.width - 1, static_cast<int>(std::ceil((b.x1 - origin_.x) * scale_)));
  const int y1 = std::min(image_.height - 1, static_cast<int>(std::ceil((b.y1 - origin_.y) * scale_)));
  const float inv = 1.0f / scale_;
  const float freq = 1.0f / std::max(featureSize, 1e-3f);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const Vec2 p{origin_.x + (x + 0.5f) * inv, origin_.y + (y + 0.5f) * inv};
      const float cov = Clamp01(0.5f - region(p) * scale_);
      if (cov <= 0) continue;
      const size_t i = (static_cast<size_t>(y) * image_.width + x) * 4;
      // Transparent pixels stay untouched and alpha is never written, so the grain cannot extend a
      // drawing's silhouette.
      if (image_.rgba[i + 3] == 0) continue;
      // Noise is recentred around zero: above 0.5 lightens, below darkens. With strength 0.2 and
      // noise 0.75, n is 0.1 and a channel of 0.5 becomes 0.55. Coverage fades the effect at the
      // region's edge.
      const float n = (FractalNoise(p.x * freq, p.y * freq, seed, 3) - 0.5f) * 2.0f * strength * cov;
      for (size_t k = 0; k < 3; ++k) {
        const float v = image_.rgba[i + k] / 255.0f;
        image_.rgba[i + k] = ToByte(n >= 0 ? v + (1 - v) * n : v * (1 + n));
      }
    }
  }
}

void RasterCanvas::FillWhere(Box bounds, const std::function<float(Vec2)>& coverage, const Paint& paint) {
  // Rasterise pads the box, so the function is also asked about points just outside; it has to
  // return 0 there if a hard limit matters.
  Rasterise(bounds, paint, [&](Vec2 p) { return Clamp01(coverage(p)); });
}
