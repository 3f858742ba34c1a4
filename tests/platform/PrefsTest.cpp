/*
 * Exercises saved integer settings, both through PrefsStore objects opened on a path and through
 * the shared store behind the static Prefs functions. Values are set in one store and read back
 * through another on the same path, so what is compared has been through the file. The last test
 * writes damaged contents first, then watches the directory to see when the damaged file gives way
 * to a new one.
 */
#include "platform/Prefs.h"

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Prefs, ValuesSurviveReopeningAndDefaultsApply) {
  TempDir temp;
  std::string path = temp.Path() + Prefs::kFileName;
  {
    // The inner scope destroys this store before the path is opened again, so nothing read below
    // can come from its memory.
    PrefsStore store(path);
    EXPECT_EQ(store.GetInt("OptionSFX"), 0);
    EXPECT_EQ(store.GetInt("OptionSFX", 7), 7);
    store.SetInt("bahasa", 1);
    store.SetInt("OptionMusic", 1);
    // The second write to a key replaces the first, and a negative value must survive the file as
    // well.
    store.SetInt("OptionMusic", -5);
    // The largest 32-bit signed int, which must come back without overflow or rounding.
    store.SetInt("NotifId", 2147483647);
  }
  PrefsStore reopened(path);
  EXPECT_EQ(reopened.GetInt("bahasa"), 1);
  EXPECT_EQ(reopened.GetInt("OptionMusic"), -5);
  EXPECT_EQ(reopened.GetInt("NotifId"), 2147483647);
  // Asking for a value with a default must not create the key.
  EXPECT_FALSE(reopened.HasKey("OptionSFX"));
  reopened.DeleteKey("bahasa");
  // `reopened` is still alive here, so a fresh store misses the key only if DeleteKey itself wrote
  // the file.
  EXPECT_FALSE(PrefsStore(path).HasKey("bahasa"));
}

TEST(Prefs, SharedStoreFollowsOpen) {
  TempDir temp;
  Prefs::Open(temp.Path() + Prefs::kFileName);
  Prefs::SetInt("bahasa", 1);
  EXPECT_TRUE(AtomicFile::Exists(temp.Path() + Prefs::kFileName));
  Prefs::Open("");  // memory only from here
  EXPECT_EQ(Prefs::GetInt("bahasa"), 0);
  // This 2 must never reach the file: reopening the path below still gives the 1 written earlier.
  Prefs::SetInt("bahasa", 2);
  Prefs::Open(temp.Path() + Prefs::kFileName);
  EXPECT_EQ(Prefs::GetInt("bahasa"), 1);
  // The store is shared by the whole process, so it must not be left pointing into this test's
  // temporary directory.
  Prefs::Open("");
}

// The names of the preference files moved aside as unreadable.
std::vector<std::string> MovedAsideNames(const TempDir& temp) {
  // Searching backwards from position 0 can match only at the start, which makes the rfind below a
  // prefix test.
  const std::string prefix = std::string(Prefs::kFileName) + ".unreadable-";
  std::vector<std::string> found;
  for (const std::string& name : temp.FileNames())
    if (name.rfind(prefix, 0) == 0) found.push_back(name);
  return found;
}

// A file the store cannot use is kept, byte for byte, under a moved-aside
// name when the first setting change is written, instead of being written
// over.
TEST(Prefs, BadFilesGiveDefaultsKeepTheGoodKeysAndAreNotWrittenOver) {
  struct Case {
    std::string content;
    int expectedGood;  // value read for "good", 0 = not read
    bool movedAside;
  };
  // A file counts as a whole or not at all: the unclosed object and the one with bytes ff fe give
  // 0 although "good" stands before the damage. The third content is valid JSON, so it stays in
  // place and only its unusable keys are skipped; 99999999999 does not fit a 32-bit int.
  const Case cases[] = {
      {"not json at all", 0, true},
      {"[1,2,3]", 0, true},
      {"{\"good\":3,\"text\":\"x\",\"float\":1.5,\"huge\":99999999999,\"nested\":{\"a\":1}}", 3, false},
      {"{\"good\":4", 0, true},
      {"{\"good\":5,\"bad\":\"\xff\xfe\"}", 0, true},
      {std::string(100000, '['), 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content.substr(0, 40));
    TempDir temp;
    std::string path = temp.Path() + Prefs::kFileName;
    ASSERT_TRUE(AtomicFile::Write(path, c.content));
    Log::Capture capture;
    PrefsStore store(path);
    EXPECT_EQ(store.GetInt("good"), c.expectedGood);
    EXPECT_FALSE(store.HasKey("text"));
    EXPECT_FALSE(store.HasKey("float"));
    EXPECT_FALSE(store.HasKey("huge"));
    EXPECT_FALSE(store.HasKey("nested"));

    EXPECT_TRUE(MovedAsideNames(temp).empty()) << "reading alone moved the file";

    store.SetInt("OptionSFX", 1);
    std::vector<std::string> kept = MovedAsideNames(temp);
    if (!c.movedAside) {
      EXPECT_TRUE(kept.empty());
      continue;
    }
    // An ASSERT, because kept[0] is read next and must exist.
    ASSERT_EQ(kept.size(), 1u);
    std::string bytes;
    ASSERT_EQ(AtomicFile::Read(temp.Path() + kept[0], bytes, 1 << 20), AtomicFile::ReadStatus::Ok);
    EXPECT_EQ(bytes, c.content);
    // The change that moved the old file aside must itself be readable under the normal name.
    EXPECT_EQ(PrefsStore(path).GetInt("OptionSFX"), 1);
  }
}

}  // namespace
