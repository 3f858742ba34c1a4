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
  for (int round = 0; round < 30; ++round) {
    // The child reports each generation it has finished writing.
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(report[0]);
      for (int generation = lastSeen + 1;; ++generation) {
        profile.SetSaveObject("Generation", generation, enumCategory::PlayerProgress);
        if (SaveLoad::SaveGame(profile, path)) (void)!write(report[1], &generation, sizeof generation);
      }
    }
    close(report[1]);
    int finished = lastSeen;
    // Kill only once the child is writing, at a random moment of a later write.
    ASSERT_EQ(read(report[0], &finished, sizeof finished), static_cast<ssize_t>(sizeof finished));
    usleep(static_cast<useconds_t>(delays.Range(0, 8000)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    for (int next; read(report[0], &next, sizeof next) == static_cast<ssize_t>(sizeof next);) finished = next;
    close(report[0]);

    std::string text;
    ASSERT_EQ(AtomicFile::Read(path, text, 16 << 20), AtomicFile::ReadStatus::Ok) << "round " << round;
    PlayerDatabase read;
    ASSERT_TRUE(SaveLoad::Deserialize(text, read)) << "round " << round;
    int generation = read.GetIntSaveObject("Generation");
    // The last finished write, or the one the kill interrupted after its rename.
    EXPECT_TRUE(generation == finished || generation == finished + 1)
        << "round " << round << ": file has " << generation << ", last finished " << finished;
    EXPECT_EQ(text, TextOfGeneration(profile, generation)) << "round " << round;
    lastSeen = generation;

    PlayerDatabase backup;
    EXPECT_EQ(SaveLoad::LoadGame(SaveLoad::BackupPath(path), backup), SaveLoad::ReadStatus::Ok) << "round " << round;
    // One behind, or equal when the kill fell between making the backup and the rename.
    EXPECT_LE(backup.GetIntSaveObject("Generation"), generation);
    EXPECT_GE(backup.GetIntSaveObject("Generation"), generation - 1);
  }
}

}  // namespace
