#pragma once
// The pixels of a sprite path, drawn by the game's procedural art. Kept in a
// file of its own: the art toolkit's headers have their own Vec2 and Canvas,
// which must not meet the engine's in one translation unit.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SpritePixels {
  int width = 0;
  int height = 0;
  const uint8_t* rgba = nullptr;  // RGBA8, top row first; valid for the run
  bool known = false;             // false: the placeholder for an unknown path
};

// Drawn on first use and kept; an unknown path gives the visible placeholder.
SpritePixels GetSpritePixels(std::string_view path);

// Starts drawing these paths on a worker thread, in order, so that a game
// starting up (window, profile, scene) does not wait for its largest
// pictures one after another on the first frame. Asking for a path that is
// still being drawn waits for it. Call once, early.
void PrewarmSprites(std::vector<std::string> paths);
