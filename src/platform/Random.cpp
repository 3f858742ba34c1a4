/*
 * Turns one 64-bit state into whole numbers and floats. The draws all go through NextU32, which
 * advances the state one step a call, so the number and order of draws matter as much as the seed.
 * Shared keeps one source per thread: Seed reaches only the calling thread's.
 */
#include "platform/Random.h"

void RandomSource::Seed(uint64_t seed) {
  // PCG32 seeding as its reference does: fixed stream, state advanced twice.
  state_ = 0;
  // The forced low bit keeps the increment odd, which the generator needs for its full period.
  increment_ = (0xda3e39cb94b95bdbULL << 1u) | 1u;
  NextU32();
  state_ += seed;
  NextU32();
}

uint32_t RandomSource::NextU32() {
  const uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int RandomSource::Range(int min, int max) {
  if (max <= min) return min;
  // Widened to 64 bits because the full int range has a span of 2^32.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
  // Rejection sampling removes the bias of a plain modulo.
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t value;
  do {
    value = NextU32();
  } while (value >= limit);
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(value % span));
}

// Keeps 24 bits, which a float holds exactly; the largest result is 16777215/16777216.
float RandomSource::NextFloat01() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }

float RandomSource::RangeFloat(float min, float max) {
  if (max <= min) return min;
  // Divides by 2^24 - 1 instead, so t can reach 1 and max can be drawn.
  const float t = static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);
  return min + (max - min) * t;
}

namespace Random {
RandomSource& Shared() {
  static thread_local RandomSource source;
  return source;
}
void Seed(uint64_t seed) { Shared().Seed(seed); }
}  // namespace Random
