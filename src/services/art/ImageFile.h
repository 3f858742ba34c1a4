#pragma once
// Writing generated images to disk, for looking at the art while making it
// and for screenshots: a plain PNG encoder (uncompressed deflate blocks, so
// no compression library is needed) and a contact sheet that lays many
// sprites out on one checkered page.
#include "services/art/Raster.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The PNG file bytes of `image` (8-bit RGBA).
std::vector<uint8_t> EncodePng(const Image& image);

// Writes `image` as a PNG file; false (with a log line) when the file cannot
// be written.
bool WritePng(const Image& image, const std::filesystem::path& path);

// Lays the images out left to right, top to bottom, each scaled to fit a
// `cell`-pixel square over a light checkerboard that shows transparency.
Image ContactSheet(const std::vector<const Image*>& images, int cell, int columns);

// CRC-32 (the PNG and zip one) and Adler-32 (zlib's), exposed for tests.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t Adler32(const uint8_t* data, size_t size);
