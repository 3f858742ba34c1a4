#include "profile/SaveGame.h"

#include "platform/AtomicFile.h"
#include "platform/Random.h"
#include "profile/PlayerDatabase.h"
#include "support/FakePlayServices.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr auto kProgress = enumCategory::PlayerProgress;

// Counts writes by watching the file's content change ("Counter" goes up
// before every request).
struct SaverFixture : ::testing::Test {
  // The directory is declared before the saver because the saver's initializer uses its path. It
  // is also destroyed after the saver.
  TempDir temp;
  ProfileSaver saver{temp.Path()};
  PlayerDatabase profile;
  FakePlayServices services;
  int minutes = 1000;

  SaverFixture() {
    // The lambda reads the member at the time of the call, so a test moves the clock by assigning
    // to minutes.
    saver.currentMinutes = [this] { return minutes; };
    saver.playServices = &services;
  }

  std::string FileText() {
    std::string text;
    AtomicFile::Read(saver.FilePath(), text, 1 << 20);
    return text;
  }
  int WrittenCounter() {
    PlayerDatabase read;
    // The -1 marks a file that could not be loaded and keeps it apart from 0, which an absent
    // counter would give.
    if (SaveLoad::LoadGame(saver.FilePath(), read) != SaveLoad::ReadStatus::Ok) return -1;
    return read.GetIntSaveObject("Counter");
  }
};

TEST_F(SaverFixture, FileIsHollowmereZeroInTheDirectory) {
  EXPECT_EQ(ProfileSaver::FileName(0), "Hollowmere_0");
  EXPECT_EQ(saver.FilePath(), temp.Path() + "Hollowmere_0");
}

TEST_F(SaverFixture, BurstOfRequestsWritesOnceHalfASecondAfterTheLast) {
  const float frame = 1.0f / 30.0f;
  float clock = 0, lastRequest = 0, writtenAt = -1;
  int writes = 0;
  std::string lastText;
  // 120 frames are 4 seconds. The requests fall on frames 0, 3 and so on up to 27, which leaves
  // about 3 seconds in which an unwanted second write would show.
  for (int frameIndex = 0; frameIndex < 120; ++frameIndex) {
    clock += frame;
    // Ten requests 0.1 s apart (every third frame).
    if (frameIndex % 3 == 0 && frameIndex < 30) {
      profile.AddSaveObject("Counter", 1, kProgress);
      saver.SaveGame();
      lastRequest = clock;
    }
    saver.Update(profile, frame);
    std::string text = FileText();
    if (text != lastText) {
      ++writes;
      writtenAt = clock;
      lastText = text;
    }
  }
  EXPECT_EQ(writes, 1);
  // Every request restarts the wait. A write can happen only inside an Update, so it may come up
  // to one frame late, and the small extra covers rounding in the summed clock.
  EXPECT_NEAR(writtenAt - lastRequest, 0.5f, frame + 1e-4f);
  EXPECT_EQ(WrittenCounter(), 10);
  EXPECT_FALSE(saver.timer.Pending());
}

TEST_F(SaverFixture, FlushWritesAPendingSaveAtOnceAndOnlyThen) {
  // Nothing has been requested yet, so this flush must not create a file.
  saver.Flush(profile);
  EXPECT_FALSE(AtomicFile::Exists(saver.FilePath()));
  profile.SetSaveObject("Counter", 3, kProgress);
  saver.SaveGame();
  // 0.1 s is short of the half-second wait, so the request is still pending when Flush is called.
  saver.Update(profile, 0.1f);
  EXPECT_FALSE(AtomicFile::Exists(saver.FilePath()));
  saver.Flush(profile);
  EXPECT_EQ(WrittenCounter(), 3);
  EXPECT_FALSE(saver.timer.Pending());
}

TEST_F(SaverFixture, WriteStampsLastPlayAndHonoursDisableSaveGame) {
  saver.disableSaveGame = true;
  minutes = 777;
  EXPECT_FALSE(saver.DelayedSaveGame(profile));
  // The time is stamped into the profile even though the switch prevents the write and the call
  // returns false.
  EXPECT_EQ(profile.GetIntSaveObject("LastPlay"), 777);
  EXPECT_FALSE(AtomicFile::Exists(saver.FilePath()));
  saver.disableSaveGame = false;
  minutes = 778;
  EXPECT_TRUE(saver.DelayedSaveGame(profile));
  PlayerDatabase read;
  ASSERT_EQ(SaveLoad::LoadGame(saver.FilePath(), read), SaveLoad::ReadStatus::Ok);
  EXPECT_EQ(read.GetIntSaveObject("LastPlay"), 778);
}

