#pragma once
// Shared by the desktop backend's tests: SDL on its offscreen video and
// dummy audio drivers, and pixel helpers for drawn frames.
#include <SDL.h>

#include <cstdint>

namespace sdltest {

struct Pixel {
  int r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Pixel&) const = default;
};

// The pixel at (x, y) of an ARGB8888 surface, (0, 0) the upper left.
inline Pixel At(SDL_Surface* surface, int x, int y) {
  const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
  uint32_t value = reinterpret_cast<const uint32_t*>(row)[x];
  Uint8 r, g, b, a;
  SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
  return {r, g, b, a};
}

inline int Difference(Pixel a, Pixel b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// How many pixels of the rectangle differ from `reference` by more than
// `tolerance` (sum over the channels).
inline int CountDiffering(SDL_Surface* surface, SDL_Rect area, Pixel reference, int tolerance = 24) {
  int count = 0;
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      if (Difference(At(surface, x, y), reference) > tolerance) ++count;
    }
  }
  return count;
}

}  // namespace sdltest
