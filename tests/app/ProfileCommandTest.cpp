// pebblekin-sim profile show|check|resave on profiles written by the game.
#include "SimRun.h"
#include "platform/AtomicFile.h"
#include "platform/Prefs.h"
#include "profile/BossManager.h"
#include "profile/EventParent.h"
#include "profile/ProfileFile.h"
#include "rules/Item.h"
#include "rules/Misc.h"
#include "rules/Monster.h"
#include "rules/MonsterRoster.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr auto kProgress = enumCategory::PlayerProgress;

// Smallest event that can be stored in a profile. ClassName returns the same string that SetUp
// registers, and Clone copies the full derived object; keep the two names equal.
class TestGiftEvent : public _EventParent {
 public:
  std::string ClassName() const override { return "TestGiftEvent"; }
  std::unique_ptr<_EventParent> Clone() const override { return std::make_unique<TestGiftEvent>(*this); }
};

// Reads at most 16 MiB (1 << 24 bytes). It uses EXPECT because a fatal gtest assertion cannot be
// used in a function that returns a value, so after a failed read the caller still gets a string
// to compare.
std::string Slurp(const std::string& path) {
  std::string text;
  EXPECT_EQ(AtomicFile::Read(path, text, 1 << 24), AtomicFile::ReadStatus::Ok) << path;
  return text;
}

