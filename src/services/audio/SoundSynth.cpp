/*
 * Serves sound clips by name, making them on first request and keeping them in separate caches for
 * effects and music. A name is turned into a resource path, which selects the cache and is its
 * key. On a miss a WAV file in the resource folder takes precedence, and synthesis fills in when
 * none is loaded.
 */
#include "services/audio/SoundSynth.h"

#include "platform/Log.h"
#include "services/audio/MusicTracks.h"
#include "services/audio/SoundEffects.h"
#include "services/audio/WavFile.h"

namespace {

bool StartsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

// Resource paths are one folder and a plain name: letters, digits, blanks,
// '_' and '-'. Anything else (dots, further slashes) never reaches the file
// system, so a name can not point outside the resource folder.
bool IsPlainResourcePath(std::string_view path) {
  // The first slash must have text on both sides. A second one fails in the loop because its index
  // differs: "SFX/Star1" passes, "SFX/a/b" does not.
  const size_t slash = path.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 >= path.size()) return false;
  for (size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ' ';
    if (!plain && i != slash) return false;
  }
  return true;
}

}  // namespace

std::string SoundSynth::SoundPath(std::string_view name) {
  // The test is case-sensitive, so "SfxClick" does not count as prefixed and becomes
  // "SFX/SfxClick".
  if (StartsWith(name, "SFX") || StartsWith(name, "Mus")) return std::string(name);
  return "SFX/" + std::string(name);
}

std::vector<std::string> SoundSynth::KnownEffects() { return KnownEffectNames(); }

std::vector<std::string> SoundSynth::KnownMusic() {
  std::vector<std::string> names;
  for (const MusicTrack& track : MusicTracks()) names.emplace_back(track.name);
  return names;
}

std::optional<AudioClip> SoundSynth::LoadFile(const std::string& path) const {
  if (resourceDir_.empty() || !IsPlainResourcePath(path)) return std::nullopt;
  const std::filesystem::path file = resourceDir_ / (path + ".wav");
  std::error_code error;
  // The overload taking an error code reports failure by returning false instead of throwing.
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  return ReadWav(file);
}

const AudioClip& SoundSynth::GetClip(std::string_view name) {
  static const AudioClip silence;
  if (name.empty()) {
    Log::Debug("SoundSynth: empty sound name");
    return silence;
  }
  const std::string path = SoundPath(name);
  if (StartsWith(path, "Mus")) return GetMusicLoop(path);
  const auto cached = effects_.find(path);
  if (cached != effects_.end()) return cached->second;
  std::optional<AudioClip> clip = LoadFile(path);
  if (!clip) {
    // The folder is removed before synthesis because the name is matched and hashed whole. "Star1"
    // and "SFX/Star1" thus share one sound and one cache entry.
    const std::string_view effect = StartsWith(path, "SFX/") ? std::string_view(path).substr(4) : std::string_view(path);
    clip = SynthesizeEffect(effect);
  }
  return effects_.emplace(path, std::move(*clip)).first->second;
}

const AudioClip& SoundSynth::GetMusicLoop(std::string_view path) {
  const auto cached = music_.find(path);
  if (cached != music_.end()) return cached->second;
  std::optional<AudioClip> clip = LoadFile(std::string(path));
  if (!clip) {
    const MusicTrack* track = FindMusicTrack(path);
    if (track == nullptr) {
      Log::Warn("SoundSynth: no track written for '{}', making one from its name", path);
      clip = SynthesizeMusic(FallbackTrack(path));
    } else {
      clip = SynthesizeMusic(*track);
    }
  }
  // Fallback loops are cached too, so the warning above is not repeated while the entry exists.
  return music_.emplace(std::string(path), std::move(*clip)).first->second;
}
