/*
 * Mixes notes and noise bursts into a float stereo bus and turns the mix into 16-bit samples. A
 * caller makes a Bus, passes it to Render with one Tone or NoiseHit after another, may call
 * FadeEdges once the voices are in, and ends with Bus::Render, which returns the clip. Each voice
 * adds to what the bus already holds, so the sum may pass 1 until that final scaling. Phase,
 * filter and noise state live inside a single Render call, so one voice never disturbs another.
 */
#include "services/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

int AudioClip::Peak() const {
  int peak = 0;
  // Working in int lets -32768 count as 32768, which int16_t cannot hold. An empty clip gives 0.
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

namespace synth {
// Twelve semitones double the frequency: 81 gives 440 * 2 = 880 Hz and 57 gives 220 Hz.
float NoteHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

float Envelope::Level(float t, float held) const {
  if (t < 0) return 0;
  // The level as if the note were never let go. The release reads it at `held`, so a note released
  // in mid-attack fades from the level it had reached.
  auto before = [this](float at) {
    if (at < attack) return attack > 0 ? at / attack : 1.0f;
    if (at < attack + decay) return 1.0f - (1.0f - sustain) * (at - attack) / std::max(decay, 1e-6f);
    return sustain;
  };
  if (t < held) return before(t);
  // Squared below, so the tail drops quickly and lands softly: with held 1, release 0.2 and t 1.1,
  // fade is 0.5 and a quarter of the held level is left.
  const float fade = 1.0f - (t - held) / std::max(release, 1e-6f);
  return fade <= 0 ? 0.0f : before(held) * fade * fade;
}

uint32_t Noise::NextU32() {
  // These shifts turn zero into zero, which is why the constructor replaces a zero seed; from a
  // non-zero state they never reach it.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

// A float holds 24 bits exactly, so both ends are reached: 0 gives -1 and 0xffffff gives 16777215
// / 8388607.5 - 1 = 1.
float Noise::Next() { return static_cast<float>(NextU32() & 0xffffff) / 8388607.5f - 1.0f; }

float LowPass::Coefficient(float cutoffHz) {
  // The share of the gap between state and input that one sample closes. The clamp keeps it
  // between 0 and 1, so the filter neither stalls nor overshoots.
  return 1.0f - std::exp(-2.0f * 3.14159265f * std::clamp(cutoffHz, 10.0f, 20000.0f) / kRate);
}

void Bus::PanGains(float pan, float& leftGain, float& rightGain) {
  // A cheap constant-power-ish pan: both sides at 0.7 in the middle.
  const float p = std::clamp(pan, -1.0f, 1.0f);
  // The two gains add up to 1.4 at every position (hard left is 1.0 and 0.4), so a mono render,
  // which averages the sides, is equally loud for any pan.
  leftGain = 0.7f - 0.3f * p;
  rightGain = 0.7f + 0.3f * p;
}

void Bus::AddBlock(size_t at, const float* values, size_t count, float leftGain, float rightGain) {
  const size_t frames = left_.size();
  // Works in runs that stop at the end of the bus, so the inner loop needs no wrap test. With 100
  // frames, `at` 90 and 16 values, a loop bus takes 10 at frame 90 and 6 at frame 0; a one-shot
  // bus drops those 6.
  while (count > 0) {
    if (at >= frames) {
      if (!loop_ || frames == 0) return;
      at %= frames;
    }
    const size_t run = std::min(count, frames - at);
    float* left = left_.data() + at;
    float* right = right_.data() + at;
    for (size_t i = 0; i < run; ++i) {
      left[i] += values[i] * leftGain;
      right[i] += values[i] * rightGain;
    }
    values += run;
    count -= run;
    at += run;
  }
}

void Bus::Add(size_t at, float value, float pan) {
  float l = 0, r = 0;
  PanGains(pan, l, r);
  AddPanned(at, value, l, r);
}

void Bus::FadeEdges(float inSeconds, float outSeconds) {
  const size_t n = left_.size();
  // Limited to the bus length. On a very short clip the two ramps overlap and their gains
  // multiply; a ramp of no frames skips its loop and so never divides by zero.
  const size_t in = std::min(n, static_cast<size_t>(inSeconds * kRate));
  const size_t out = std::min(n, static_cast<size_t>(outSeconds * kRate));
  for (size_t i = 0; i < in; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(in);
    left_[i] *= g;
    right_[i] *= g;
  }
  for (size_t i = 0; i < out; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(out);
    left_[n - 1 - i] *= g;
    right_[n - 1 - i] *= g;
  }
}

AudioClip Bus::Render(bool stereo, float peak) const {
  AudioClip clip;
  clip.channels = stereo ? 2 : 1;
  float loudest = 0;
  for (size_t i = 0; i < left_.size(); ++i) {
    if (stereo) {
      loudest = std::max({loudest, std::abs(left_[i]), std::abs(right_[i])});
    } else {
      // Measured on the same average that is written out, because sides of opposite sign cancel
      // and the separate peaks would then leave the clip too quiet.
      loudest = std::max(loudest, std::abs(left_[i] + right_[i]) * 0.5f);
    }
  }
  // Quiet mixes are raised as well as loud ones lowered: with loudest 2 and peak 0.5 the gain is
  // 8191.75, and the loudest sample comes out as 16384. A silent bus gets gain 0.
  const float gain = loudest > 1e-9f ? std::min(peak, 0.98f) * 32767.0f / loudest : 0.0f;
  auto toPcm = [gain](float v) {
    const float scaled = std::clamp(v * gain, -32767.0f, 32767.0f);
    // The cast cuts towards zero, so half a unit is added away from zero first to round to the
    // nearest step.
    return static_cast<int16_t>(scaled + (scaled >= 0.0f ? 0.5f : -0.5f));
  };
  clip.samples.reserve(left_.size() * clip.channels);
  for (size_t i = 0; i < left_.size(); ++i) {
    if (stereo) {
      clip.samples.push_back(toPcm(left_[i]));
      clip.samples.push_back(toPcm(right_[i]));
    } else {
      clip.samples.push_back(toPcm((left_[i] + right_[i]) * 0.5f));
    }
  }
  return clip;
}

namespace {

constexpr size_t kBlock = 16;

// Per block, a waveform sees each sample's phase and modulator phase (in
// turns, 0..1), its envelope level, and a brightness that decays over the
// note for plucked and struck sounds.
struct Block {
  float phase[kBlock];
  float modPhase[kBlock];
  float level[kBlock];
  float bright[kBlock];
};

// The sample loop of a tone, for one waveform. Slow-moving controls
// (envelope, glide, vibrato) are worked out every 16 samples; within a
// block every sample is computed independently of its neighbours, so the
// compiler can run the block in vector registers.
template <typename WaveFn>
void RenderWith(Bus& bus, const Tone& tone, float modRatio, float brightDecay, WaveFn wave) {
  const float length = tone.envelope.Length(tone.held);
  const size_t first = static_cast<size_t>(std::max(0.0f, tone.start) * kRate);
  const size_t count = static_cast<size_t>(length * kRate);
  const float endHz = tone.endHz > 0 ? tone.endHz : tone.hz;
  const bool glides = endHz != tone.hz;
  const bool filtered = tone.cutoff > 0;
  const float coefficient = filtered ? LowPass::Coefficient(tone.cutoff) : 1.0f;
  float gainLeft = 0, gainRight = 0;
  Bus::PanGains(tone.pan, gainLeft, gainRight);
  gainLeft *= tone.gain;
  gainRight *= tone.gain;
  float decayPowers[kBlock];
  // Entry k holds brightDecay to the power k + 1, so a sample's brightness follows from the
  // block's starting value alone.
  decayPowers[0] = brightDecay;
  for (size_t k = 1; k < kBlock; ++k) decayPowers[k] = decayPowers[k - 1] * brightDecay;
  float phase = 0, modPhase = 0, bright = 1;
  LowPass filter;
  Block in;
  float out[kBlock];
  for (size_t block = 0; block < count; block += kBlock) {
    const float t = static_cast<float>(block) / kRate;
    const float level = tone.envelope.Level(t, tone.held);
    // The level runs in a straight line to the envelope's value at the next block start, so blocks
    // join without a jump.
    const float levelStep = (tone.envelope.Level(t + kBlock / kRate, tone.held) - level) / kBlock;
    float hz = tone.hz;
    // Glides by ratio, so equal times cover equal musical intervals: 440 to 880 Hz passes 622 Hz
    // halfway through the hold. The end pitch then lasts through the release.
    if (glides) hz *= std::pow(endHz / tone.hz, tone.held > 0 ? std::min(t / tone.held, 1.0f) : 1.0f);
    // A semitone up is a ratio of about 1.0595. The depth grows from nothing over the first
    // quarter second.
    if (tone.vibrato > 0) hz *= 1.0f + 0.0595f * tone.vibrato * Sine(t * 5.5f) * std::min(t * 4.0f, 1.0f);
    const float step = hz / kRate;
    const float modStep = step * modRatio;
    const size_t n = std::min(kBlock, count - block);
    for (size_t k = 0; k < n; ++k) {
      const float p = phase + step * static_cast<float>(k + 1);
      const float m = modPhase + modStep * static_cast<float>(k + 1);
      in.phase[k] = p - static_cast<float>(static_cast<int>(p));
      in.modPhase[k] = m - static_cast<float>(static_cast<int>(m));
      in.level[k] = level + levelStep * static_cast<float>(k);
      in.bright[k] = bright * decayPowers[k];
    }
    for (size_t k = 0; k < n; ++k) out[k] = wave(in.phase[k], in.modPhase[k], in.level[k], in.bright[k]);
    if (filtered) {
      for (size_t k = 0; k < n; ++k) out[k] = filter.Process(out[k], coefficient);
    }
    // Applied after the filter, so the filter's lag cannot sound on past the end of the envelope.
    for (size_t k = 0; k < n; ++k) out[k] *= in.level[k];
    bus.AddBlock(first + block, out, n, gainLeft, gainRight);
    // The last phase of this block is the base of the next, so a change of pitch bends the wave
    // without breaking it.
    phase = in.phase[n - 1];
    modPhase = in.modPhase[n - 1];
    bright = in.bright[n - 1];
  }
}

}  // namespace

void Render(Bus& bus, const Tone& tone) {
  switch (tone.wave) {
    case Wave::Sine: RenderWith(bus, tone, 0, 1, [](float p, float, float, float) { return Sine(p); }); break;
    case Wave::Triangle: RenderWith(bus, tone, 0, 1, [](float p, float, float, float) { return Triangle(p); }); break;
    case Wave::Square: RenderWith(bus, tone, 0, 1, [](float p, float, float, float) { return SoftSquare(p); }); break;
    case Wave::Saw: RenderWith(bus, tone, 0, 1, [](float p, float, float, float) { return SoftSaw(p); }); break;
    case Wave::Bell:
      // Two-operator FM with an inharmonic ratio; the brightness follows the
      // envelope.
      RenderWith(bus, tone, 3.5f, 1, [](float p, float m, float level, float) { return Sine(p + 0.35f * level * Sine(m)); });
      break;
    case Wave::Pluck:
      // Brightness falls to 1/e in a ninth of a second at any pitch or length, so the tone dulls
      // while the envelope still sounds.
      RenderWith(bus, tone, 2.0f, std::exp(-9.0f / kRate), [](float p, float m, float, float bright) {
        return Sine(p + 0.25f * bright * Sine(m)) * 0.8f + Triangle(p) * 0.2f * bright;
      });
      break;
  }
}

void Render(Bus& bus, const NoiseHit& hit) {
  const float length = hit.envelope.Length(hit.held);
  const size_t first = static_cast<size_t>(std::max(0.0f, hit.start) * kRate);
  const size_t count = static_cast<size_t>(length * kRate);
  const float endCutoff = hit.endCutoff > 0 ? hit.endCutoff : hit.cutoff;
  Noise noise(hit.seed);
  LowPass a, b;
  float gainLeft = 0, gainRight = 0;
  Bus::PanGains(hit.pan, gainLeft, gainRight);
  float coefficient = LowPass::Coefficient(hit.cutoff);
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    // A sweep refreshes the coefficient every 16 samples, from the first one on, to save a pow and
    // an exp per sample.
    if (endCutoff != hit.cutoff && i % 16 == 0) {
      const float glide = hit.held > 0 ? std::min(t / hit.held, 1.0f) : 1.0f;
      coefficient = LowPass::Coefficient(hit.cutoff * std::pow(endCutoff / hit.cutoff, glide));
    }
    // Two poles for a rounder, less hissy noise.
    const float v = b.Process(a.Process(noise.Next(), coefficient), coefficient);
    bus.AddPanned(first + i, v * hit.envelope.Level(t, hit.held) * hit.gain, gainLeft, gainRight);
  }
}

}  // namespace synth
