/*
 * Checks the sounds and music that SoundSynth makes by name, the synthesis bus beneath them, and
 * the WAV files that can take their place. Most tests ask a synth for a clip and measure its
 * samples: length, peak, ends, or equality with another clip. Clips come back by reference from
 * the synth's own store, so comparing addresses shows when two requests share one clip. The file
 * tests write WAVs into a temporary folder first and then give that folder to a new synth.
 */
#include "services/audio/MusicTracks.h"
#include "services/audio/SoundEffects.h"
#include "services/audio/SoundSynth.h"
#include "services/audio/Synth.h"
#include "services/audio/WavFile.h"

#include "platform/Log.h"
#include "rules/MonsterRoster.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

namespace {

// The largest 16-bit sample. Limits are integer fractions of it: 3 / 10 gives 9830 and 1 / 100
// gives 327.
constexpr int kFullScale = 32767;

TEST(SoundEffects, EveryKnownSoundIsAShortCleanClip) {
  SoundSynth synth;
  for (const std::string& name : SoundSynth::KnownEffects()) {
    SCOPED_TRACE(name);
    const AudioClip& clip = synth.GetClip(name);
    EXPECT_EQ(clip.sampleRate, 44100);
    EXPECT_EQ(clip.channels, 1);
    EXPECT_GE(clip.Seconds(), 0.05);
    EXPECT_LE(clip.Seconds(), 2.5);
    // Loud enough to hear, never clipped.
    EXPECT_GT(clip.Peak(), kFullScale * 3 / 10);
    EXPECT_LT(clip.Peak(), kFullScale);
    // Starts and ends at rest, so it never clicks.
    EXPECT_LT(std::abs(clip.samples.front()), kFullScale / 100);
    EXPECT_LT(std::abs(clip.samples.back()), kFullScale / 100);
  }
}

TEST(SoundEffects, EachNameHasItsOwnSound) {
  SoundSynth synth;
  // A set keeps equal sample lists once, so two names with the same sound make it smaller than the
  // list of names.
  std::set<std::vector<int16_t>> sounds;
  for (const std::string& name : SoundSynth::KnownEffects()) sounds.insert(synth.GetClip(name).samples);
  EXPECT_EQ(sounds.size(), SoundSynth::KnownEffects().size());
  // Names nobody wrote a sound for still differ from each other.
  EXPECT_NE(synth.GetClip("SomethingNew").samples, synth.GetClip("SomethingElse").samples);
}

TEST(SoundEffects, SameNameSameSamples) {
  // Two separate synths, so the samples have to follow from the name and not from what one of them
  // has already made.
  SoundSynth a, b;
  for (const char* name : {"SfxClick", "BattleWin", "FireDragonAttack", "BombExplode"}) {
    EXPECT_EQ(a.GetClip(name).samples, b.GetClip(name).samples) << name;
  }
  // The second request returns the stored clip itself, not an equal copy.
  EXPECT_EQ(&a.GetClip("SfxClick"), &a.GetClip("SfxClick"));
}

TEST(SoundEffects, SoundNamesFollowTheFolderRule) {
  struct Case {
    const char* name;
    const char* path;
  };
  // A bare name gets the "SFX/" folder and a name with a folder stays as it is. "SFXLoud" also
  // stays, though it has no slash, while "SfxClick" and "sfxBeeSummon" get the folder: the
  // capitals matter.
  const Case cases[] = {{"BuyItem", "SFX/BuyItem"},           {"SFX/BuyItem", "SFX/BuyItem"},
                        {"SfxClick", "SFX/SfxClick"},         {"Music/MusicMainMenu", "Music/MusicMainMenu"},
                        {"sfxBeeSummon", "SFX/sfxBeeSummon"}, {"SFXLoud", "SFXLoud"}};
  for (const Case& c : cases) EXPECT_EQ(SoundSynth::SoundPath(c.name), c.path) << c.name;
  SoundSynth synth;
  // Both spellings lead to one path, so they share one stored clip.
  EXPECT_EQ(&synth.GetClip("SfxClick"), &synth.GetClip("SFX/SfxClick"));
  // A music path asked for as a sound is the music loop.
  EXPECT_EQ(&synth.GetClip("Music/MusicStage1"), &synth.GetMusicLoop("Music/MusicStage1"));
}

TEST(SoundEffects, EmptyNameIsSilentAndLogged) {
  // Set up before the request so that the line it logs is collected.
  Log::Capture capture;
  SoundSynth synth;
  EXPECT_TRUE(synth.GetClip("").Empty());
  EXPECT_FALSE(capture.Lines().empty());
}

TEST(SoundEffects, EveryMonsterSoundIsRecognised) {
  // Attack and impact sounds of the roster get a timbre of their own rather
  // than the generic blip, and are among the known names.
  const std::vector<std::string> known = SoundSynth::KnownEffects();
  const std::set<std::string> knownSet(known.begin(), known.end());
  for (const MonsterKindRow& kind : MonsterRoster()) {
    for (const char* sound : {kind.sfxAttack, kind.sfxAttackImpact}) {
      // A roster row may leave a sound out, as null or as an empty string.
      if (sound == nullptr || *sound == '\0') continue;
      EXPECT_NE(SfxKindOf(sound), SfxKind::Blip) << sound;
      EXPECT_EQ(knownSet.count(sound), 1u) << sound;
    }
  }
}

TEST(SoundEffects, SecondStarRingsHigherThanTheFirst) {
  // Count upward zero crossings over the first tenth of a second.
  auto crossings = [](const AudioClip& clip) {
    int count = 0;
    // A steady tone crosses upward once per cycle, so the count follows its pitch: 440 Hz gives
    // about 44 in these 4410 samples. Starting at 1 leaves a previous sample to compare with.
    for (size_t i = 1; i < 4410 && i < clip.samples.size(); ++i) count += clip.samples[i - 1] < 0 && clip.samples[i] >= 0;
    return count;
  };
  SoundSynth synth;
  EXPECT_GT(crossings(synth.GetClip("Star2")), crossings(synth.GetClip("Star1")));
}

// --- music -----------------------------------------------------------------

// Loops are slow to make in a debug build: the music tests share them.
SoundSynth& SharedSynth() {
  static SoundSynth synth;
  return synth;
}

// Root mean square of the steps between neighbouring samples in one channel. Left and right
// alternate, hence the stride of 2. Samples 0, 3, -1 have steps 3 and -4, giving sqrt(25 / 2),
// about 3.5. The clip needs at least two frames, or the division is by zero.
double StepRms(const AudioClip& clip, int channel) {
  double sum = 0;
  const size_t frames = clip.Frames();
  for (size_t f = 1; f < frames; ++f) {
    const double d = clip.samples[f * 2 + channel] - clip.samples[(f - 1) * 2 + channel];
    sum += d * d;
  }
  return std::sqrt(sum / static_cast<double>(frames - 1));
}

TEST(Music, EveryTrackIsASeamlessLoopOfWholeBars) {
  SoundSynth& synth = SharedSynth();
  for (const std::string& name : SoundSynth::KnownMusic()) {
    SCOPED_TRACE(name);
    const AudioClip& loop = synth.GetMusicLoop(name);
    const MusicTrack* track = FindMusicTrack(name);
    // Stops here when the track is missing, because the lines below dereference it.
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(loop.channels, 2);
    EXPECT_EQ(loop.Frames(), LoopFrames(*track));
    // Four beats to the bar: 8 bars at 120 beats a minute last 8 * 4 * 60 / 120 = 16 seconds.
    EXPECT_NEAR(loop.Seconds(), track->bars * 4 * 60.0 / track->bpm, 0.001);
    EXPECT_GE(loop.Seconds(), 3.0);
    EXPECT_LE(loop.Seconds(), 30.0);
    EXPECT_GT(loop.Peak(), kFullScale * 4 / 10);
    EXPECT_LT(loop.Peak(), kFullScale);
    // The last frame runs into the first like any two neighbours do.
    for (int channel = 0; channel < 2; ++channel) {
      // The first frame starts at sample 0 and the last at size - 2, so this is the step heard
      // when the loop repeats.
      const int jump = std::abs(loop.samples[channel] - loop.samples[loop.samples.size() - 2 + channel]);
      // The seam is measured against the track's own usual step, since a loud, bright track moves
      // further per sample than a soft one. The 8 leaves a quiet track room for rounding.
      EXPECT_LT(jump, 6 * StepRms(loop, channel) + 8) << "channel " << channel;
    }
  }
}

TEST(Music, TracksDifferAndRepeatExactly) {
  SoundSynth& a = SharedSynth();
  // A fresh synth has to build each loop itself, so the comparison below is between two separate
  // renderings.
  SoundSynth b;
  std::set<std::vector<int16_t>> loops;
  for (const std::string& name : SoundSynth::KnownMusic()) {
    loops.insert(a.GetMusicLoop(name).samples);
    EXPECT_EQ(a.GetMusicLoop(name).samples, b.GetMusicLoop(name).samples) << name;
  }
  EXPECT_EQ(loops.size(), SoundSynth::KnownMusic().size());
  for (const char* used : {"Music/MusicMainMenu", "Music/MusicBoss_1", "Music/DangerTime", "Music/MusicStage1", "Music/MusicStage2",
                           "Music/MusicStage3"}) {
    EXPECT_NE(FindMusicTrack(used), nullptr) << used;
  }
}

TEST(Music, UnknownTrackStillLoopsAndIsLogged) {
  Log::Capture capture;
  SoundSynth synth;
  // A name with no track still has to give a playable stereo loop, and the log has to name it.
  const AudioClip& loop = synth.GetMusicLoop("Music/MusicStage9");
  EXPECT_EQ(loop.channels, 2);
  EXPECT_GE(loop.Seconds(), 3.0);
  EXPECT_LT(loop.Peak(), kFullScale);
  EXPECT_TRUE(capture.Contains("Music/MusicStage9"));
}

TEST(SynthBus, ALoopBusWrapsLateNotesToTheStart) {
  synth::Tone late;
  // The note is held until 1.2 seconds, 0.2 past the end of the bus. Wrapped round, that is 8820
  // frames at the start, which covers the range examined below.
  late.start = 0.9f;
  late.held = 0.3f;  // rings past the end of a one-second bus
  late.hz = 440;
  synth::Bus loop(44100, true), once(44100, false);
  synth::Render(loop, late);
  synth::Render(once, late);
  const AudioClip looped = loop.Render(false, 0.5f);
  const AudioClip cut = once.Render(false, 0.5f);
  int loud = 0;
  for (size_t i = 100; i < 4000; ++i) loud += std::abs(looped.samples[i]) > 1000;
  EXPECT_GT(loud, 1000) << "the tail should sound at the start of the loop";
  // Without looping the start has to be exactly silent, which shows that the sound found above
  // came from the wrap.
  for (size_t i = 0; i < 4000; ++i) ASSERT_EQ(cut.samples[i], 0);
}

// --- files -----------------------------------------------------------------

AudioClip Tone440() {
  AudioClip clip;
  // 441 samples at 44100 a second are 10 ms, or 4.4 cycles of the tone. Rate and channel count
  // keep the clip's defaults.
  for (int i = 0; i < 441; ++i) clip.samples.push_back(static_cast<int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / 44100)));
  return clip;
}

