#pragma once
// The one seedable random source of the game. Every random draw (battle
// rolls, item draws, shuffles) comes from here, so a seed plus the player's
// inputs reproduces a battle. The engine is PCG32 and the mapping to ranges
// is our own code: the standard library's distributions differ between
// implementations and would break replays across platforms.
#include <cstdint>

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

  void Seed(uint64_t seed);
  uint32_t NextU32();
  // Uniform whole number in [min, max], both ends included; min when max < min.
  int Range(int min, int max);
  // Uniform float in [0, 1).
  float NextFloat01();
  // Uniform float in [min, max].
  float RangeFloat(float min, float max);

  uint64_t State() const { return state_; }

 private:
  uint64_t state_ = 0;
  uint64_t increment_ = 0;
};

namespace Random {
// The game-wide source that Misc.Random and friends draw from.
RandomSource& Shared();
void Seed(uint64_t seed);
}  // namespace Random
