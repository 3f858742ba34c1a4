/*
 * Checks that saving a file either replaces it whole or leaves the old one as it was. Each test
 * works in its own temporary directory, writes through AtomicFile, then reads the result back
 * through Slurp or asks which files exist. Several tests build on an earlier write in the same
 * test, so the order of the steps matters: a backup, for instance, holds what the previous write
 * stored.
 */
#include "platform/AtomicFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Reads with a limit of 1 MiB, far above these contents. It uses EXPECT because gtest's ASSERT
// macros cannot be used in a function that returns a value, so a failed read is reported with its
// path and the test carries on.
std::string Slurp(const std::string& path) {
  std::string text;
  EXPECT_EQ(AtomicFile::Read(path, text, 1 << 20), AtomicFile::ReadStatus::Ok) << path;
  return text;
}

TEST(AtomicFile, WriteReplacesWholeFileAndLeavesNoTemporary) {
  TempDir temp;
  std::string path = temp.Path() + "Hollowmere_0";
  ASSERT_TRUE(AtomicFile::Write(path, "a much longer first content"));
  // The second content is shorter, so an overwrite in place would leave the tail of the first one
  // behind.
  ASSERT_TRUE(AtomicFile::Write(path, "short"));
  EXPECT_EQ(Slurp(path), "short");
  EXPECT_FALSE(AtomicFile::Exists(AtomicFile::TemporaryPath(path)));
}

TEST(AtomicFile, FailedWriteKeepsPreviousFileAndNextWriteSucceeds) {
  TempDir temp;
  std::string path = temp.Path() + "Hollowmere_0";
  ASSERT_TRUE(AtomicFile::Write(path, "old"));
  // A directory where the temporary file must go makes the write fail.
  std::filesystem::create_directory(AtomicFile::TemporaryPath(path));
  EXPECT_FALSE(AtomicFile::WriteKeepingBackup(path, path + ".bak", "new"));
  EXPECT_EQ(Slurp(path), "old");
  // The failed write must not leave a backup either, although a previous file existed to copy
  // from.
  EXPECT_FALSE(AtomicFile::Exists(path + ".bak"));

  // The blocking directory is empty, so a plain remove is enough to free the name for the retry.
  std::filesystem::remove(AtomicFile::TemporaryPath(path));
  EXPECT_TRUE(AtomicFile::WriteKeepingBackup(path, path + ".bak", "new"));
  EXPECT_EQ(Slurp(path), "new");
  EXPECT_EQ(Slurp(path + ".bak"), "old");
}

TEST(AtomicFile, BackupIsOneGenerationBehind) {
  TempDir temp;
  std::string path = temp.Path() + "p";
  std::string backup = path + ".bak";
  ASSERT_TRUE(AtomicFile::WriteKeepingBackup(path, backup, "1"));
  // The first write has no previous file, so there is nothing to back up.
  EXPECT_FALSE(AtomicFile::Exists(backup));
  ASSERT_TRUE(AtomicFile::WriteKeepingBackup(path, backup, "2"));
  ASSERT_TRUE(AtomicFile::WriteKeepingBackup(path, backup, "3"));
  EXPECT_EQ(Slurp(path), "3");
  EXPECT_EQ(Slurp(backup), "2");
  // The backup is its own file: the next write must not change it through a shared link.
  ASSERT_TRUE(AtomicFile::WriteKeepingBackup(path, backup, "4"));
  EXPECT_EQ(Slurp(backup), "3");
}

TEST(AtomicFile, ReadReportsMissingTooLargeAndNotAFile) {
  TempDir temp;
  // Starts non-empty so that the check below proves a failed read clears the caller's string.
  std::string text = "left over";
  EXPECT_EQ(AtomicFile::Read(temp.Path() + "none", text, 100), AtomicFile::ReadStatus::Missing);
  EXPECT_TRUE(text.empty());
  // 101 bytes against a limit of 100 is too large, while a limit of 101 accepts them: the limit
  // itself is allowed.
  ASSERT_TRUE(AtomicFile::Write(temp.Path() + "big", std::string(101, 'x')));
  EXPECT_EQ(AtomicFile::Read(temp.Path() + "big", text, 100), AtomicFile::ReadStatus::TooLarge);
  EXPECT_EQ(AtomicFile::Read(temp.Path() + "big", text, 101), AtomicFile::ReadStatus::Ok);
  EXPECT_EQ(AtomicFile::Read(temp.Dir().string(), text, 100), AtomicFile::ReadStatus::Failed);
}

TEST(AtomicFile, MoveAsideNeverReplacesAFile) {
  TempDir temp;
  std::string path = temp.Path() + "Hollowmere_0";
  ASSERT_TRUE(AtomicFile::Write(path, "first bad"));
  std::string first = AtomicFile::MoveAside(path, "unreadable");
  ASSERT_FALSE(first.empty());
  ASSERT_TRUE(AtomicFile::Write(path, "second bad"));
  std::string second = AtomicFile::MoveAside(path, "unreadable");
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_FALSE(AtomicFile::Exists(path));
  EXPECT_EQ(Slurp(first), "first bad");
  EXPECT_EQ(Slurp(second), "second bad");
  // Searching backwards from position 0 can only match at the very start, so this is a test for
  // the prefix.
  EXPECT_EQ(first.rfind(path + ".unreadable-", 0), 0u) << first;
  EXPECT_TRUE(AtomicFile::MoveAside(path, "unreadable").empty());  // nothing left to move
}

}  // namespace
