// The SDL2_mixer backend on the dummy driver: clips from files or from the
// synthesiser, channels that play and finish, pitch by resampling.
#include "platform/sdl/SdlAudio.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// A 16-bit mono WAV of `frames` frames of a square wave.
void WriteWav(const std::string& path, int frames) {
  // An ofstream creates no folders, and the test asks for a file in an SFX folder below a
  // temporary directory.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  // Two bytes for each 16-bit mono frame: 4410 frames make 8820 bytes of data.
  const uint32_t bytes = static_cast<uint32_t>(frames) * 2;
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk and
  // 8 for the data chunk's header make 36, plus the samples.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  // The 16 bytes of the format chunk: PCM, one channel, the sample rate, bytes per second, bytes
  // per frame and bits per sample. Rate, bytes per second and frame size must agree with each
  // other.
  u32(16);
  u16(1);
  u16(1);
  u32(44100);
  u32(44100 * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  // The sign flips every 50 frames, so a full wave takes 100 frames, or 441 Hz at this rate.
  for (int i = 0; i < frames; ++i) u16(static_cast<uint16_t>((i / 50) % 2 ? 8000 : -8000));
}

// Samples are interleaved, so the loop runs over frames times channels. The values climb from 0 to
// 9900 and start again, which makes a shifted or swapped sample visible.
AudioClip Tone(int frames, int channels = 1) {
  AudioClip clip;
  clip.channels = channels;
  for (int i = 0; i < frames * channels; ++i) clip.samples.push_back(static_cast<int16_t>(i % 100 * 100));
  return clip;
}

TEST(SdlAudioTest, ResamplingDoublesMonoAndFollowsPitchAndRate) {
  struct Case {
    int rate;
    float pitch;
    size_t frames;
  };
  // Half pitch moves half a frame at a time from frame 0 to frame 999, which is 1999 positions and
  // not 2000. Double pitch, or a device at half the rate, moves two frames at a time and leaves
  // 500.
  const Case cases[] = {{44100, 1.0f, 1000}, {44100, 2.0f, 500}, {44100, 0.5f, 1999}, {22050, 1.0f, 500}};
  AudioClip clip = Tone(1000);
  for (const Case& c : cases) {
    std::vector<int16_t> out = ToMixerFormat(clip, c.rate, c.pitch);
    EXPECT_EQ(out.size(), c.frames * 2) << c.rate << " " << c.pitch;
  }
  std::vector<int16_t> same = ToMixerFormat(clip, 44100);
  // With rate and pitch unchanged, a mono sample must come through bit for bit on both the left
  // and the right.
  for (size_t i = 0; i < 1000; ++i) {
    ASSERT_EQ(same[i * 2], clip.samples[i]);
    ASSERT_EQ(same[i * 2 + 1], clip.samples[i]);
  }
  EXPECT_TRUE(ToMixerFormat(AudioClip{}, 44100).empty());
}

TEST(SdlAudioTest, FilesComeFirstThenTheClipMaker) {
  TempDir dir;
  WriteWav(dir.Path() + "SFX/Beep.wav", 4410);
  int made = 0;
  SdlAudio audio(dir.Path(), [&made](const std::string& path, AudioClip& out) {
    // A refusal returns before the counter, so made counts clips that were really produced.
    if (path == "SFX/Nothing") return false;
    ++made;
    out = Tone(2205);
    return true;
  });
  ASSERT_TRUE(audio.IsOpen());
  EXPECT_EQ(audio.DriverName(), "dummy");

  EXPECT_EQ(audio.FindFile("SFX/Beep"), dir.Path() + "SFX/Beep.wav");
  EXPECT_EQ(audio.FindFile("SFX/Other"), "");
  EXPECT_EQ(audio.FindFile("../SFX/Beep"), "");
  // This spelling leads to the existing Beep.wav, so the empty answer comes from the form of the
  // path and not from an absent file.
  EXPECT_EQ(audio.FindFile("SFX/../SFX/Beep"), "");
  EXPECT_EQ(audio.FindFile("/etc/passwd"), "");

  int beep = audio.LoadClip("SFX/Beep");
  ASSERT_GE(beep, 0);
  // The maker was not asked, and 4410 frames against its 2205 confirm that the clip came from the
  // file.
  EXPECT_EQ(made, 0);
  EXPECT_EQ(audio.ClipFrames(beep), 4410u);
  int synth = audio.LoadClip("SFX/Other");
  ASSERT_GE(synth, 0);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(audio.ClipFrames(synth), 2205u);
  EXPECT_EQ(audio.LoadClip("SFX/Nothing"), -1);
}

TEST(SdlAudioTest, ChannelsPlayAndFinishOnTheDummyDevice) {
  SdlAudio audio("", [](const std::string&, AudioClip& out) {
    out = Tone(441);  // 10 ms
    return true;
  });
  ASSERT_TRUE(audio.IsOpen());
  int clip = audio.LoadClip("SFX/Short");
  ASSERT_GE(clip, 0);
  EXPECT_FALSE(audio.IsPlaying(3));
  audio.Play(3, clip, 1, 1.3f, false);
  EXPECT_TRUE(audio.IsPlaying(3));
  EXPECT_FALSE(audio.IsPlaying(2));
  // A looping clip keeps its channel; a short one lets it go.
  audio.Play(0, clip, 1, 1, true);
  // The channel ends when the device has consumed the clip, not when the test says so, hence the
  // polling: up to 100 waits of 10 ms, and then the check below fails instead of hanging.
  for (int i = 0; i < 100 && audio.IsPlaying(3); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(audio.IsPlaying(3));
  EXPECT_TRUE(audio.IsPlaying(0));
  audio.StopAll();
  EXPECT_FALSE(audio.IsPlaying(0));
  // Out of range is ignored.
  audio.Play(8, clip, 1, 1, false);
  // Channel 1 is valid and idle, but this test loaded a single clip, so 99 refers to none and the
  // channel must stay idle.
  audio.Play(1, 99, 1, 1, false);
  EXPECT_FALSE(audio.IsPlaying(8));
  EXPECT_FALSE(audio.IsPlaying(1));
}

TEST(SdlAudioTest, TheSynthesiserMakesEveryGameSound) {
  SdlAudio audio;
  ASSERT_TRUE(audio.IsOpen());
  int click = audio.LoadClip("SFX/SfxClick");
  int music = audio.LoadClip("Music/MusicMainMenu");
  ASSERT_GE(click, 0);
  ASSERT_GE(music, 0);
  // The lengths are compared with each other, so no exact duration is fixed here.
  EXPECT_GT(audio.ClipFrames(music), audio.ClipFrames(click));
}

}  // namespace
