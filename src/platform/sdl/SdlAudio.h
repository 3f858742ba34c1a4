#pragma once
// The sound manager's audio device on SDL2_mixer: 8 mixer channels, one to
// one with the game's channels (channel 0 also carries the looping music,
// played there as an ordinary chunk so it obeys the same channel rules).
//
// A clip path ("SFX/BuyItem", "Music/DangerTime") is read from
// <resources>/<path>.wav or .ogg when such a file exists, otherwise made by
// the clip maker (the game's synthesiser) and handed to the mixer as raw
// PCM. Pitch is done by resampling: each clip keeps a few pitched copies in
// steps of 0.05.
//
// The device opens with the "dummy" driver when SDL_AUDIODRIVER=dummy is set
// or no real device can be opened, so the game and its tests run anywhere;
// channels then play and finish in real time without a sound.
#include "services/SoundManager.h"
#include "services/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class SdlAudio : public IAudioBackend {
 public:
  static constexpr int kChannels = SoundManager::MAX_AUDIOSOURCE;
  static constexpr int kRate = AudioClip::kSampleRate;
  // Makes a clip for a path that has no file; false when it knows none.
  using ClipMaker = std::function<bool(const std::string& path, AudioClip& out)>;

  // resourceDirectory may be empty (no files, only made clips). A null
  // maker uses the game's synthesiser.
  explicit SdlAudio(std::string resourceDirectory = "", ClipMaker maker = nullptr);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool IsOpen() const { return open_; }
  // The driver in use ("pulseaudio", "alsa", "dummy", ...), "" when closed.
  std::string DriverName() const;

  int LoadClip(const std::string& path) override;
  bool IsPlaying(int channel) const override;
  void Play(int channel, int clip, float volume, float pitch, bool loop) override;
  void SetVolume(int channel, float volume) override;
  // Stops every channel (quitting, tests).
  void StopAll();

  // The file a clip path would be read from, or "" when none exists or the
  // path is not a plain relative one.
  std::string FindFile(const std::string& path) const;
  // Length in frames of a clip as the mixer holds it (tests).
  size_t ClipFrames(int clip) const;

 private:
  struct Clip {
    std::string path;
    Mix_Chunk* chunk = nullptr;
    std::vector<int16_t> pcm;  // the mixer's format (stereo at kRate); empty for files
    std::map<int, std::pair<Mix_Chunk*, std::vector<int16_t>>> pitched;  // by pitch * 20
  };
  bool Open();
  Mix_Chunk* ChunkFor(Clip& clip, float pitch);

  std::string resourceDirectory_;
  ClipMaker maker_;
  bool open_ = false;
  bool audioStarted_ = false;
  std::vector<std::unique_ptr<Clip>> clips_;
};

// Stereo 16-bit PCM at `rate` from any clip: mono doubled, resampled
// linearly by the rate difference times `pitch` (pitch 2 is an octave up
// and half as long).
std::vector<int16_t> ToMixerFormat(const AudioClip& clip, int rate, float pitch = 1.0f);
