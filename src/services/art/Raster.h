#pragma once
// A small raster toolkit for the game's generated art. Every shape is a
// signed distance field (negative inside, in design units), so one fill
// routine gives anti-aliased edges, outlines, soft shadows and glows alike,
// and a drawing made in design units renders crisply at any pixel size.
#include <cstdint>
#include <functional>
#include <vector>

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

// A colour for painting: channels 0..1, straight (not premultiplied) alpha.
struct Colour {
  float r = 0, g = 0, b = 0, a = 1;

  static Colour Bytes(int r, int g, int b, float a = 1.0f);
  Colour Lighter(float amount) const;  // towards white
  Colour Darker(float amount) const;   // towards black
  Colour WithAlpha(float alpha) const;
  Colour Saturated(float amount) const;  // < 1 towards grey, > 1 more vivid
  static Colour Mix(const Colour& a, const Colour& b, float t);
};

// RGBA8 pixels, row-major, top row first (the byte order SDL calls ABGR8888
// on little-endian machines).
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  Image() = default;
  Image(int w, int h);  // fully transparent

  bool Empty() const { return width <= 0 || height <= 0; }
  Rgba At(int x, int y) const;
  void Set(int x, int y, Rgba colour);
  // Source-over blend of `colour` with weight `coverage` (0..1).
  void Blend(int x, int y, const Colour& colour, float coverage);
  // Draws `source` over this image with its top-left corner at (x, y).
  void Paste(const Image& source, int x, int y);
  // Number of distinct pixel values (capped at `limit`), used to tell real
  // pictures from flat fills.
  int DistinctColours(int limit = 64) const;
};

struct Vec2 {
  float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
float Length(Vec2 v);
float Dot(Vec2 a, Vec2 b);
Vec2 Rotate(Vec2 v, float radians);

// Axis-aligned bounds in design units.
struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Box Grown(float by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
  static Box Join(const Box& a, const Box& b);
};

// A signed distance field with the box outside which it is certainly > 0.
class Shape {
 public:
  using Distance = std::function<float(Vec2)>;
  Shape(Distance distance, Box bounds) : distance_(std::move(distance)), bounds_(bounds) {}

  float operator()(Vec2 p) const { return distance_(p); }
  const Box& Bounds() const { return bounds_; }

 private:
  Distance distance_;
  Box bounds_;
};

Shape Circle(Vec2 centre, float radius);
Shape Ellipse(Vec2 centre, float rx, float ry);
Shape RoundRect(Box box, float radius);
Shape Polygon(std::vector<Vec2> points);
// A capsule from a (radius ra) to b (radius rb): limbs, tails, horns, stems.
Shape Limb(Vec2 a, float ra, Vec2 b, float rb);
Shape Ring(Vec2 centre, float radius, float thickness);
// Regular star with `points` tips; rotation 0 puts a tip straight up.
Shape Star(Vec2 centre, int points, float outer, float inner, float rotation = 0);
// The half-plane on the right-hand side of the direction a->b as seen on
// screen (y grows downwards): HalfPlane({0,50},{100,50}) is the lower half.
Shape HalfPlane(Vec2 a, Vec2 b);

Shape Union(const Shape& a, const Shape& b);
Shape Union(std::vector<Shape> shapes);
Shape SmoothUnion(const Shape& a, const Shape& b, float k);  // blobby join
Shape Subtract(const Shape& from, const Shape& cut);
Shape Intersect(const Shape& a, const Shape& b);
Shape Grow(const Shape& shape, float by);  // negative shrinks
Shape Rotated(const Shape& shape, Vec2 pivot, float radians);
Shape Moved(const Shape& shape, Vec2 by);
Shape MirroredX(const Shape& shape, float axisX);

// Colour as a function of position.
class Paint {
 public:
  Paint(Colour solid);  // NOLINT: a colour paints itself
  static Paint Linear(Vec2 a, Colour ca, Vec2 b, Colour cb);
  static Paint Radial(Vec2 centre, float radius, Colour inner, Colour outer);
  // A ball lit from the upper left: light near the top-left, base colour in
  // the middle, dark towards the lower right. The game's one shading rule.
  static Paint Lit(Vec2 centre, float radius, Colour base);
  Colour At(Vec2 p) const;

 private:
  enum class Kind { Solid, Linear, Radial, Lit } kind_ = Kind::Solid;
  Vec2 a_, b_;
  float radius_ = 1;
  Colour c0_, c1_, c2_;
};

// Value noise in [0, 1], smooth, deterministic per seed.
float ValueNoise(float x, float y, uint32_t seed);
// Sum of octaves of value noise, in [0, 1].
float FractalNoise(float x, float y, uint32_t seed, int octaves);

// Draws shapes on an image in design units. The view maps a design-space
// rectangle of `unitsWide` units across (starting at `origin`) onto the
// image's width; the height follows at the same scale.
class RasterCanvas {
 public:
  explicit RasterCanvas(Image& image, float unitsWide = 100, Vec2 origin = {0, 0});

  float PixelsPerUnit() const { return scale_; }
  Image& Target() { return image_; }

  void Fill(const Shape& shape, const Paint& paint);
  // A line of `width` centred on the shape's edge.
  void Stroke(const Shape& shape, float width, const Paint& paint);
  // The shape with an outline of `width` around the outside, the game's
  // cartoon look.
  void FillOutlined(const Shape& shape, const Paint& paint, Colour outline, float width);
  // A blurred copy: coverage fades over `blur` units outside the edge.
  void Soft(const Shape& shape, float blur, Colour colour);
  // Lightens (positive strength) or darkens the pixels inside `region` by
  // fractal noise of the given feature size.
  void Texture(const Shape& region, float featureSize, float strength, uint32_t seed);
  // Fills with a colour from `paint` blended with `coverage(p)` in [0,1]
  // everywhere inside `bounds`; the general form behind gradients over the
  // whole image.
  void FillWhere(Box bounds, const std::function<float(Vec2)>& coverage, const Paint& paint);

 private:
  template <typename CoverageFn>
  void Rasterise(const Box& bounds, const Paint& paint, CoverageFn coverage);

  Image& image_;
  float scale_;
  Vec2 origin_;
};