// gtest builds a new fixture object for each test, so each one starts with its own temporary
// directory and no profile.
class ProfileCommandTest : public ::testing::Test {
 protected:
  // Sim runs in this same process, so the event factory and the fixed clock set here also apply to
  // the commands under test. The fixed clock is what lets the resave test compare LastPlay and
  // whole files exactly.
  void SetUp() override {
    GameEventRegistry().Register("TestGiftEvent", [] { return std::make_unique<TestGiftEvent>(); });
    Misc::SetClock([] { return std::time_t{1'700'000'000}; });
  }
  // The clock is process-wide; without the reset, later tests would go on seeing the fixed time.
  void TearDown() override { Misc::ResetClock(); }

  // Appends the file name directly, so it relies on Path() ending in a separator.
  std::string ProfilePath() const { return dir_.Path() + "Hollowmere_0"; }

  // What the game writes at its first start.
  void WriteFreshProfile() {
    Prefs::Open("");
    BossManager game(dir_.Path());
    // A failed assertion leaves only this helper, not the test that called it; the test would
    // carry on without a profile.
    ASSERT_TRUE(game.Start());
    game.OnApplicationQuit();
  }

  // A profile played for a while, as the profile writer stores it.
  void WritePopulatedProfile() {
    // Seven save objects are set below, which is the key count the show test expects. A key added
    // here changes that number.
    PlayerDatabase db;
    db.SetSaveObject("PlayerCoin", 1234, kProgress);
    db.SetSaveObject("PlayerGem", 56, kProgress);
    db.SetSaveObject("PlayerEnergy", 7, kProgress);
    db.SetSaveObject("PlayerLevel", 4, kProgress);
    db.SetSaveObject("PlayerExp", 100, kProgress);
    db.SetSaveObject("PlayerBaseLevel", 3, kProgress);
    // The deck is stored as JSON text inside a string value, with monsters listed by display name.
    db.SetSaveObject("BattleDeck", R"([{"ArrayMonsterName":["Fire Dragon","Bee"],"IsActive":true}])", kProgress);
    auto dragon = CreateMonster("Fire Dragon");
    dragon->level = 5;
    dragon->hp = 500;  // not saved: the kind's value comes back
    auto sword = CreateItem("Broadsword");
    // Slots are numbered in the order the items are added, and the summary is expected to list
    // them in that order.
    sword->ItemSlot = 0;
    dragon->EquippedItem.push_back(std::move(sword));
    auto bracer = CreateItem("Bracer");
    bracer->ItemSlot = 1;
    dragon->EquippedItem.push_back(std::move(bracer));
    db.ArrayMonster.push_back(std::move(dragon));
    db.ArrayMonster.push_back(CreateMonster("Queen Bee"));
    db.ArrayInventory.push_back(CreateItem("Dagger"));
    db.ArrayInventory.push_back(CreateItem("Emerald"));
    auto gift = std::make_unique<TestGiftEvent>();
    gift->EventName = "Daily Login Gift";
    db.ArrayGameEvent.push_back(std::move(gift));
    ASSERT_TRUE(SaveLoad::SaveGame(db, ProfilePath()));
  }

  TempDir dir_;
};

TEST_F(ProfileCommandTest, CheckTellsReadableUnreadableAndMissing) {
  // Must come before any profile is written. The exit codes tell the cases apart: 3 for no
  // profile, 1 for an unreadable one, 0 for a readable one.
  SimRun missing = Sim({"profile", "check", "--data-dir", dir_.Path()});
  EXPECT_EQ(missing.code, 3);
  EXPECT_NE(missing.err.find("no profile"), std::string::npos) << missing.err;

  WritePopulatedProfile();
  // Contents and file names are both recorded, so a rewritten profile and a stray extra file would
  // each be noticed.
  const std::string before = Slurp(ProfilePath());
  const std::set<std::string> filesBefore = dir_.FileNames();
  SimRun readable = Sim({"profile", "check", "--data-dir", dir_.Dir().string()});  // no trailing separator
  EXPECT_EQ(readable.code, 0) << readable.err;
  EXPECT_NE(readable.out.find("readable"), std::string::npos);
  EXPECT_EQ(Slurp(ProfilePath()), before);
  EXPECT_EQ(dir_.FileNames(), filesBefore);

  // Three kinds of damage: JSON cut off in the middle, bytes that are not JSON at all, and valid
  // JSON whose top level is an array instead of an object.
  for (std::string broken : {std::string("{\"ArrayObjectSaved\":[{\"index\":"), std::string("\x89PNG\r\n garbage"),
                             std::string("[1,2,3]")}) {
    ASSERT_TRUE(AtomicFile::Write(ProfilePath(), broken));
    SimRun unreadable = Sim({"profile", "check", "--data-dir", dir_.Path()});
    EXPECT_EQ(unreadable.code, 1) << broken;
    EXPECT_NE(unreadable.err.find("not readable"), std::string::npos) << unreadable.err;
    EXPECT_EQ(std::count(unreadable.err.begin(), unreadable.err.end(), '\n'), 1) << unreadable.err;
    // Checking moves nothing aside and writes nothing.
    EXPECT_EQ(Slurp(ProfilePath()), broken);
    EXPECT_EQ(dir_.FileNames(), filesBefore);
  }
}

TEST_F(ProfileCommandTest, ShowSummarisesAFreshProfile) {
  WriteFreshProfile();
  const std::string before = Slurp(ProfilePath());
  SimRun run = Sim({"profile", "show", "--data-dir", dir_.Path()});
  ASSERT_EQ(run.code, 0) << run.err;
  nlohmann::json summary = nlohmann::json::parse(run.out);
  EXPECT_EQ(summary["coins"], 0);
  EXPECT_EQ(summary["gems"], 0);
  EXPECT_EQ(summary["energy"], 20);
  EXPECT_EQ(summary["playerLevel"], 1);
  EXPECT_EQ(summary["exp"], 0);
  EXPECT_EQ(summary["baseLevel"], 1);
  EXPECT_EQ(summary["monsters"], nlohmann::json::parse(
                                     R"([{"name":"Fire Dragon","level":1,"items":[],"maxHP":27,"attack":9,"luck":15}])"));
  EXPECT_EQ(summary["inventory"], nlohmann::json::array());
  EXPECT_EQ(summary["deck"], nlohmann::json::parse(R"(["Fire Dragon"])"));
  // The key count is compared with a fresh load rather than a literal, so the test holds when the
  // game starts saving more keys.
  PlayerDatabase saved;
  ASSERT_EQ(SaveLoad::LoadGame(ProfilePath(), saved), SaveLoad::ReadStatus::Ok);
  EXPECT_EQ(summary["keys"], saved.ArrayObjectSaved.size());
  EXPECT_EQ(summary["events"], nlohmann::json::array());
  EXPECT_EQ(Slurp(ProfilePath()), before);
}

TEST_F(ProfileCommandTest, ShowSummarisesAPopulatedProfile) {
  WritePopulatedProfile();
  const std::string before = Slurp(ProfilePath());
  SimRun run = Sim({"profile", "show", "--data-dir", dir_.Path()});
  ASSERT_EQ(run.code, 0) << run.err;
  nlohmann::json summary = nlohmann::json::parse(run.out);
  EXPECT_EQ(summary["coins"], 1234);
  EXPECT_EQ(summary["gems"], 56);
  EXPECT_EQ(summary["energy"], 7);
  EXPECT_EQ(summary["playerLevel"], 4);
  EXPECT_EQ(summary["exp"], 100);
  EXPECT_EQ(summary["baseLevel"], 3);
  // Level 5 Fire Dragon: 27 + 2*4 + 4 (Bracer) health, 9 + 1.8*4 + 2 (Broadsword) attack, 15 + 1.5*4 luck.
  EXPECT_EQ(summary["monsters"], nlohmann::json::parse(R"([
      {"name":"Fire Dragon","level":5,"items":["Broadsword","Bracer"],"maxHP":39,"attack":18,"luck":21},
      {"name":"Queen Bee","level":1,"items":[],"maxHP":32,"attack":14,"luck":14}])"));
  // Inventory items appear as plain names in stored order, separate from those worn by a monster.
  EXPECT_EQ(summary["inventory"], nlohmann::json::parse(R"(["Dagger","Emerald"])"));
  EXPECT_EQ(summary["deck"], nlohmann::json::parse(R"(["Fire Dragon","Bee"])"));
  EXPECT_EQ(summary["keys"], 7);
  EXPECT_EQ(summary["events"], nlohmann::json::parse(R"(["Daily Login Gift"])"));
  EXPECT_EQ(Slurp(ProfilePath()), before);
}

// Uses the same exit codes as check, 3 for missing and 1 for unreadable, and prints no partial
// summary on failure.
TEST_F(ProfileCommandTest, ShowRefusesWhatCheckRefuses) {
  EXPECT_EQ(Sim({"profile", "show", "--data-dir", dir_.Path()}).code, 3);
  ASSERT_TRUE(AtomicFile::Write(ProfilePath(), "not json"));
  SimRun run = Sim({"profile", "show", "--data-dir", dir_.Path()});
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(run.out.empty());
}

TEST_F(ProfileCommandTest, ResaveWritesTheProfileBackThroughTheGame) {
  WritePopulatedProfile();
  // A saved cost that the kind overrides at load.
  std::string text = Slurp(ProfilePath());
  const std::string cost = "\"cost\":15";
  // Guards the replace below, which would throw if the text were not found. Only the first match
  // is changed.
  ASSERT_NE(text.find(cost), std::string::npos);
  text.replace(text.find(cost), cost.size(), "\"cost\":99");
  ASSERT_TRUE(AtomicFile::Write(ProfilePath(), text));

  SimRun run = Sim({"profile", "resave", "--data-dir", dir_.Path()});
  ASSERT_EQ(run.code, 0) << run.err;
  // The command runs the game inside this process, so it must have taken its shared manager down
  // again before the next call.
  EXPECT_EQ(BossManager::sharedBossManager, nullptr);

  const std::string written = Slurp(ProfilePath());
  // The file must differ from the edited input, and the false cost of 99 must be gone because
  // loading takes the cost from the kind.
  EXPECT_NE(written, text);
  EXPECT_EQ(written.find("\"cost\":99"), std::string::npos);
  // The previous file is the backup generation.
  EXPECT_EQ(Slurp(SaveLoad::BackupPath(ProfilePath())), text);
  PlayerDatabase saved;
  ASSERT_EQ(SaveLoad::LoadGame(ProfilePath(), saved), SaveLoad::ReadStatus::Ok);
  EXPECT_EQ(saved.GetIntSaveObject("PlayerCoin"), 1234);
  EXPECT_EQ(saved.ArrayMonster.size(), 2u);
  EXPECT_EQ(saved.ArrayGameEvent.size(), 1u);
  // An exact match is possible only because the clock stands still for the whole test.
  EXPECT_EQ(saved.GetIntSaveObject("LastPlay"), Misc::GetCurrentMinutes());
  // The start-up did not run the calendar resets.
  EXPECT_EQ(saved.GetStringSaveObject("RefreshDaily"), "");

  // Resaving again settles: the second and third writes are the same bytes.
  ASSERT_EQ(Sim({"profile", "resave", "--data-dir", dir_.Path()}).code, 0);
  // The first resave started from the hand-edited text, so only later output can be expected to
  // repeat. With the clock fixed, LastPlay does not change between these two writes either.
  const std::string second = Slurp(ProfilePath());
  ASSERT_EQ(Sim({"profile", "resave", "--data-dir", dir_.Path()}).code, 0);
  EXPECT_EQ(Slurp(ProfilePath()), second);
}

TEST_F(ProfileCommandTest, ResaveLeavesMissingAndUnreadableFilesAlone) {
  SimRun missing = Sim({"profile", "resave", "--data-dir", dir_.Path()});
  EXPECT_EQ(missing.code, 3);
  // Nothing may be created for a missing profile, neither a new file nor a backup.
  EXPECT_TRUE(dir_.FileNames().empty());

  // JSON cut off inside a monster entry. The command has to refuse it without overwriting it or
  // moving it aside.
  ASSERT_TRUE(AtomicFile::Write(ProfilePath(), "{\"ArrayMonster\":[{\"$type\":"));
  const std::set<std::string> filesBefore = dir_.FileNames();
  SimRun unreadable = Sim({"profile", "resave", "--data-dir", dir_.Path()});
  EXPECT_EQ(unreadable.code, 1);
  EXPECT_EQ(Slurp(ProfilePath()), "{\"ArrayMonster\":[{\"$type\":");
  EXPECT_EQ(dir_.FileNames(), filesBefore);
}

TEST_F(ProfileCommandTest, EveryCommandNeedsTheDataDirectory) {
  // Exit code 2 marks wrong arguments, as distinct from 1 and 3, which describe the state of the
  // profile.
  for (const char* command : {"show", "check", "resave"}) {
    SimRun run = Sim({"profile", command});
    EXPECT_EQ(run.code, 2) << command;
    EXPECT_NE(run.err.find("--data-dir"), std::string::npos) << run.err;
  }
}

}  // namespace
