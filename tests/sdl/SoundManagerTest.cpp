// The sound manager's channel rules, against a backend that records what it
// was asked to play and keeps channels busy until told otherwise.
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "services/SoundManager.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Puts a SoundManager on a fake backend and checks which channel, path, volume and pitch a request
// ends up with. The manager turns a name into a clip path, loads it to get a number, and passes
// that number to Play, which records the path again so that tests can compare by name. Play marks
// a channel busy and nothing but a test clears it, so channel choice does not depend on timing.
// Options live in Prefs, reached through static calls, so the fixture reopens it before and after
// a test.
class RecordingAudio : public IAudioBackend {
 public:
  struct PlayCall {
    int channel;
    std::string path;
    float volume;
    float pitch;
    bool loop;
  };

  int LoadClip(const std::string& path) override {
    // Counts attempts, failed ones included. A clip's number is its position in paths, and a
    // failed load returns -1 without taking a number.
    ++loads;
    if (path.find("Missing") != std::string::npos) return -1;
    paths.push_back(path);
    return static_cast<int>(paths.size()) - 1;
  }
  bool IsPlaying(int channel) const override { return busy[channel]; }
  void Play(int channel, int clip, float volume, float pitch, bool loop) override {
    busy[channel] = true;
    volumes[channel] = volume;
    // The clip number is used as an index unchecked, so the manager has to drop a failed load (-1)
    // before it gets here.
    plays.push_back({channel, paths[clip], volume, pitch, loop});
  }
  void SetVolume(int channel, float volume) override { volumes[channel] = volume; }

  std::vector<std::string> paths;
  std::vector<PlayCall> plays;
  // One slot for each of the 8 channels; channel numbers index these arrays directly and must lie
  // in 0 to 7.
  std::array<bool, 8> busy{};
  std::array<float, 8> volumes{};
  int loads = 0;
};

class SoundManagerTest : public ::testing::Test {
 protected:
  SoundManagerTest() { Prefs::Open(""); }
  ~SoundManagerTest() override { Prefs::Open(""); }

  // One entry for each recorded play, in call order and with repeats kept, so its size also tells
  // how often a path was played.
  std::vector<int> ChannelsOf(const std::string& path) const {
    std::vector<int> channels;
    for (const auto& call : audio.plays) {
      if (call.path == path) channels.push_back(call.channel);
    }
    return channels;
  }

  Engine engine;
  RecordingAudio audio;
  // Declared after audio because it holds a pointer to it; it is therefore destroyed first.
  SoundManager sound{&audio};
};

