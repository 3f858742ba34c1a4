/*
 * Turns sound names into clip handles and hands them to an audio backend with a channel, volume
 * and pitch. Effects and music both go through addAudio, which loads a path on first use and finds
 * it in two parallel lists afterwards. Effects then ask for a free channel, while music has a
 * fixed one and remembers its active clip. The constructor publishes the manager as the shared one
 * and as the battle's sound service; Start links it to the boss manager, and the destructor undoes
 * these links.
 */
#include "services/SoundManager.h"

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Scheduler.h"
#include "profile/BossManager.h"
#include "ui/widgets/WidgetHooks.h"

#include <algorithm>

// One pointer per thread: a manager made on one thread is not the shared one on another.
thread_local SoundManager* SoundManager::sharedSoundManager = nullptr;
thread_local float SoundManager::musicVolume = 1.0f;

int NullAudioBackend::LoadClip(const std::string& path) {
  paths_.push_back(path);
  // The handle is the index of the path just added, so the first clip is 0.
  return static_cast<int>(paths_.size()) - 1;
}

SoundManager::SoundManager(IAudioBackend* backend) : backend_(backend) {
  if (backend_ == nullptr) {
    silent_ = std::make_unique<NullAudioBackend>();
    backend_ = silent_.get();
  }
  if (sharedSoundManager != nullptr) Log::Warn("a second sound manager replaces the shared one");
  sharedSoundManager = this;
  BattleServices::Current().sound = this;
  // The interface's buttons play their clicks through the shared manager.
  WidgetHooks::SetSoundPlayer([](std::string_view name) {
    if (sharedSoundManager != nullptr) sharedSoundManager->playAudio(name);
  });
}

SoundManager::~SoundManager() {
  // Delayed sounds capture this manager, so they must be cancelled before it goes. Each link below
  // is cleared only if it still points here, which leaves a newer manager's links alone.
  if (Scheduler* scheduler = Scheduler::Shared()) scheduler->CancelAll(this);
  if (BattleServices::Current().sound == this) BattleServices::Current().sound = nullptr;
  if (BossManager::sharedBossManager != nullptr && BossManager::sharedBossManager->links.music == this) {
    BossManager::sharedBossManager->links.music = nullptr;
  }
  if (sharedSoundManager == this) {
    sharedSoundManager = nullptr;
    WidgetHooks::SetSoundPlayer(nullptr);
  }
}

void SoundManager::Start() {
  if (BossManager::sharedBossManager != nullptr) BossManager::sharedBossManager->links.music = this;
}

bool SoundManager::EffectsOn() { return Prefs::GetInt("OptionSFX") == 0; }
bool SoundManager::MusicOn() { return Prefs::GetInt("OptionMusic") == 0; }

namespace {

constexpr std::string_view kEffectFolder = "SFX/";

bool IsFullPath(std::string_view name) { return name.starts_with("SFX") || name.starts_with("Mus"); }

// Whether a stored path is the path of `name`, without building it: every
// sound played asks this, and a battle plays many per second.
bool IsPathOf(std::string_view path, std::string_view name) {
  if (IsFullPath(name)) return path == name;
  // Must agree with ClipPath, or a loaded clip is not found again. For "BuyItem" the stored
  // "SFX/BuyItem" has 4 + 7 = 11 characters.
  return path.size() == kEffectFolder.size() + name.size() && path.starts_with(kEffectFolder) &&
         path.substr(kEffectFolder.size()) == name;
}

}  // namespace

std::string SoundManager::ClipPath(std::string_view name) {
  if (IsFullPath(name)) return std::string(name);
  return std::string(kEffectFolder) + std::string(name);
}

int SoundManager::addAudio(std::string_view name) {
  for (size_t i = arrayAudioFileString.size(); i-- > 0;) {
    if (IsPathOf(arrayAudioFileString[i], name)) return arrayAudioClip[i];
  }
  std::string path = ClipPath(name);
  int clip = backend_->LoadClip(path);
  // A failed path is not stored, so the backend is asked again next time.
  if (clip < 0) {
    Log::Debug("sound: no clip '{}'", path);
    return -1;
  }
  arrayAudioFileString.push_back(path);
  arrayAudioClip.push_back(clip);
  return clip;
}

int SoundManager::FreeChannel() const {
  for (int channel = 0; channel < MAX_AUDIOSOURCE; ++channel) {
    if (!backend_->IsPlaying(channel)) return channel;
  }
  return -1;
}

void SoundManager::playAudio(std::string_view name, float volume, float minPitch, float maxPitch) {
  if (!EffectsOn() || name.empty()) return;
  int clip = addAudio(name);
  if (clip < 0) return;
  int channel = FreeChannel();
  if (channel < 0) return;  // every channel busy: the sound is dropped
  // An empty or reversed range uses minPitch and draws no random number.
  float pitch = maxPitch > minPitch ? pitchRandom_.RangeFloat(minPitch, maxPitch) : minPitch;
  backend_->Play(channel, clip, volume, pitch, false);
}

void SoundManager::PlayAudioDelayed(std::string_view name, float seconds) {
  Scheduler* scheduler = Scheduler::Shared();
  if (scheduler == nullptr) {
    Log::Debug("sound: no scheduler; '{}' plays now", name);
    playAudio(name);
    return;
  }
  // The name is interned because the caller's text may be gone when the task runs. Whether effects
  // are on is checked only then.
  scheduler->Schedule(this, "PlayAudioDelayed", seconds,
                      [this, clip = delayedNames_.Intern(name)] { playAudio(delayedNames_.Name(clip)); });
}

void SoundManager::playMusic(std::string_view path) {
  if (path.empty()) return;
  int clip = addAudio(path);
  // Asking for the track already active changes nothing, so it does not start over.
  if (clip < 0 || clip == activeMusic) return;
  activeMusic = clip;
  activeMusicPath_ = ClipPath(path);
  // With music off the track still starts, at volume 0, so toggleMusic can make it heard later.
  backend_->Play(kMusicChannel, clip, MusicOn() ? musicVolume : 0.0f, 1.0f, true);
}

void SoundManager::toggleMusic(bool on) { backend_->SetVolume(kMusicChannel, on ? musicVolume : 0.0f); }

void SoundManager::setMusicVolume(float volume) {
  backend_->SetVolume(kMusicChannel, std::min(volume, musicVolume));
}

void BindSoundManager(IAudioBackend* backend) {
  BindManager(ManagerSlot::Sound,
              [backend] { return std::unique_ptr<GameManagerComponent>(std::make_unique<SoundManager>(backend)); });
}
