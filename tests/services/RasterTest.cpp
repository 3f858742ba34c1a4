/*
 * Holds distance shapes, the canvas that fills them, pixel blending, noise and the PNG writer to
 * known results. A shape is called as a function of a point, and only the sign of its answer is
 * checked. The canvas tests look at the image instead, mostly by counting alpha bytes in its RGBA
 * buffer. The PNG test encodes an image and reads it back with a small decoder kept here, which
 * relies on the same checksum functions that another test pins to fixed values.
 */
#include "services/art/ImageFile.h"
#include "services/art/Raster.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct SignCase {
  const char* what;
  Shape shape;
  Vec2 inside;
  Vec2 outside;
};

TEST(RasterShapes, DistanceIsNegativeInsideAndPositiveOutside) {
  // Points sit near the edge that matters. For the round rect, (10.5, 10.5) is within the plain
  // rectangle but about 10.6 from the corner arc's centre (18, 18), beyond the radius of 8.
  // Swapping the two points of a half plane swaps its sides.
  const SignCase cases[] = {
      {"circle", Circle({50, 50}, 10), {55, 50}, {61, 50}},
      {"ellipse wide", Ellipse({50, 50}, 30, 5), {75, 50}, {50, 57}},
      {"round rect corner", RoundRect({10, 10, 40, 30}, 8), {20, 20}, {10.5f, 10.5f}},
      // A concave "L": the notch must count as outside.
      {"concave polygon", Polygon({{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 40}, {0, 40}}), {5, 30}, {30, 30}},
      {"tapered limb", Limb({10, 50}, 8, {60, 50}, 2), {14, 56}, {58, 55}},
      {"star tip and notch", Star({50, 50}, 5, 40, 15), {50, 15}, {72, 30}},
      {"subtract", Subtract(Circle({50, 50}, 20), Circle({50, 50}, 10)), {65, 50}, {52, 50}},
      {"intersect", Intersect(Circle({40, 50}, 15), Circle({60, 50}, 15)), {50, 50}, {30, 50}},
      {"lower half plane", HalfPlane({0, 50}, {100, 50}), {50, 60}, {50, 40}},
      {"upper half plane", HalfPlane({100, 50}, {0, 50}), {50, 40}, {50, 60}},
      {"rotated bar", Rotated(RoundRect({45, 10, 55, 90}, 0), {50, 50}, 1.5707963f), {80, 50}, {50, 80}},
      {"mirrored", MirroredX(Circle({20, 50}, 5), 50), {80, 50}, {20, 50}},
      {"moved", Moved(Circle({0, 0}, 5), {30, 30}), {30, 30}, {0, 0}},
      {"grown", Grow(Circle({50, 50}, 5), 5), {59, 50}, {61, 50}},
      {"ring", Ring({50, 50}, 20, 4), {70, 50}, {50, 50}},
  };
  for (const SignCase& c : cases) {
    // Both comparisons are strict, so a point exactly on the edge, at distance 0, would fail
    // either one.
    EXPECT_LT(c.shape(c.inside), 0.0f) << c.what;
    EXPECT_GT(c.shape(c.outside), 0.0f) << c.what;
  }
}

TEST(RasterShapes, BoundsContainTheShape) {
  const Shape shapes[] = {Rotated(Ellipse({30, 40}, 20, 6), {50, 50}, 0.7f), Limb({10, 10}, 3, {80, 60}, 9),
                          Star({50, 50}, 6, 30, 12, 0.3f), SmoothUnion(Circle({30, 50}, 10), Circle({60, 50}, 10), 6)};
  for (const Shape& s : shapes) {
    const Box b = s.Bounds();
    for (float y = 0; y <= 100; y += 1) {
      for (float x = 0; x <= 100; x += 1) {
        // Only points inside the shape are held against the box, so a box larger than needed still
        // passes. The 0.01 allows for float rounding.
        if (s({x, y}) < 0) {
          ASSERT_TRUE(x >= b.x0 - 0.01f && x <= b.x1 + 0.01f && y >= b.y0 - 0.01f && y <= b.y1 + 0.01f) << x << "," << y;
        }
      }
    }
  }
}

