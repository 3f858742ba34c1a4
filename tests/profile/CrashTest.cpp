// A process that is killed while it saves must leave a profile file that
// reads back whole: either the one before the write or the one it wrote.
#include "ProfileFixtures.h"
#include "platform/AtomicFile.h"
#include "platform/Random.h"
#include "profile/ProfileFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string TextOfGeneration(PlayerDatabase& profile, int generation) {
  profile.SetSaveObject("Generation", generation, enumCategory::PlayerProgress);
  return SaveLoad::Serialize(profile);
}

TEST(Crash, KilledWhileSavingLeavesTheOldOrTheNewProfile) {
  TempDir temp;
  const std::string path = temp.Path() + "Hollowmere_0";
  PlayerDatabase profile = BuildLargeProfile(40, 120, 200);
  profile.SetSaveObject("Generation", 0, enumCategory::PlayerProgress);
  ASSERT_TRUE(SaveLoad::SaveGame(profile, path));

  RandomSource delays(20260101);
  int lastSeen = 0;
  int changed = 0;
  for (int round = 0; round < 30; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int generation = lastSeen + 1;; ++generation) {
        profile.SetSaveObject("Generation", generation, enumCategory::PlayerProgress);
        SaveLoad::SaveGame(profile, path);
      }
    }
    usleep(static_cast<useconds_t>(delays.Range(200, 15000)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    std::string text;
    ASSERT_EQ(AtomicFile::Read(path, text, 16 << 20), AtomicFile::ReadStatus::Ok) << "round " << round;
    PlayerDatabase read;
    ASSERT_TRUE(SaveLoad::Deserialize(text, read)) << "round " << round;
    int generation = read.GetIntSaveObject("Generation");
    EXPECT_GE(generation, lastSeen) << "round " << round;
    EXPECT_EQ(text, TextOfGeneration(profile, generation)) << "round " << round;
    if (generation != lastSeen) ++changed;
    lastSeen = generation;

    if (AtomicFile::Exists(SaveLoad::BackupPath(path))) {
      PlayerDatabase backup;
      EXPECT_EQ(SaveLoad::LoadGame(SaveLoad::BackupPath(path), backup), SaveLoad::ReadStatus::Ok) << "round " << round;
      EXPECT_LE(backup.GetIntSaveObject("Generation"), generation);
    }
  }
  // The child got through whole writes in most rounds, so kills fell in
  // every phase of the write, not only before the first.
  EXPECT_GT(changed, 10);
}

}  // namespace
