/*
 * Checks how the data directory is chosen and created. ResolveDataDirectory takes its candidates
 * as arguments, so the order of choice is tested without touching the environment, while the other
 * tests create real directories below a TempDir.
 */
#include "platform/Storage.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct DirectoryCase {
  const char* override;
  // Null means the variable is not set.
  const char* xdg;
  const char* home;
  const char* expected;
};

TEST(Storage, ChoosesOverrideThenXdgThenHome) {
  // An explicit directory is used as it stands, whereas the XDG and home choices get a pebblekin
  // directory of their own. A trailing slash on the input must not be doubled.
  const DirectoryCase cases[] = {
      {"/tmp/explicit", "/xdg", "/home/p", "/tmp/explicit/"},
      {"/tmp/explicit/", nullptr, nullptr, "/tmp/explicit/"},
      {"", "/xdg", "/home/p", "/xdg/pebblekin/"},
      {"", "/xdg/", "/home/p", "/xdg/pebblekin/"},
      {"", "", "/home/p", "/home/p/.local/share/pebblekin/"},
      {"", nullptr, "/home/p/", "/home/p/.local/share/pebblekin/"},
      // A relative XDG_DATA_HOME is not valid and must not move the profile.
      {"", "relative/dir", "/home/p", "/home/p/.local/share/pebblekin/"},
      {"", nullptr, nullptr, "./"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Storage::ResolveDataDirectory(c.override, c.xdg, c.home), c.expected)
        << "override=" << c.override << " xdg=" << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST(Storage, OverrideIsCreatedAndEndsWithSeparator) {
  TempDir temp;
  std::string nested = (temp.Dir() / "a" / "b").string();
  Storage::SetPersistentDataPath(nested);
  std::string path = Storage::PersistentDataPath();
  // The override is shared state, so the path is copied out and the setting put back before
  // anything is checked.
  Storage::SetPersistentDataPath("");
  EXPECT_EQ(path, nested + "/");
  // Neither "a" nor "b" existed, so both levels must have been created.
  EXPECT_TRUE(std::filesystem::is_directory(nested));
}

TEST(Storage, EnsureDirectoryFailsWhereAFileStands) {
  TempDir temp;
  std::string blocker = (temp.Dir() / "file").string();
  { std::FILE* f = std::fopen(blocker.c_str(), "w"); std::fclose(f); }
  // A path cannot continue below a regular file, so the failure has to be reported as false.
  EXPECT_FALSE(Storage::EnsureDirectory(blocker + "/sub"));
  EXPECT_TRUE(Storage::EnsureDirectory(temp.Path() + "fresh/sub"));
}

}  // namespace