TEST(RasterCanvas, FillCoversInsideLeavesOutsideAndSmoothsTheEdge) {
  Image image(100, 100);
  // The canvas is 100 design units wide on 100 pixels, so a unit is one pixel here.
  RasterCanvas canvas(image, 100);
  canvas.Fill(Circle({50, 50}, 30), Colour::Bytes(255, 0, 0));
  EXPECT_EQ(image.At(50, 50), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(image.At(2, 2).a, 0);
  // The edge is anti-aliased: about one ring of pixels round the
  // circumference (2 pi 30 = 188) is partly covered, and nothing else.
  int partial = 0;
  // Alpha is the fourth byte of each pixel, hence the start at 3. Each true comparison adds 1.
  for (size_t i = 3; i < image.rgba.size(); i += 4) partial += image.rgba[i] > 0 && image.rgba[i] < 255;
  EXPECT_GT(partial, 120);
  EXPECT_LT(partial, 400);
}

TEST(RasterCanvas, DesignUnitsScaleWithTheImage) {
  // The same drawing at two sizes covers the same fraction of the image.
  for (int size : {64, 256}) {
    Image image(size, size);
    RasterCanvas canvas(image, 100);
    // A square of 50 by 50 units on a 100 by 100 canvas is a quarter of the area. At size 64 its
    // edges fall on pixels 16 and 48, and 32 * 32 / 4096 is 0.25.
    canvas.Fill(RoundRect({25, 25, 75, 75}, 0), Colour::Bytes(0, 0, 255));
    int covered = 0;
    for (size_t i = 3; i < image.rgba.size(); i += 4) covered += image.rgba[i] > 127;
    EXPECT_NEAR(static_cast<double>(covered) / (size * size), 0.25, 0.02) << size;
  }
}

TEST(RasterImage, BlendIsSourceOver) {
  Image image(1, 1);
  image.Set(0, 0, {0, 0, 255, 255});
  // Half-transparent red at full coverage leaves about 127.5 in both red and blue, so the checks
  // allow 1 either way for rounding.
  image.Blend(0, 0, Colour::Bytes(255, 0, 0, 0.5f), 1.0f);
  const Rgba p = image.At(0, 0);
  EXPECT_NEAR(p.r, 128, 1);
  EXPECT_NEAR(p.b, 127, 1);
  EXPECT_EQ(p.a, 255);
  // Half coverage of an opaque colour over transparency keeps the colour,
  // at half alpha.
  Image clear(1, 1);
  clear.Blend(0, 0, Colour::Bytes(10, 200, 30), 0.5f);
  EXPECT_EQ(clear.At(0, 0), (Rgba{10, 200, 30, 128}));
}

TEST(RasterNoise, StaysInRangeAndDependsOnTheSeed) {
  bool differs = false;
  // The 0.37 step lands mostly between whole coordinates, where the noise has to interpolate.
  for (float x = 0; x < 20; x += 0.37f) {
    const float a = FractalNoise(x, x * 0.5f, 1, 3);
    EXPECT_GE(a, 0.0f);
    EXPECT_LE(a, 1.0f);
    // One clear difference anywhere along the walk is enough.
    differs = differs || std::abs(a - FractalNoise(x, x * 0.5f, 2, 3)) > 0.01f;
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(ValueNoise(3.3f, 4.4f, 9), ValueNoise(3.3f, 4.4f, 9));
}

TEST(ImageFile, ChecksumsMatchTheirStandards) {
  const char* digits = "123456789";
  EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(digits), 9), 0xCBF43926u);
  const char* word = "Wikipedia";
  // The low half, 0x0398, is 920: one plus the sum of the nine character codes, 919.
  EXPECT_EQ(Adler32(reinterpret_cast<const uint8_t*>(word), 9), 0x11E60398u);
}

