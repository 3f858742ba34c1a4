/*
 * Turns clip paths into mixer chunks and plays them on numbered channels. LoadClip tries a sound
 * file first and the clip maker second, then returns an index into clips_ that Play takes later.
 * Play asks ChunkFor for the chunk at the wanted pitch, which is resampled through ToMixerFormat
 * on first use and kept with the clip. Chunks made from PCM borrow their samples from vectors
 * inside the clip, so those vectors must stay unchanged while the chunk exists. When Open fails,
 * open_ stays false and the playing and loading calls do nothing.
 */
#include "platform/sdl/SdlAudio.h"

#include "platform/Log.h"
#include "services/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

constexpr int kPitchSteps = 20;  // pitched copies every 0.05
constexpr size_t kMaxPitchedCopies = 12;

// Rounds to whole twentieths, so close pitches share one copy: 1.07 gives 21.4, key 21, and plays
// at 1.05. The clamp keeps keys within 5 to 80.
int PitchKey(float pitch) { return static_cast<int>(std::lround(std::clamp(pitch, 0.25f, 4.0f) * kPitchSteps)); }

// A clip path the game names: plain relative parts, no "..", nothing absolute.
bool IsPlainPath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
  std::filesystem::path parts(path);
  for (const auto& part : parts) {
    if (part == ".." || part == ".") return false;
  }
  return true;
}

// Relies on the chunk holding interleaved 16-bit stereo at kRate, the format the device is opened
// with. alen counts bytes, and the samples of both sides are counted together.
AudioClip FromChunk(const Mix_Chunk& chunk) {
  AudioClip clip;
  clip.channels = 2;
  clip.sampleRate = SdlAudio::kRate;
  clip.samples.resize(chunk.alen / sizeof(int16_t));
  std::memcpy(clip.samples.data(), chunk.abuf, clip.samples.size() * sizeof(int16_t));
  return clip;
}

// The chunk points into pcm without copying it, and Mix_FreeChunk leaves such a buffer alone. The
// caller must keep the vector alive and unresized until the chunk is freed.
Mix_Chunk* QuickLoad(std::vector<int16_t>& pcm) {
  if (pcm.empty()) return nullptr;
  return Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm.data()), static_cast<Uint32>(pcm.size() * sizeof(int16_t)));
}

// The game's synthesiser: a loop for a music path, a short clip otherwise.
bool Synthesise(const std::string& path, AudioClip& out) {
  static SoundSynth synth;
  out = path.starts_with("Mus") ? synth.GetMusicLoop(path) : synth.GetClip(path);
  return !out.Empty();
}

}  // namespace

std::vector<int16_t> ToMixerFormat(const AudioClip& clip, int rate, float pitch) {
  std::vector<int16_t> out;
  size_t frames = clip.Frames();
  // Written as a negated comparison so that a NaN pitch is turned away too.
  if (frames == 0 || clip.sampleRate <= 0 || rate <= 0 || !(pitch > 0)) return out;
  int channels = std::max(1, clip.channels);
  // Source frames advanced per output frame.
  double step = static_cast<double>(clip.sampleRate) / rate * pitch;
  // Counts the positions that fall on or before the last source frame. At equal rates and pitch 2,
  // 100 frames give floor(99 / 2) + 1 = 50, the last one read at frame 98.
  auto outFrames = static_cast<size_t>(std::floor((frames - 1) / step)) + 1;
  out.resize(outFrames * 2);
  auto sample = [&](size_t frame, int side) {
    // Mono feeds both sides; with more than two channels the first two are used.
    int channel = channels == 1 ? 0 : std::min(side, channels - 1);
    return static_cast<float>(clip.samples[frame * channels + channel]);
  };
  for (size_t i = 0; i < outFrames; ++i) {
    double position = i * step;
    auto at = static_cast<size_t>(position);
    // The last source frame has no successor, so it is blended with itself.
    size_t next = std::min(at + 1, frames - 1);
    auto t = static_cast<float>(position - at);
    for (int side = 0; side < 2; ++side) {
      float value = sample(at, side) + (sample(next, side) - sample(at, side)) * t;
      out[i * 2 + side] = static_cast<int16_t>(std::clamp(std::lround(value), -32768L, 32767L));
    }
  }
  return out;
}

SdlAudio::SdlAudio(std::string resourceDirectory, ClipMaker maker)
    : resourceDirectory_(std::move(resourceDirectory)), maker_(maker ? std::move(maker) : ClipMaker(Synthesise)) {
  if (!resourceDirectory_.empty() && resourceDirectory_.back() != '/') resourceDirectory_ += '/';
  open_ = Open();
}

