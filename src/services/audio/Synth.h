#pragma once
// The synthesiser's building blocks: oscillators over a sine table, an
// envelope, a one-pole filter, deterministic noise, musical pitch, and a
// float mix bus that renders into an AudioClip. Everything here is plain
// arithmetic on a seed, so the same call always gives the same samples.
#include "services/audio/AudioClip.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace synth {

constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);

// The fractional part, for phases of either sign.
inline float Frac(float x) {
  const float f = x - static_cast<float>(static_cast<int>(x));
  return f + (f < 0.0f ? 1.0f : 0.0f);
}

// Sine of a phase given in turns (1.0 = one cycle): a parabola with one
// correction step, within 0.1% of the true sine and cheap enough for every
// sample of every voice.
inline float Sine(float turns) {
  const float x = Frac(turns) * 2.0f - 1.0f;  // -1..1 is -pi..pi, shifted by half a turn
  const float y = 4.0f * x * (1.0f - std::fabs(x));
  return -(0.225f * (y * std::fabs(y) - y) + y);
}

inline float Triangle(float turns) {
  return 1.0f - 4.0f * std::fabs(Frac(turns) - 0.5f);
}

// A soft square: the first four odd harmonics, so it stays gentle on small
// speakers. The harmonics come from one sine and cosine by the Chebyshev
// recurrence sin((n+1)x) = 2 cos(x) sin(nx) - sin((n-1)x).
inline float SoftSquare(float turns) {
  const float s1 = Sine(turns), c2 = 2.0f * Sine(turns + 0.25f);
  const float s2 = c2 * s1, s3 = c2 * s2 - s1, s4 = c2 * s3 - s2, s5 = c2 * s4 - s3, s6 = c2 * s5 - s4, s7 = c2 * s6 - s5;
  return 0.95f * (s1 + s3 / 3 + s5 / 5 + s7 / 7);
}

// A soft sawtooth: the first five harmonics, made the same way.
inline float SoftSaw(float turns) {
  const float s1 = Sine(turns), c2 = 2.0f * Sine(turns + 0.25f);
  const float s2 = c2 * s1, s3 = c2 * s2 - s1, s4 = c2 * s3 - s2, s5 = c2 * s4 - s3;
  return 0.6f * (s1 - s2 / 2 + s3 / 3 - s4 / 4 + s5 / 5);
}

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float NoteHz(float midi);

// Attack-decay-sustain-release level at `t` seconds into a note that is
// held for `held` seconds.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0.6f;
  float release = 0.1f;
  float Level(float t, float held) const;
  float Length(float held) const { return held + release; }
};

// A small xorshift generator: the synthesiser's own noise, seeded per
// sound, independent of the game's random source.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed == 0 ? 0x9e3779b9u : seed) {}
  float Next();  // white noise in [-1, 1]
  uint32_t NextU32();
  float Range(float lo, float hi) { return lo + (hi - lo) * (static_cast<float>(NextU32() & 0xffffff) / 16777215.0f); }

 private:
  uint32_t state_;
};

// One-pole low-pass filter. The coefficient for a cutoff is worked out
// apart (it costs an exp) so sweeps can update it every few samples.
class LowPass {
 public:
  static float Coefficient(float cutoffHz);
  float Process(float in, float coefficient) {
    // The tiny offset keeps a decaying state out of denormal numbers,
    // which are many times slower to compute with.
    state_ += coefficient * (in - state_) + 1e-18f;
    return state_;
  }

 private:
  float state_ = 0;
};

// A stereo float mix bus. Writes past the end wrap round to the start when
// the bus is a loop, so tails of late notes ring into the first bar and the
// loop joins without a seam.
class Bus {
 public:
  Bus(size_t frames, bool loop) : left_(frames, 0.0f), right_(frames, 0.0f), loop_(loop) {}

  size_t Frames() const { return left_.size(); }
  // Adds `value` at frame `at` panned between left (-1) and right (+1).
  void Add(size_t at, float value, float pan = 0.0f);
  // The same with the pan worked out (see PanGains), for inner loops.
  void AddPanned(size_t at, float value, float leftGain, float rightGain) {
    if (at >= left_.size()) {
      if (!loop_ || left_.empty()) return;
      at %= left_.size();
    }
    left_[at] += value * leftGain;
    right_[at] += value * rightGain;
  }
  static void PanGains(float pan, float& leftGain, float& rightGain);
  // Adds `count` values starting at frame `at` (wrapping on a loop bus).
  void AddBlock(size_t at, const float* values, size_t count, float leftGain, float rightGain);
  // Ramps the first and last moments in and out, so a clip cut short
  // never starts or stops with a click.
  void FadeEdges(float inSeconds, float outSeconds);
  // Scales to the given peak (never louder than full scale) and converts.
  AudioClip Render(bool stereo, float peak) const;

 private:
  std::vector<float> left_;
  std::vector<float> right_;
  bool loop_;
};

// One synthesised note.
enum class Wave { Sine, Triangle, Square, Saw, Bell, Pluck };

struct Tone {
  float start = 0;     // seconds from the start of the bus
  float held = 0.1f;   // seconds before the release begins
  float hz = 440;
  float endHz = 0;     // glide target over the held time (0: no glide)
  Wave wave = Wave::Sine;
  Envelope envelope;
  float gain = 1;
  float pan = 0;
  float vibrato = 0;   // depth in semitones, at 5.5 Hz
  float cutoff = 0;    // low-pass in Hz (0: none)
};
void Render(Bus& bus, const Tone& tone);

// A burst of filtered noise: hits, hisses, whooshes, explosions.
struct NoiseHit {
  float start = 0;
  float held = 0.05f;
  Envelope envelope{0.001f, 0.05f, 0.3f, 0.1f};
  float gain = 1;
  float pan = 0;
  float cutoff = 4000;     // low-pass at the start
  float endCutoff = 0;     // and at the end of the hold (0: same)
  uint32_t seed = 1;
};
void Render(Bus& bus, const NoiseHit& hit);

}  // namespace synth
