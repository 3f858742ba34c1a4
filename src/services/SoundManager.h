#pragma once
// Sound effects over a fixed set of 8 audio channels and one looping music
// track. Channel 0 doubles as the music channel: an effect takes the first
// channel that is not playing, in channel order, channel 0 included, so
// while music plays only 7 effects can overlap and the next one is dropped.
//
// Clips are named by resource path: an effect name without a folder gets
// "SFX/" in front ("BuyItem" -> "SFX/BuyItem"); names starting with "SFX" or
// "Mus" are paths already ("Music/DangerTime"). Each path is loaded once
// through the audio backend and kept for the run.
//
// Options (the device's preference store): "OptionSFX" 0 = effects on,
// "OptionMusic" 0 = music on. With effects off nothing but music plays.
//
// The playing itself is the backend's: SDL2_mixer on desktop (SdlAudio), a
// silent one headless, a recording one in tests.
#include "battle/BattleServices.h"
#include "platform/NameTable.h"
#include "platform/Random.h"
#include "profile/ManagerList.h"
#include "profile/ManagerListLinks.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What the sound manager needs of an audio device.
class IAudioBackend {
 public:
  virtual ~IAudioBackend() = default;
  // The clip at a resource path, loaded (or made) once by the caller's
  // asking: a handle of 0 or more, or -1 when there is none.
  virtual int LoadClip(const std::string& path) = 0;
  virtual bool IsPlaying(int channel) const = 0;
  // Plays the clip on the channel from its start; loop repeats it forever.
  virtual void Play(int channel, int clip, float volume, float pitch, bool loop) = 0;
  virtual void SetVolume(int channel, float volume) = 0;
};

// No device: every path has a clip, nothing ever plays (headless runs).
class NullAudioBackend : public IAudioBackend {
 public:
  int LoadClip(const std::string& path) override;
  bool IsPlaying(int /*channel*/) const override { return false; }
  void Play(int /*channel*/, int /*clip*/, float /*volume*/, float /*pitch*/, bool /*loop*/) override {}
  void SetVolume(int /*channel*/, float /*volume*/) override {}

 private:
  std::vector<std::string> paths_;
};

class SoundManager : public GameManagerComponent, public ISoundService, public IMusicVolume {
 public:
  static thread_local SoundManager* sharedSoundManager;
  static constexpr int MAX_AUDIOSOURCE = 8;
  static constexpr int kMusicChannel = 0;
  static thread_local float musicVolume;

  // backend may be null (the silent one is used). The manager becomes the
  // shared one and the battle's sound service at once.
  explicit SoundManager(IAudioBackend* backend = nullptr);
  ~SoundManager() override;
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // GameManagerComponent: links the game manager's music volume.
  void Start() override;

  // Effects.
  void playAudio(std::string_view name) { playAudio(name, 1, 1, 1); }
  void playAudio(std::string_view name, float volume) { playAudio(name, volume, 1, 1); }
  void playAudio(std::string_view name, float volume, float minPitch, float maxPitch) override;
  void PlaySFXClick() { playAudio("SfxClick"); }
  void PlaySFXBack() { playAudio("SfxBack"); }
  // Plays the effect after that many seconds of game time.
  void PlayAudioDelayed(std::string_view name, float seconds) override;

  // Music.
  void playMusic(std::string_view path) override;
  void toggleMusic(bool on);
  void setMusicVolume(float volume);
  void SetMusicVolume(float volume) override { setMusicVolume(volume); }

  // The clip handle of a name (see the path rule above), loading it the
  // first time; -1 when there is none.
  int addAudio(std::string_view name);
  // The resource path of a name.
  static std::string ClipPath(std::string_view name);

  // The channel an effect would take now, or -1 when all are busy.
  int FreeChannel() const;
  const std::string& ActiveMusicPath() const { return activeMusicPath_; }

  std::vector<int> arrayAudioClip;              // loaded clips ...
  std::vector<std::string> arrayAudioFileString;  // ... and their paths
  int currentAudioSource = 1;
  int activeMusic = -1;  // the clip playing as music

 private:
  static bool EffectsOn();
  static bool MusicOn();

  std::unique_ptr<NullAudioBackend> silent_;
  IAudioBackend* backend_;
  std::string activeMusicPath_;
  NameTable delayedNames_;  // names of sounds waiting to play
  // Pitch variation draws from a source of its own, so switching sound
  // effects on or off never shifts the battle's random sequence.
  RandomSource pitchRandom_{0x50756e6b69746368ULL};
};

// Binds the sound manager's slot in the game manager's start-up table to a
// factory using this backend (null: silent). The backend must outlive the
// game manager.
void BindSoundManager(IAudioBackend* backend);
