#include "services/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

int AudioClip::Peak() const {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

namespace synth {
float NoteHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

float Envelope::Level(float t, float held) const {
  if (t < 0) return 0;
  auto before = [this](float at) {
    if (at < attack) return attack > 0 ? at / attack : 1.0f;
    if (at < attack + decay) return 1.0f - (1.0f - sustain) * (at - attack) / std::max(decay, 1e-6f);
    return sustain;
  };
  if (t < held) return before(t);
  const float fade = 1.0f - (t - held) / std::max(release, 1e-6f);
  return fade <= 0 ? 0.0f : before(held) * fade * fade;
}

uint32_t Noise::NextU32() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

float Noise::Next() { return static_cast<float>(NextU32() & 0xffffff) / 8388607.5f - 1.0f; }

float LowPass::Coefficient(float cutoffHz) {
  return 1.0f - std::exp(-2.0f * 3.14159265f * std::clamp(cutoffHz, 10.0f, 20000.0f) / kRate);
}

void Bus::PanGains(float pan, float& leftGain, float& rightGain) {
  // A cheap constant-power-ish pan: both sides at 0.7 in the middle.
  const float p = std::clamp(pan, -1.0f, 1.0f);
  leftGain = 0.7f - 0.3f * p;
  rightGain = 0.7f + 0.3f * p;
}

void Bus::Add(size_t at, float value, float pan) {
  float l = 0, r = 0;
  PanGains(pan, l, r);
  AddPanned(at, value, l, r);
}

void Bus::FadeEdges(float inSeconds, float outSeconds) {
  const size_t n = left_.size();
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
      loudest = std::max(loudest, std::abs(left_[i] + right_[i]) * 0.5f);
    }
  }
  const float gain = loudest > 1e-9f ? std::min(peak, 0.98f) * 32767.0f / loudest : 0.0f;
  auto toPcm = [gain](float v) { return static_cast<int16_t>(std::clamp(std::lround(v * gain), -32767L, 32767L)); };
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

// What a waveform keeps from one sample to the next.
struct WaveState {
  float modPhase = 0;
  float bright = 1;
  float level = 0;
};

// The sample loop of a tone, for one waveform. Slow-moving controls
// (envelope, glide, vibrato) are worked out every 16 samples, the envelope
// interpolated in between; the inner loop is plain arithmetic.
template <typename WaveFn>
void RenderWith(Bus& bus, const Tone& tone, WaveFn wave) {
  constexpr size_t kBlock = 16;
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
  WaveState state;
  float phase = 0;
  LowPass filter;
  for (size_t block = 0; block < count; block += kBlock) {
    const float t = static_cast<float>(block) / kRate;
    const float level = tone.envelope.Level(t, tone.held);
    const float levelStep = (tone.envelope.Level(t + kBlock / kRate, tone.held) - level) / kBlock;
    float hz = tone.hz;
    if (glides) hz *= std::pow(endHz / tone.hz, tone.held > 0 ? std::min(t / tone.held, 1.0f) : 1.0f);
    if (tone.vibrato > 0) hz *= 1.0f + 0.0595f * tone.vibrato * Sine(t * 5.5f) * std::min(t * 4.0f, 1.0f);
    const float step = hz / kRate;
    const size_t end = std::min(count, block + kBlock);
    state.level = level;
    for (size_t i = block; i < end; ++i) {
      phase += step;
      if (phase >= 1.0f) phase -= 1.0f;
      float v = wave(phase, step, state);
      if (filtered) v = filter.Process(v, coefficient);
      v *= state.level;
      bus.AddPanned(first + i, v, gainLeft, gainRight);
      state.level += levelStep;
    }
  }
}

inline float Wrap(float phase) { return phase >= 1.0f ? phase - static_cast<float>(static_cast<int>(phase)) : phase; }

}  // namespace

void Render(Bus& bus, const Tone& tone) {
  switch (tone.wave) {
    case Wave::Sine: RenderWith(bus, tone, [](float p, float, WaveState&) { return Sine(p); }); break;
    case Wave::Triangle: RenderWith(bus, tone, [](float p, float, WaveState&) { return Triangle(p); }); break;
    case Wave::Square: RenderWith(bus, tone, [](float p, float, WaveState&) { return SoftSquare(p); }); break;
    case Wave::Saw: RenderWith(bus, tone, [](float p, float, WaveState&) { return SoftSaw(p); }); break;
    case Wave::Bell:
      // Two-operator FM with an inharmonic ratio; the brightness fades with
      // the note.
      RenderWith(bus, tone, [](float p, float step, WaveState& s) {
        s.modPhase = Wrap(s.modPhase + step * 3.5f);
        return Sine(p + 0.35f * s.level * Sine(s.modPhase));
      });
      break;
    case Wave::Pluck: {
      const float decay = std::exp(-9.0f / kRate);
      RenderWith(bus, tone, [decay](float p, float step, WaveState& s) {
        s.modPhase = Wrap(s.modPhase + step * 2.0f);
        s.bright *= decay;
        return Sine(p + 0.25f * s.bright * Sine(s.modPhase)) * 0.8f + Triangle(p) * 0.2f * s.bright;
      });
      break;
    }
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
