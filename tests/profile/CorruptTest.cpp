// A profile file that exists but cannot be read is never overwritten: it is
// moved aside with its bytes intact, and the game starts on the backup
// generation when that one is good, else on a new profile.
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "profile/PlayerDatabase.h"
#include "profile/ProfileFile.h"
#include "profile/SaveGame.h"
#include "rules/Monster.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

constexpr auto kProgress = enumCategory::PlayerProgress;

std::string Slurp(const std::string& path) {
  std::string text;
  EXPECT_EQ(AtomicFile::Read(path, text, 1 << 24), AtomicFile::ReadStatus::Ok) << path;
  return text;
}

std::string ValidProfileText(int coins) {
  PlayerDatabase db;
  db.Ctr();
  db.SetSaveObject("PlayerCoin", coins, kProgress);
  return SaveLoad::Serialize(db);
}

struct CorruptCase {
  const char* name;
  std::string bytes;
};

std::vector<CorruptCase> CorruptCases() {
  std::string valid = ValidProfileText(7);
  return {
      {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0garbage", 18)},
      {"truncated", valid.substr(0, valid.size() * 2 / 3)},
      {"wrong shape: a list", "[1,2,3]"},
      {"wrong shape: another object", R"({"settings":{"volume":3}})"},
      {"wrong shape: a list that is not one", R"({"ArrayMonster":{"$type":"FireDragon"}})"},
      {"nested too deep", R"({"ArrayMonster":)" + std::string(5000, '[') + std::string(5000, ']') + "}"},
      {"invalid UTF-8", "{\"ArrayObjectSaved\":[{\"index\":\"PlayerCoin\",\"datas\":\"\xc0\xaf\"}]}"},
      {"empty", ""},
  };
}

struct StartUp {
  TempDir temp;
  ProfileSaver saver{temp.Path()};
  PlayerDatabase live;
  std::string Main() { return saver.FilePath(); }
  std::string Backup() { return SaveLoad::BackupPath(saver.FilePath()); }
  ProfileLoadReport Load() {
    live.Ctr();
    return saver.LoadGame(live, 0);
  }
};

TEST(Corrupt, UnreadableFileIsMovedAsideAndTheBackupUsed) {
  for (const auto& c : CorruptCases()) {
    SCOPED_TRACE(c.name);
    StartUp start;
    ASSERT_TRUE(AtomicFile::Write(start.Backup(), ValidProfileText(111)));
    ASSERT_TRUE(AtomicFile::Write(start.Main(), c.bytes));

    Log::Capture capture;
    ProfileLoadReport report = start.Load();
    EXPECT_EQ(report.source, ProfileLoadReport::Source::Backup);
    EXPECT_EQ(start.live.GetIntSaveObject("PlayerCoin"), 111);
    ASSERT_FALSE(report.movedAsideTo.empty());
    EXPECT_EQ(Slurp(report.movedAsideTo), c.bytes);
    EXPECT_FALSE(AtomicFile::Exists(start.Main()));
    EXPECT_TRUE(capture.Contains(report.movedAsideTo));

    // Saving goes on as usual and leaves the moved file and the backup alone.
    start.live.AddSaveObject("PlayerCoin", 1, kProgress);
    start.saver.SaveGame();
    start.saver.Update(start.live, 0.6f);
    PlayerDatabase written;
    ASSERT_EQ(SaveLoad::LoadGame(start.Main(), written), SaveLoad::ReadStatus::Ok);
    EXPECT_EQ(written.GetIntSaveObject("PlayerCoin"), 112);
    EXPECT_EQ(Slurp(report.movedAsideTo), c.bytes);
    EXPECT_EQ(Slurp(start.Backup()), ValidProfileText(111));
  }
}

TEST(Corrupt, UnreadableFileWithoutBackupStartsANewProfile) {
  for (const auto& c : CorruptCases()) {
    SCOPED_TRACE(c.name);
    StartUp start;
    ASSERT_TRUE(AtomicFile::Write(start.Main(), c.bytes));
    Log::Capture capture;
    ProfileLoadReport report = start.Load();
    EXPECT_EQ(report.source, ProfileLoadReport::Source::NewProfile);
    EXPECT_EQ(start.live.GetIntSaveObject("PlayerEnergy"), 20);
    EXPECT_EQ(start.live.ArrayMonster.size(), 1u);
    EXPECT_EQ(start.live.GetIntSaveObject("PlayerCoin"), 0);
    ASSERT_FALSE(report.movedAsideTo.empty());
    EXPECT_EQ(Slurp(report.movedAsideTo), c.bytes);
    EXPECT_TRUE(capture.Contains("new profile"));
    // The new profile is written half a second later, beside the moved file.
    start.saver.Update(start.live, 0.5f);
    EXPECT_TRUE(AtomicFile::Exists(start.Main()));
    EXPECT_EQ(Slurp(report.movedAsideTo), c.bytes);
  }
}

TEST(Corrupt, BadBackupIsMovedAsideToo) {
  StartUp start;
  ASSERT_TRUE(AtomicFile::Write(start.Main(), "broken main"));
  ASSERT_TRUE(AtomicFile::Write(start.Backup(), "broken backup"));
  Log::Capture capture;
  ProfileLoadReport report = start.Load();
  EXPECT_EQ(report.source, ProfileLoadReport::Source::NewProfile);
  EXPECT_EQ(Slurp(report.movedAsideTo), "broken main");
  ASSERT_FALSE(report.backupMovedAsideTo.empty());
  EXPECT_EQ(Slurp(report.backupMovedAsideTo), "broken backup");
}

TEST(Corrupt, MissingFileWithAGoodBackupUsesTheBackup) {
  // A run that moved a bad file aside and stopped before its first save.
  StartUp start;
  ASSERT_TRUE(AtomicFile::Write(start.Backup(), ValidProfileText(5)));
  ProfileLoadReport report = start.Load();
  EXPECT_EQ(report.source, ProfileLoadReport::Source::Backup);
  EXPECT_EQ(start.live.GetIntSaveObject("PlayerCoin"), 5);
  EXPECT_TRUE(report.movedAsideTo.empty());
}

}  // namespace
