#include "platform/Prefs.h"

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(Prefs, ValuesSurviveReopeningAndDefaultsApply) {
  TempDir temp;
  std::string path = temp.Path() + Prefs::kFileName;
  {
    PrefsStore store(path);
    EXPECT_EQ(store.GetInt("OptionSFX"), 0);
    EXPECT_EQ(store.GetInt("OptionSFX", 7), 7);
    store.SetInt("bahasa", 1);
    store.SetInt("OptionMusic", 1);
    store.SetInt("OptionMusic", -5);
    store.SetInt("NotifId", 2147483647);
  }
  PrefsStore reopened(path);
  EXPECT_EQ(reopened.GetInt("bahasa"), 1);
  EXPECT_EQ(reopened.GetInt("OptionMusic"), -5);
  EXPECT_EQ(reopened.GetInt("NotifId"), 2147483647);
  EXPECT_FALSE(reopened.HasKey("OptionSFX"));
  reopened.DeleteKey("bahasa");
  EXPECT_FALSE(PrefsStore(path).HasKey("bahasa"));
}

TEST(Prefs, SharedStoreFollowsOpen) {
  TempDir temp;
  Prefs::Open(temp.Path() + Prefs::kFileName);
  Prefs::SetInt("bahasa", 1);
  EXPECT_TRUE(AtomicFile::Exists(temp.Path() + Prefs::kFileName));
  Prefs::Open("");  // memory only from here
  EXPECT_EQ(Prefs::GetInt("bahasa"), 0);
  Prefs::SetInt("bahasa", 2);
  Prefs::Open(temp.Path() + Prefs::kFileName);
  EXPECT_EQ(Prefs::GetInt("bahasa"), 1);
  Prefs::Open("");
}

TEST(Prefs, BadFilesGiveDefaultsAndKeepTheGoodKeys) {
  struct Case {
    const char* content;
    int expectedGood;  // value read for "good", 0 = not read
  };
  std::string deep(100000, '[');
  const Case cases[] = {
      {"not json at all", 0},
      {"[1,2,3]", 0},
      {"{\"good\":3,\"text\":\"x\",\"float\":1.5,\"huge\":99999999999,\"nested\":{\"a\":1}}", 3},
      {"{\"good\":4", 0},
      {"{\"good\":5,\"bad\":\"\xff\xfe\"}", 0},
      {deep.c_str(), 0},
  };
  for (const auto& c : cases) {
    TempDir temp;
    std::string path = temp.Path() + Prefs::kFileName;
    ASSERT_TRUE(AtomicFile::Write(path, c.content));
    Log::Capture capture;
    PrefsStore store(path);
    EXPECT_EQ(store.GetInt("good"), c.expectedGood) << c.content;
    EXPECT_FALSE(store.HasKey("text"));
    EXPECT_FALSE(store.HasKey("float"));
    EXPECT_FALSE(store.HasKey("huge"));
    EXPECT_FALSE(store.HasKey("nested"));
  }
}

}  // namespace
