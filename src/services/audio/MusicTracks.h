#pragma once
// The game's music: each track is a row of settings (tempo, key, chord
// progression, instruments, drum feel) turned into a seamless loop of
// whole bars: pad chords, a bass line, an arpeggio, drums and a melody
// written from the track's own seed.
#include "services/audio/AudioClip.h"
#include "services/audio/Synth.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

struct MusicTrack {
  const char* name;  // the music path, e.g. "Music/MusicStage1"
  float bpm;
  int bars;                   // loop length in 4/4 bars
  int tonic;                  // MIDI note of the key's tonic, bass octave
  bool minor;
  std::array<int, 4> chords;  // scale degree (0-6) of each quarter of the loop
  synth::Wave lead;
  int drive;                  // 0 gentle, 1 steady, 2 driving
  int arpeggio;               // notes per beat of the arpeggio (0: none)
  uint32_t seed = 0;          // melody seed; 0 takes a hash of the name
};

const std::vector<MusicTrack>& MusicTracks();
const MusicTrack* FindMusicTrack(std::string_view name);
// A track for a name nobody wrote one for: settings drawn from the name's
// hash, so it is still a pleasant, stable loop.
MusicTrack FallbackTrack(std::string_view name);

// Loop length in frames: exactly `bars` bars at the tempo.
size_t LoopFrames(const MusicTrack& track);

// The loop, stereo, 44100 Hz.
AudioClip SynthesizeMusic(const MusicTrack& track);
