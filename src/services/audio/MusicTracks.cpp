#include "services/audio/MusicTracks.h"

#include "services/TextHash.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace synth;

namespace {

constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

// Semitones above the tonic of scale degree `degree` (any integer; whole
// octaves wrap).
int Degree(const MusicTrack& track, int degree) {
  const int* scale = track.minor ? kMinor : kMajor;
  const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  const int step = degree - octave * 7;
  return scale[step] + 12 * octave;
}

// The three tones of the chord on `degree`, in semitones above the tonic.
std::array<int, 3> ChordTones(const MusicTrack& track, int degree) {
  std::array<int, 3> tones = {Degree(track, degree), Degree(track, degree + 2), Degree(track, degree + 4)};
  // Minor keys borrow the raised seventh for a major dominant chord, the
  // sound that pulls back home.
  if (track.minor && degree == 4) tones[1] += 1;
  return tones;
}

struct Timing {
  float beat;  // seconds per beat
  float bar;
  int bars;
};

void Drums(Bus& bus, const MusicTrack& track, const Timing& time, uint32_t seed) {
  for (int bar = 0; bar < time.bars; ++bar) {
    for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
      const float at = bar * time.bar + sixteenth * time.beat / 4;
      const bool onBeat = sixteenth % 4 == 0;
      const int beat = sixteenth / 4;
      const bool kick = track.drive == 2 ? onBeat : (sixteenth == 0 || sixteenth == 8 || (track.drive == 1 && sixteenth == 10));
      const bool snare = track.drive >= 1 && onBeat && (beat == 1 || beat == 3);
      const bool hat = track.drive == 2 ? true : sixteenth % 2 == 0;
      if (kick) {
        Tone k;
        k.start = at;
        k.held = 0.02f;
        k.hz = 140;
        k.endHz = 48;
        k.envelope = {0.001f, 0.1f, 0.3f, 0.12f};
        k.gain = 0.5f;
        Render(bus, k);
      }
      if (snare) {
        NoiseHit s;
        s.start = at;
        s.held = 0.02f;
        s.envelope = {0.001f, 0.06f, 0.25f, 0.1f};
        s.cutoff = 5000;
        s.endCutoff = 2500;
        s.gain = 0.3f;
        s.seed = seed + static_cast<uint32_t>(bar * 16 + sixteenth);
        Render(bus, s);
        Tone body;
        body.start = at;
        body.held = 0.01f;
        body.hz = 220;
        body.endHz = 160;
        body.envelope = {0.001f, 0.05f, 0.2f, 0.05f};
        body.gain = 0.15f;
        Render(bus, body);
      }
      if (hat) {
        NoiseHit h;
        h.start = at;
        h.held = 0.005f;
        h.envelope = {0.0005f, 0.02f, 0.1f, 0.03f};
        h.cutoff = 12000;
        h.gain = (onBeat ? 0.09f : 0.06f) * (track.drive == 0 ? 0.7f : 1.0f);
        h.pan = 0.4f;
        h.seed = seed * 3 + static_cast<uint32_t>(bar * 16 + sixteenth);
        Render(bus, h);
      }
    }
  }
}