SdlAudio::~SdlAudio() {
  if (open_) {
    Mix_HaltChannel(-1);
    // Chunks go before clips_.clear(), because they point into the clips' vectors, and before
    // Mix_CloseAudio, while the mixer is still open.
    for (auto& clip : clips_) {
      for (auto& [key, copy] : clip->pitched) {
        if (copy.first) Mix_FreeChunk(copy.first);
      }
      if (clip->chunk) Mix_FreeChunk(clip->chunk);
    }
    clips_.clear();
    Mix_CloseAudio();
    Mix_Quit();
  }
  if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open() {
  auto tryOpen = [this]() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Info("audio: no audio subsystem: {}", SDL_GetError());
      return false;
    }
    audioStarted_ = true;
    // The 0 before the closing bracket allows no format changes, so SDL converts for the device
    // and the mixer stays at 16-bit stereo and kRate, as FromChunk and ClipFrames assume.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
      Log::Info("audio: no device: {}", Mix_GetError());
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      audioStarted_ = false;
      return false;
    }
    return true;
  };
  bool opened = tryOpen();
  if (!opened) {
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    if (!driver || std::strcmp(driver, "dummy") != 0) {
      Log::Info("audio: playing silently on the dummy driver");
      // SDL reads this variable when the audio subsystem starts, so it must be set before the
      // second attempt. The failed attempt has already shut the subsystem down.
      SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
      opened = tryOpen();
    }
  }
  if (!opened) {
    Log::Warn("audio: no sound this run");
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(kChannels);
  Log::Debug("audio: open on '{}'", DriverName());
  return true;
}

std::string SdlAudio::DriverName() const {
  if (!open_) return "";
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "";
}

std::string SdlAudio::FindFile(const std::string& path) const {
  if (resourceDirectory_.empty() || !IsPlainPath(path)) return "";
  for (const char* extension : {".wav", ".ogg"}) {
    std::string candidate = resourceDirectory_ + path + extension;
    std::error_code error;
    // The error code overload reports a failed lookup as false instead of throwing.
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return "";
}

int SdlAudio::LoadClip(const std::string& path) {
  if (!open_) return -1;
  auto clip = std::make_unique<Clip>();
  clip->path = path;
  if (std::string file = FindFile(path); !file.empty()) {
    clip->chunk = Mix_LoadWAV(file.c_str());
    if (!clip->chunk) Log::Warn("audio: cannot read '{}': {}", file, Mix_GetError());
  }
  // Also reached when a file exists but could not be decoded, so a broken file falls back to the
  // maker.
  if (!clip->chunk) {
    AudioClip made;
    bool ok = maker_ ? maker_(path, made) : false;
    if (!ok || made.Empty()) {
      Log::Debug("audio: no clip for '{}'", path);
      return -1;
    }
    clip->pcm = ToMixerFormat(made, kRate);
    clip->chunk = QuickLoad(clip->pcm);
    if (!clip->chunk) {
      Log::Warn("audio: the mixer refused the clip '{}': {}", path, Mix_GetError());
      return -1;
    }
  }
  clips_.push_back(std::move(clip));
  return static_cast<int>(clips_.size()) - 1;
}

size_t SdlAudio::ClipFrames(int clip) const {
  if (clip < 0 || clip >= static_cast<int>(clips_.size()) || !clips_[clip]->chunk) return 0;
  // A stereo frame takes 4 bytes, so 4000 bytes are 1000 frames.
  return clips_[clip]->chunk->alen / (2 * sizeof(int16_t));
}

Mix_Chunk* SdlAudio::ChunkFor(Clip& clip, float pitch) {
  int key = PitchKey(pitch);
  if (key == kPitchSteps) return clip.chunk;
  if (auto found = clip.pitched.find(key); found != clip.pitched.end()) return found->second.first;
  // Once a clip has its 12 copies, a further new pitch plays at the normal one, which bounds the
  // memory per clip.
  if (clip.pitched.size() >= kMaxPitchedCopies) return clip.chunk;
  std::vector<int16_t> pcm =
      ToMixerFormat(FromChunk(*clip.chunk), kRate, static_cast<float>(key) / kPitchSteps);
  auto& slot = clip.pitched[key];
  // The samples move into the map before QuickLoad takes their address. Map entries keep their
  // place when others are added, so the pointer stays valid.
  slot.second = std::move(pcm);
  slot.first = QuickLoad(slot.second);
  return slot.first ? slot.first : clip.chunk;
}

bool SdlAudio::IsPlaying(int channel) const {
  if (!open_ || channel < 0 || channel >= kChannels) return false;
  return Mix_Playing(channel) != 0;
}

void SdlAudio::Play(int channel, int clip, float volume, float pitch, bool loop) {
  if (!open_ || channel < 0 || channel >= kChannels || clip < 0 || clip >= static_cast<int>(clips_.size())) return;
  Mix_Chunk* chunk = ChunkFor(*clips_[clip], pitch);
  if (!chunk) return;
  // The volume belongs to the channel, not the chunk, and is set before the sound starts so that
  // it does not begin at the previous one's level. 0.5 becomes 64 of 128.
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    Log::Debug("audio: cannot play '{}' on channel {}: {}", clips_[clip]->path, channel, Mix_GetError());
  }
}

void SdlAudio::SetVolume(int channel, float volume) {
  if (!open_ || channel < 0 || channel >= kChannels) return;
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudio::StopAll() {
  if (open_) Mix_HaltChannel(-1);
}
