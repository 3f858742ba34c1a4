#pragma once
// A sound in memory: 16-bit PCM, mono or interleaved stereo, ready to hand
// to the audio device.
#include <cstddef>
#include <cstdint>
#include <vector>

struct AudioClip {
  static constexpr int kSampleRate = 44100;

  int sampleRate = kSampleRate;
  int channels = 1;  // 1 mono, 2 stereo (left, right interleaved)
  std::vector<int16_t> samples;

  bool Empty() const { return samples.empty(); }
  size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  double Seconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0; }
  // Largest absolute sample value.
  int Peak() const;
};