// Most significant byte first, as PNG and zlib store numbers: 00 00 00 C8 gives 200. Each byte is
// widened before its shift, and the caller must keep at + 3 within the vector.
uint32_t BigEndian(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | uint32_t{b[at + 3]};
}

// Reads back a PNG made of stored deflate blocks, checking every chunk's
// CRC and the zlib checksum on the way.
std::vector<uint8_t> DecodeStoredPng(const std::vector<uint8_t>& png, int& width, int& height) {
  std::vector<uint8_t> zlib;
  // Skips the eight signature bytes.
  size_t at = 8;
  // A chunk takes 12 bytes besides its data: four each for length, type and CRC.
  while (at + 12 <= png.size()) {
    const uint32_t length = BigEndian(png, at);
    const std::string type(png.begin() + at + 4, png.begin() + at + 8);
    // The CRC covers the type and the data but not the length field.
    EXPECT_EQ(BigEndian(png, at + 8 + length), Crc32(png.data() + at + 4, length + 4)) << type;
    if (type == "IHDR") {
      width = static_cast<int>(BigEndian(png, at + 8));
      height = static_cast<int>(BigEndian(png, at + 12));
    }
    // One zlib stream may be split over several IDAT chunks, so their data is joined before it is
    // parsed.
    if (type == "IDAT") zlib.insert(zlib.end(), png.begin() + at + 8, png.begin() + at + 8 + length);
    at += 12 + length;
  }
  std::vector<uint8_t> raw;
  // Skips the two-byte zlib header.
  size_t z = 2;
  bool last = false;
  while (!last && z + 5 <= zlib.size()) {
    last = zlib[z] & 1;
    // Unlike the PNG fields, a stored block's length is little-endian. Its complement follows, and
    // then the n raw bytes.
    const size_t n = zlib[z + 1] | zlib[z + 2] << 8;
    EXPECT_EQ(n ^ 0xffff, static_cast<size_t>(zlib[z + 3] | zlib[z + 4] << 8));
    raw.insert(raw.end(), zlib.begin() + z + 5, zlib.begin() + z + 5 + n);
    z += 5 + n;
  }
  // After the last block z rests on the stored Adler-32, which is taken over the unpacked bytes.
  EXPECT_EQ(BigEndian(zlib, z), Adler32(raw.data(), raw.size()));
  return raw;
}

TEST(ImageFile, PngHoldsThePixelsRowByRow) {
  // Big enough to need several stored blocks.
  Image image(200, 130);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Red and green hold the column and row, so each pixel is unique and a swapped axis, row or
      // channel shows up.
      image.Set(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y), static_cast<uint8_t>(255 - x)});
    }
  }
  const std::vector<uint8_t> png = EncodePng(image);
  ASSERT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
  int width = 0, height = 0;
  const std::vector<uint8_t> raw = DecodeStoredPng(png, width, height);
  EXPECT_EQ(width, 200);
  EXPECT_EQ(height, 130);
  // Each row is a filter byte plus 200 * 4 colour bytes, 801 in all. The 130 rows make 104130
  // bytes, more than the 65535 one stored block can hold.
  ASSERT_EQ(raw.size(), static_cast<size_t>((200 * 4 + 1) * 130));
  // Steps of 43 visit rows 0, 43, 86 and 129, so both the first and the last are checked.
  for (int y = 0; y < 130; y += 43) {
    EXPECT_EQ(raw[static_cast<size_t>(y) * 801], 0) << "filter byte";
    for (int x = 0; x < 200; x += 37) {
      const uint8_t* p = &raw[static_cast<size_t>(y) * 801 + 1 + static_cast<size_t>(x) * 4];
      const Rgba expected = image.At(x, y);
      EXPECT_EQ((Rgba{p[0], p[1], p[2], p[3]}), expected);
    }
  }
}

}  // namespace