void PadAndBass(Bus& bus, const MusicTrack& track, const Timing& time) {
  const int barsPerChord = std::max(1, time.bars / 4);
  for (int bar = 0; bar < time.bars; ++bar) {
    const int degree = track.chords[static_cast<size_t>((bar / barsPerChord) % 4)];
    const std::array<int, 3> tones = ChordTones(track, degree);
    const float barStart = bar * time.bar;
    if (bar % barsPerChord == 0) {
      // Pad: the chord held over its bars, voices spread left to right.
      for (size_t i = 0; i < tones.size(); ++i) {
        Tone pad;
        pad.start = barStart;
        pad.held = barsPerChord * time.bar - 0.05f;
        pad.hz = NoteHz(static_cast<float>(track.tonic + 24 + tones[i]));
        pad.wave = Wave::Triangle;
        pad.envelope = {0.25f, 0.4f, 0.7f, 0.5f};
        pad.gain = 0.09f;
        pad.pan = -0.6f + 0.6f * static_cast<float>(i);
        pad.vibrato = 0.08f;
        Render(bus, pad);
      }
    }
    // Bass: the chord's root on the beats (eighths when driving), with an
    // octave hop on the last one.
    const int perBar = track.drive == 2 ? 8 : 4;
    for (int n = 0; n < perBar; ++n) {
      const float step = time.bar / perBar;
      Tone bass;
      bass.start = barStart + n * step;
      bass.held = step * 0.7f;
      const int semis = tones[0] + ((n == perBar - 1) ? 12 : 0) + ((n == perBar / 2 && track.drive >= 1) ? 7 : 0);
      bass.hz = NoteHz(static_cast<float>(track.tonic + semis));
      bass.wave = track.drive == 2 ? Wave::Saw : Wave::Triangle;
      bass.envelope = {0.005f, 0.08f, 0.6f, 0.06f};
      bass.gain = 0.32f;
      bass.cutoff = track.drive == 2 ? 900 : 0;
      Render(bus, bass);
    }
    if (track.arpeggio > 0) {
      const int count = 4 * track.arpeggio;
      constexpr int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
      for (int n = 0; n < count; ++n) {
        const float step = time.bar / count;
        Tone arp;
        arp.start = barStart + n * step;
        arp.held = step * 0.5f;
        const int tone = tones[static_cast<size_t>(pattern[n % 8])] + ((n / 8) % 2 == 1 ? 12 : 0);
        arp.hz = NoteHz(static_cast<float>(track.tonic + 36 + tone));
        arp.wave = Wave::Pluck;
        arp.envelope = {0.002f, 0.08f, 0.3f, 0.08f};
        arp.gain = 0.07f;
        arp.pan = (n % 2 == 0) ? 0.5f : -0.2f;
        Render(bus, arp);
      }
    }
  }
}

// A melody in two four-bar phrases: the second answers the first and comes
// home to the tonic. Strong beats take chord tones, the rest walk the
// scale; rhythms come from a small set of bar patterns.
void Melody(Bus& bus, const MusicTrack& track, const Timing& time, uint32_t seed) {
  // Each pattern lists note starts and lengths in eighths within a bar.
  struct Rhythm {
    int count;
    int starts[6];
    int lengths[6];
  };
  static constexpr Rhythm rhythms[] = {
      {4, {0, 2, 4, 6}, {2, 2, 2, 2}},
      {5, {0, 2, 3, 4, 6}, {2, 1, 1, 2, 2}},
      {3, {0, 3, 6}, {3, 3, 2}},
      {6, {0, 1, 2, 4, 5, 6}, {1, 1, 2, 1, 1, 2}},
      {2, {0, 4}, {4, 4}},
  };
  Noise rng(seed);
  const int phrase = std::max(1, time.bars / 2);
  std::vector<int> firstRhythms;
  std::vector<std::vector<int>> firstDegrees;
  int current = 7;  // scale degree relative to the tonic, an octave up
  const int barsPerChord = std::max(1, time.bars / 4);
  for (int bar = 0; bar < time.bars; ++bar) {
    const bool answer = bar >= phrase;
    const int inPhrase = bar % phrase;
    const bool last = bar == time.bars - 1;
    int r = static_cast<int>(rng.NextU32() % 5);
    if (answer && inPhrase < static_cast<int>(firstRhythms.size()) && !last) r = firstRhythms[static_cast<size_t>(inPhrase)];
    if (last) r = 4;
    if (!answer) firstRhythms.push_back(r);
    const Rhythm& rhythm = rhythms[r];
    const int chordDegree = track.chords[static_cast<size_t>((bar / barsPerChord) % 4)];
    std::vector<int> degrees;
    for (int n = 0; n < rhythm.count; ++n) {
      const bool strong = rhythm.starts[n] % 4 == 0;
      if (last && n == rhythm.count - 1) {
        current = 7;  // home
      } else if (strong) {
        // Nearest chord tone to where the tune is.
        int best = current, bestDistance = 99;
        for (int k = -1; k <= 1; ++k) {
          for (int c = 0; c < 3; ++c) {
            const int candidate = chordDegree + c * 2 + 7 * k + 7;
            const int distance = std::abs(candidate - current) + static_cast<int>(rng.NextU32() % 2);
            if (distance < bestDistance && candidate >= 3 && candidate <= 13) {
              best = candidate;
              bestDistance = distance;
            }
          }
        }
        current = best;
      } else {
        const int moves[] = {-2, -1, -1, 1, 1, 2};
        current = std::clamp(current + moves[rng.NextU32() % 6], 3, 13);
      }
      // The answer phrase echoes the first one a step apart, then resolves.
      if (answer && !last && inPhrase < static_cast<int>(firstDegrees.size()) &&
          n < static_cast<int>(firstDegrees[static_cast<size_t>(inPhrase)].size()) && rng.NextU32() % 3 != 0) {
        current = std::clamp(firstDegrees[static_cast<size_t>(inPhrase)][static_cast<size_t>(n)] + (inPhrase == phrase - 1 ? 0 : -1), 3, 13);
      }
      degrees.push_back(current);
      Tone note;
      const float eighth = time.beat / 2;
      note.start = bar * time.bar + rhythm.starts[n] * eighth;
      note.held = rhythm.lengths[n] * eighth * 0.8f;
      note.hz = NoteHz(static_cast<float>(track.tonic + 24 + Degree(track, current)));
      note.wave = track.lead;
      note.envelope = {0.01f, 0.1f, 0.55f, 0.12f};
      note.gain = 0.2f;
      note.pan = 0.1f;
      note.vibrato = note.held > 0.3f ? 0.15f : 0.0f;
      note.cutoff = track.lead == Wave::Square || track.lead == Wave::Saw ? 3500 : 0;
      Render(bus, note);
    }
    if (!answer) firstDegrees.push_back(degrees);
  }
}

}  // namespace