TEST(SoundFiles, AFileInTheResourceFolderReplacesTheSynthesisedSound) {
  TempDir dir;
  std::filesystem::create_directories(dir.Dir() / "SFX");
  std::filesystem::create_directories(dir.Dir() / "Music");
  const AudioClip recorded = Tone440();
  // The file sits at the sound's path below the folder, with ".wav" added.
  ASSERT_TRUE(WriteWav(recorded, dir.Dir() / "SFX" / "SfxClick.wav"));
  ASSERT_TRUE(WriteWav(recorded, dir.Dir() / "Music" / "MusicStage1.wav"));
  SoundSynth synth(dir.Dir());
  EXPECT_EQ(synth.GetClip("SfxClick").samples, recorded.samples);
  EXPECT_EQ(synth.GetMusicLoop("Music/MusicStage1").samples, recorded.samples);
  // Without a file the sound is made as usual.
  EXPECT_EQ(synth.GetClip("SfxBack").samples, SoundSynth().GetClip("SfxBack").samples);
}

TEST(SoundFiles, BrokenOrOutsideFilesAreNeverUsed) {
  TempDir dir;
  std::filesystem::create_directories(dir.Dir() / "SFX");
  {
    // The length is given because the text contains zero bytes, where a plain C string would end.
    const std::string junk("RIFF\x10\0\0\0WAVEjunk", 16);
    // The enclosing block closes the stream, so the bytes are written out before the synth looks
    // for the file.
    std::ofstream broken(dir.Dir() / "SFX" / "SfxBack.wav", std::ios::binary);
    broken.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  // A file beside the folder that a crafted name might try to reach.
  ASSERT_TRUE(WriteWav(Tone440(), dir.Dir() / "Secret.wav"));
  Log::Capture capture;
  SoundSynth synth(dir.Dir());
  // An unreadable file counts as no file: the synthesised sound comes back, and the log has to
  // mention the name.
  EXPECT_EQ(synth.GetClip("SfxBack").samples, SoundSynth().GetClip("SfxBack").samples);
  EXPECT_NE(synth.GetClip("SFX/../Secret").samples, Tone440().samples);
  EXPECT_NE(synth.GetClip("../Secret").samples, Tone440().samples);
  EXPECT_TRUE(capture.Contains("SfxBack"));
}

TEST(SoundFiles, WavReaderRefusesMalformedFiles) {
  const std::vector<uint8_t> good = EncodeWav(Tone440());
  // The untouched bytes must decode first, or the refusals below would prove nothing.
  ASSERT_TRUE(DecodeWav(good).has_value());
  EXPECT_EQ(DecodeWav(good)->samples, Tone440().samples);
  // Changes one byte in a fresh copy, so each case breaks a single header field. In the 44-byte
  // header the format tag is at 20, the channel count at 22 and the sample width at 34. Byte 43 is
  // the top of the little-endian data size, turning 882 into more than two billion.
  auto with = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> bytes = good;
    bytes[at] = value;
    return bytes;
  };
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> bad = {
      {"empty", {}},
      {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
      {"not RIFF", with(0, 'X')},
      {"8-bit", with(34, 8)},
      {"compressed", with(20, 3)},
      {"six channels", with(22, 6)},
      {"data chunk longer than the file", with(43, 0x7f)},
  };
  for (const auto& [what, bytes] : bad) EXPECT_FALSE(DecodeWav(bytes).has_value()) << what;
}

}  // namespace
