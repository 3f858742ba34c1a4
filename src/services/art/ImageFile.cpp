/*
 * Turns an in-memory RGBA image into PNG bytes, saves them to disk, and tiles many images onto one
 * sheet. EncodePng gathers the scanlines, wraps them in a zlib stream and passes them to a chunk
 * writer that adds length and CRC; WritePng stores the result. ContactSheet yields another Image,
 * which can take the same path. The only state kept between calls is a CRC table, filled once and
 * then just read.
 */
#include "services/art/ImageFile.h"

#include "platform/Log.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace {

// Big-endian, as PNG chunk fields and the zlib trailer require: 13 becomes 00 00 00 0D.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  // Kept as an index, not a pointer, because the inserts below may reallocate the buffer.
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  // The CRC covers type and data but not the length, hence the extra 4: a 13-byte IHDR is summed
  // over 17 bytes.
  PutU32(out, Crc32(out.data() + typeAt, data.size() + 4));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> z{0x78, 0x01};
  size_t at = 0;
  // Runs at least once, so empty input still gets the final block that must end a deflate stream.
  // 65536 bytes give a block of 65535, then a last one of 1.
  do {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    const bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);
    // The length and its complement go low byte first, unlike the checksum at the end; their
    // 16-bit width is what limits a block to 65535 bytes.
    z.push_back(static_cast<uint8_t>(n & 0xff));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n & 0xff));
    z.push_back(static_cast<uint8_t>((~n >> 8) & 0xff));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  PutU32(z, Adler32(raw.data(), raw.size()));
  return z;
}

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // Undoes the closing inversion of an earlier call, so passing a previous result as crc continues
  // the sum over the next piece of data.
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
  return ~crc;
}

uint32_t Adler32(const uint8_t* data, size_t size) {
  uint32_t a = 1, b = 0;
  for (size_t i = 0; i < size; ++i) {
    // Reducing at each step keeps both sums below 65521, so nothing overflows and each fits its
    // 16-bit half of the result.
    a = (a + data[i]) % 65521u;
    b = (b + a) % 65521u;
  }
  return (b << 16) | a;
}

std::vector<uint8_t> EncodePng(const Image& image) {
  std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  PutU32(header, static_cast<uint32_t>(image.width));
  PutU32(header, static_cast<uint32_t>(image.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
  PutChunk(out, "IHDR", header);

  std::vector<uint8_t> raw;
  const size_t rowBytes = static_cast<size_t>(image.width) * 4;
  // Each row carries one extra byte for its filter type, so a 3x2 image makes 2 * 13 = 26 bytes.
  // Rows are taken from rgba with no padding between them.
  raw.reserve((rowBytes + 1) * static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // filter type None
    const auto row = image.rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes * y);
    raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
  }
  PutChunk(out, "IDAT", StoredZlib(raw));
  PutChunk(out, "IEND", {});
  return out;
}

bool WritePng(const Image& image, const std::filesystem::path& path) {
  if (image.Empty()) {
    Log::Debug("WritePng: empty image for {}", path.string());
    return false;
  }
  const std::vector<uint8_t> bytes = EncodePng(image);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so the single test below covers a failed open, write
  // or flush.
  file.close();
  if (!file) {
    Log::Warn("WritePng: cannot write {}", path.string());
    return false;
  }
  return true;
}

Image ContactSheet(const std::vector<const Image*>& images, int cell, int columns) {
  // At least one column avoids dividing by zero below, and a cell of 8 or more leaves room for the
  // 4-pixel margin.
  columns = std::max(columns, 1);
  cell = std::max(cell, 8);
  const int count = static_cast<int>(images.size());
  // Rounds up, so 7 images in 3 columns take 3 rows; an empty list still gives one blank row.
  const int rows = std::max(1, (count + columns - 1) / columns);
  Image sheet(columns * cell, rows * cell);
  for (int y = 0; y < sheet.height; ++y) {
    for (int x = 0; x < sheet.width; ++x) {
      const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
      const uint8_t v = dark ? 205 : 230;
      sheet.Set(x, y, {v, v, v, 255});
    }
  }
  for (int i = 0; i < count; ++i) {
    const Image* image = images[i];
    // A missing image leaves its cell blank, so the later ones keep their positions.
    if (image == nullptr || image->Empty()) continue;
    const int cx = (i % columns) * cell, cy = (i / columns) * cell;
    // Only shrinks, never enlarges: with a cell of 64, a 120x60 image gets scale 0.5 and becomes
    // 60x30, while a 20x20 one stays as it is.
    const float scale = std::min(1.0f, static_cast<float>(cell - 4) / std::max(image->width, image->height));
    const int w = std::max(1, static_cast<int>(image->width * scale));
    const int h = std::max(1, static_cast<int>(image->height * scale));
    const int ox = cx + (cell - w) / 2, oy = cy + (cell - h) / 2;
    // Box-filter downscale: average the source pixels under each target one.
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // The source span holds at least one pixel even when rounding would make it empty. For 100
        // pixels shrunk to 60, target 0 reads pixel 0 and target 1 reads pixels 1 and 2.
        const int sx0 = x * image->width / w, sx1 = std::max(sx0 + 1, (x + 1) * image->width / w);
        const int sy0 = y * image->height / h, sy1 = std::max(sy0 + 1, (y + 1) * image->height / h);
        float r = 0, g = 0, b = 0, a = 0;
        for (int sy = sy0; sy < sy1; ++sy) {
          for (int sx = sx0; sx < sx1; ++sx) {
            const Rgba p = image->At(sx, sy);
            const float pa = p.a / 255.0f;
            // Colour is weighted by alpha so transparent pixels don't tint the edges. One opaque
            // red pixel among three clear ones averages to full red at alpha 0.25.
            r += p.r * pa;
            g += p.g * pa;
            b += p.b * pa;
            a += pa;
          }
        }
        const float n = static_cast<float>((sx1 - sx0) * (sy1 - sy0));
        if (a <= 0) continue;
        sheet.Blend(ox + x, oy + y, {r / a / 255.0f, g / a / 255.0f, b / a / 255.0f, a / n}, 1.0f);
      }
    }
  }
  return sheet;
}
