#pragma once
// Every sound the game plays, by name, made on first use and kept. A sound
// effect name follows the sound manager's rule: a name that does not start
// with "SFX" or "Mus" lives in the "SFX/" folder ("SfxClick" and
// "SFX/SfxClick" are the same clip); music paths start with "Music/".
// When a resource folder is given and it holds "<path>.wav" (16-bit PCM),
// that file is used instead of the synthesised sound.
#include "services/audio/AudioClip.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SoundSynth {
 public:
  explicit SoundSynth(std::filesystem::path resourceDir = {}) : resourceDir_(std::move(resourceDir)) {}

  // A short mono clip for a sound effect name. An empty name gives an empty
  // clip (with a log line).
  const AudioClip& GetClip(std::string_view name);
  // A seamless stereo loop for a music path ("Music/MusicStage1"...). An
  // unknown path still gets a loop, made from its name, and a log line.
  const AudioClip& GetMusicLoop(std::string_view path);

  // The resource path of a sound name, by the rule above.
  static std::string SoundPath(std::string_view name);
  static std::vector<std::string> KnownEffects();
  static std::vector<std::string> KnownMusic();

  size_t CachedCount() const { return effects_.size() + music_.size(); }

 private:
  std::optional<AudioClip> LoadFile(const std::string& path) const;

  std::filesystem::path resourceDir_;
  std::map<std::string, AudioClip, std::less<>> effects_;
  std::map<std::string, AudioClip, std::less<>> music_;
};