TEST_F(SoundManagerTest, EffectsTakeTheFirstFreeChannelAndTheNinthIsDropped) {
  for (int i = 0; i < 9; ++i) sound.playAudio("BuyItem");
  EXPECT_EQ(ChannelsOf("SFX/BuyItem"), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  // A channel that finished is free again, the lowest first.
  audio.busy[3] = false;
  audio.busy[5] = false;
  // Channels 3 and 5 are both free at this point, so the answer shows the search order.
  sound.playAudio("GetCoin");
  EXPECT_EQ(ChannelsOf("SFX/GetCoin"), (std::vector<int>{3}));
}

TEST_F(SoundManagerTest, MusicHoldsChannelZeroSoTheEighthEffectIsDropped) {
  sound.playMusic("Music/MusicMainMenu");
  ASSERT_EQ(audio.plays.size(), 1u);
  EXPECT_EQ(audio.plays[0].channel, 0);
  EXPECT_TRUE(audio.plays[0].loop);
  EXPECT_EQ(audio.plays[0].path, "Music/MusicMainMenu");
  // Eight requests meet seven free channels, 1 to 7, so the last finds none and leaves no play
  // behind.
  for (int i = 0; i < 8; ++i) sound.playAudio("SfxClick");
  EXPECT_EQ(ChannelsOf("SFX/SfxClick"), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(SoundManagerTest, TheSameMusicIsNotRestartedAnotherTrackIs) {
  sound.playMusic("Music/DangerTime");
  sound.playMusic("Music/DangerTime");
  EXPECT_EQ(ChannelsOf("Music/DangerTime").size(), 1u);
  sound.playMusic("Music/MusicBoss_1");
  // Music does not look for a free channel: the new track takes over channel 0 while the fake
  // still reports it busy.
  EXPECT_EQ(ChannelsOf("Music/MusicBoss_1"), (std::vector<int>{0}));
  EXPECT_EQ(sound.ActiveMusicPath(), "Music/MusicBoss_1");
  sound.playMusic("");
  // One start for each of the two tracks; the repeated request and the last one add none.
  EXPECT_EQ(audio.plays.size(), 2u);
}

TEST_F(SoundManagerTest, EffectsOffSilencesEffectsButNotMusic) {
  // The stored value is inverted: 1 means off. Switched-off effects are dropped before they reach
  // the backend, rather than played at volume 0 as music is.
  Prefs::SetInt("OptionSFX", 1);
  sound.playAudio("BuyItem");
  sound.PlaySFXClick();
  sound.playMusic("Music/MusicMainMenu");
  ASSERT_EQ(audio.plays.size(), 1u);
  EXPECT_EQ(audio.plays[0].path, "Music/MusicMainMenu");
  EXPECT_FLOAT_EQ(audio.plays[0].volume, 1.0f);
}

TEST_F(SoundManagerTest, MusicOffPlaysTheTrackSilentlyUntilSwitchedOn) {
  Prefs::SetInt("OptionMusic", 1);
  sound.playMusic("Music/MusicMainMenu");
  ASSERT_EQ(audio.plays.size(), 1u);
  // The track has to be started even while muted, so that switching music on needs no more than a
  // volume change on channel 0.
  EXPECT_FLOAT_EQ(audio.plays[0].volume, 0.0f);
  sound.toggleMusic(true);
  EXPECT_FLOAT_EQ(audio.volumes[0], SoundManager::musicVolume);
  sound.toggleMusic(false);
  EXPECT_FLOAT_EQ(audio.volumes[0], 0.0f);
  sound.setMusicVolume(5.0f);  // never above the music volume
  EXPECT_FLOAT_EQ(audio.volumes[0], SoundManager::musicVolume);
  sound.setMusicVolume(0.25f);
  EXPECT_FLOAT_EQ(audio.volumes[0], 0.25f);
}

TEST_F(SoundManagerTest, NamesBecomePathsAndLoadOnce) {
  struct Case {
    const char* name;
    const char* path;
  };
  const Case cases[] = {
      {"BuyItem", "SFX/BuyItem"},
      {"SFX/BuyItem", "SFX/BuyItem"},
      {"Music/MusicMainMenu", "Music/MusicMainMenu"},
      {"sfxBeeSummon", "SFX/sfxBeeSummon"},
  };
  // A folder in the name decides, not its first letters: sfxBeeSummon has no slash and still gets
  // the SFX/ prefix.
  for (const Case& c : cases) EXPECT_EQ(SoundManager::ClipPath(c.name), c.path) << c.name;

  int first = sound.addAudio("BuyItem");
  // Both spellings lead to the same path, so the second call returns the known number and the load
  // count stays at 1.
  EXPECT_EQ(sound.addAudio("SFX/BuyItem"), first);
  EXPECT_EQ(audio.loads, 1);
  EXPECT_EQ(sound.addAudio("MissingSound"), -1);
  sound.playAudio("MissingSound");
  EXPECT_TRUE(audio.plays.empty());
}

TEST_F(SoundManagerTest, PitchIsDrawnBetweenItsBounds) {
  // Six plays stay below the eight channels, so none is dropped and all six pitches can be
  // compared.
  for (int i = 0; i < 6; ++i) sound.playAudio("SummonSFX", 0.5f, 0.8f, 1.2f);
  bool varied = false;
  for (const auto& call : audio.plays) {
    EXPECT_GE(call.pitch, 0.8f);
    EXPECT_LE(call.pitch, 1.2f);
    EXPECT_FLOAT_EQ(call.volume, 0.5f);
    varied = varied || call.pitch != audio.plays.front().pitch;
  }
  EXPECT_TRUE(varied);
}

TEST_F(SoundManagerTest, DelayedSoundPlaysAfterItsGameTime) {
  sound.PlayAudioDelayed("Star1", 0.5f);
  // Ten steps of 1/30 make about 0.33 s, short of the 0.5 s delay; the next ten reach about 0.67
  // s.
  for (int i = 0; i < 10; ++i) engine.Step(1.0f / 30);
  EXPECT_TRUE(audio.plays.empty());
  for (int i = 0; i < 10; ++i) engine.Step(1.0f / 30);
  EXPECT_EQ(ChannelsOf("SFX/Star1").size(), 1u);
}

TEST_F(SoundManagerTest, ItIsTheBattlesSoundService) {
  // The fixture registers nothing itself, so building the manager must have made it the current
  // service.
  EXPECT_EQ(BattleServices::Current().sound, &sound);
  BattleServices::Sound().playAudio("BaseAttack");
  EXPECT_EQ(ChannelsOf("SFX/BaseAttack").size(), 1u);
}

}  // namespace
