#pragma once
// FNV-1a of a text: the stable seed that procedural art, sound effects and
// music take from a name, so the same name always draws and sounds the same
// (never the game's random source, which a battle's seed owns).
#include <cstdint>
#include <string_view>

constexpr uint32_t HashText(std::string_view text) {
  uint32_t h = 2166136261u;
  for (char ch : text) {
    h ^= static_cast<uint8_t>(ch);
    h *= 16777619u;
  }
  return h;
}