const std::vector<MusicTrack>& MusicTracks() {
  static const std::vector<MusicTrack> tracks = {
      // name, bpm, bars, tonic, minor, chords, lead, drive, arpeggio
      {"Music/MusicMainMenu", 96, 8, 48, false, {0, 4, 5, 3}, Wave::Bell, 0, 2},    // C major, I V vi IV
      {"Music/MusicStage1", 112, 8, 43, false, {0, 3, 5, 4}, Wave::Pluck, 1, 2},    // G major, I IV vi V
      {"Music/MusicStage2", 104, 8, 50, true, {0, 6, 5, 6}, Wave::Triangle, 1, 2},  // D minor, i VII VI VII
      {"Music/MusicStage3", 124, 8, 40, true, {0, 5, 2, 6}, Wave::Square, 2, 2},    // E minor, i VI III VII
      {"Music/MusicBoss_1", 138, 8, 45, true, {0, 5, 3, 4}, Wave::Saw, 2, 4},       // A minor, i VI iv V
      {"Music/DangerTime", 150, 8, 41, true, {0, 0, 5, 4}, Wave::Square, 2, 4},     // F minor, i i VI V
  };
  return tracks;
}

const MusicTrack* FindMusicTrack(std::string_view name) {
  for (const MusicTrack& track : MusicTracks()) {
    if (name == track.name) return &track;
  }
  return nullptr;
}

MusicTrack FallbackTrack(std::string_view name) {
  const uint32_t h = HashText(name);
  MusicTrack track = MusicTracks()[h % MusicTracks().size()];
  track.seed = h | 1u;
  track.bpm = 96.0f + static_cast<float>(h % 5) * 8.0f;
  track.tonic = 40 + static_cast<int>((h >> 8) % 10);
  return track;
}

size_t LoopFrames(const MusicTrack& track) {
  const double seconds = track.bars * 4 * 60.0 / track.bpm;
  return static_cast<size_t>(std::llround(seconds * AudioClip::kSampleRate));
}

AudioClip SynthesizeMusic(const MusicTrack& track) {
  Timing time;
  time.beat = 60.0f / track.bpm;
  time.bar = time.beat * 4;
  time.bars = std::max(1, track.bars);
  Bus bus(LoopFrames(track), true);
  const uint32_t seed = track.seed != 0 ? track.seed : HashText(track.name) | 1u;
  PadAndBass(bus, track, time);
  Drums(bus, track, time, seed);
  Melody(bus, track, time, seed);
  return bus.Render(true, 0.72f);
}