TEST_F(SaverFixture, NoCloudCopyWhileCloudSaveIsOff) {
  // Six writes would reach both the first and the fifth-later copy if the option were on. With it
  // off, no count is kept and no cloud number is drawn.
  for (int i = 0; i < 6; ++i) saver.DelayedSaveGame(profile);
  EXPECT_TRUE(services.openedSaves.empty());
  EXPECT_EQ(saver.cloudCounter, 0);
  EXPECT_EQ(profile.GetSaveObject("HexSaveCloud"), nullptr);
}

TEST_F(SaverFixture, CloudCopyOnFirstAndEveryFifthWriteUnderOneName) {
  // A fixed seed makes the drawn cloud number the same on each run.
  Random::Seed(42);
  profile.SetSaveObject("CloudSave", 1, kProgress);
  for (int i = 0; i < 11; ++i) saver.DelayedSaveGame(profile);
  // The number is stored in the profile on the first copy and reused, which is why the three names
  // are equal.
  int hex = profile.GetIntSaveObject("HexSaveCloud");
  EXPECT_GE(hex, 1001);
  EXPECT_LE(hex, 9999);
  std::string name = "Pebblekin_" + std::to_string(hex);
  EXPECT_EQ(services.openedSaves, (std::vector<std::string>{name, name, name}));  // writes 1, 6 and 11
  EXPECT_EQ(saver.cloudCounter, 11);

  // Switching the option starts the count again: the next write is copied.
  saver.SaveGame(true);
  // The count is reset by the request itself, before anything is written. The flush then counts as
  // a first write and makes the fourth copy.
  EXPECT_EQ(saver.cloudCounter, 0);
  saver.Flush(profile);
  EXPECT_EQ(services.openedSaves.size(), 4u);
  EXPECT_EQ(services.openedSaves.back(), name);
}

TEST_F(SaverFixture, ExistingCloudNumberIsKept) {
  profile.SetSaveObject("CloudSave", 1, kProgress);
  profile.SetSaveObject("HexSaveCloud", 4321, kProgress);
  saver.DelayedSaveGame(profile);
  EXPECT_EQ(services.openedSaves, (std::vector<std::string>{"Pebblekin_4321"}));
}

TEST_F(SaverFixture, FailedWriteKeepsTheOldFileAndTheNextRequestWritesAgain) {
  profile.SetSaveObject("Counter", 1, kProgress);
  ASSERT_TRUE(saver.DelayedSaveGame(profile));
  // A directory under the temporary file's name keeps that file from being created, so the write
  // fails before the real file is touched.
  std::filesystem::create_directory(AtomicFile::TemporaryPath(saver.FilePath()));  // the next write fails
  profile.SetSaveObject("Counter", 2, kProgress);
  saver.SaveGame();
  saver.Update(profile, 0.6f);
  EXPECT_EQ(WrittenCounter(), 1);
  std::filesystem::remove(AtomicFile::TemporaryPath(saver.FilePath()));
  saver.SaveGame();
  saver.Update(profile, 0.6f);
  EXPECT_EQ(WrittenCounter(), 2);
}

TEST_F(SaverFixture, StartUpWithoutAFileKeepsDefaultsAndWritesThemSoon) {
  profile.Ctr();
  ProfileLoadReport report = saver.LoadGame(profile, 0);
  EXPECT_EQ(report.source, ProfileLoadReport::Source::NewProfile);
  EXPECT_EQ(profile.GetIntSaveObject("PlayerEnergy"), 20);
  EXPECT_TRUE(saver.timer.Pending());
  // Exactly half a second is already enough for the write.
  saver.Update(profile, 0.5f);
  EXPECT_TRUE(AtomicFile::Exists(saver.FilePath()));
}

TEST_F(SaverFixture, StartUpTakesOverTheFile) {
  PlayerDatabase stored;
  stored.SetSaveObject("LastPlay", 55, kProgress);
  stored.SetSaveObject("PlayerCoin", 9, kProgress);
  ASSERT_TRUE(SaveLoad::SaveGame(stored, saver.FilePath()));
  profile.Ctr();
  ProfileLoadReport report = saver.LoadGame(profile, 0);
  EXPECT_EQ(report.source, ProfileLoadReport::Source::MainFile);
  EXPECT_EQ(profile.GetIntSaveObject("PlayerCoin"), 9);
  // The 20 energy set by Ctr is gone: the loaded file replaces the defaults and is not merged with
  // them, and an absent key reads as 0.
  EXPECT_EQ(profile.GetIntSaveObject("PlayerEnergy"), 0);
  EXPECT_TRUE(profile.ArrayMonster.empty());
  // Loading copies the stored LastPlay here, so the time of the last session survives when later
  // saves stamp LastPlay again.
  EXPECT_EQ(profile.GetIntSaveObject("LastPlayOffline"), 55);
  EXPECT_FALSE(saver.timer.Pending());
}

}  // namespace
