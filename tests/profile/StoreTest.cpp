/*
 * Tests the in-memory profile: its list of text values under string keys, the defaults of a new
 * profile, the takeover of a loaded one, and cloning. Numbers are stored as decimal text and
 * parsed again when read, so many tests compare the text as well as the number. A
 * default-constructed database is empty, and Ctr adds the starting content.
 */
#include "profile/PlayerDatabase.h"

#include "ProfileTestKinds.h"
#include "platform/Log.h"
#include "profile/EventParent.h"
#include "rules/Item.h"
#include "rules/Monster.h"
#include "rules/MonsterRoster.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr auto kProgress = enumCategory::PlayerProgress;

// Keys come in list order with duplicates included, so one comparison checks position, count and
// names.
std::vector<std::string> Keys(const PlayerDatabase& db) {
  std::vector<std::string> keys;
  for (const auto& entry : db.ArrayObjectSaved) keys.push_back(entry.index);
  return keys;
}

TEST(Store, AbsentKeysReadAsZeroAndEmpty) {
  PlayerDatabase db;
  // GetSaveObject is the way to tell an absent key from a stored 0 or an empty text, since the
  // other two getters give the same answer for both.
  EXPECT_EQ(db.GetSaveObject("PlayerCoin"), nullptr);
  EXPECT_EQ(db.GetIntSaveObject("PlayerCoin"), 0);
  EXPECT_EQ(db.GetStringSaveObject("BattleDeck"), "");
  db.SetSaveObject("Empty", "", kProgress);
  EXPECT_EQ(db.GetIntSaveObject("Empty"), 0);
}

TEST(Store, IntegersAreDecimalTextAndKeysAreExact) {
  PlayerDatabase db;
  db.SetSaveObject("PlayerEnergy", 20, kProgress);
  EXPECT_EQ(db.GetStringSaveObject("PlayerEnergy"), "20");
  EXPECT_EQ(db.GetIntSaveObject("playerenergy"), 0);  // case-sensitive
  db.SetSaveObject("Name", std::string("Pebble"), enumCategory::GameEvent);
  EXPECT_EQ(db.GetStringSaveObject("Name"), "Pebble");
}

TEST(Store, SetKeepsPositionAndReplacesCategory) {
  PlayerDatabase db;
  db.SetSaveObject("A", 1, enumCategory::RefreshDaily);
  db.SetSaveObject("B", 2, kProgress);
  // Setting an existing key overwrites its entry in place: A stays ahead of B, and both its text
  // and its category are replaced.
  db.SetSaveObject("A", "x", kProgress);
  EXPECT_EQ(Keys(db), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(db.ArrayObjectSaved[0].datas, "x");
  EXPECT_EQ(db.ArrayObjectSaved[0].category, kProgress);
}

TEST(Store, AddSaveObject) {
  // The old text is read as a number, the amount is added and the sum is stored as text again.
  // 2147483640 + 100 would be 2147483740, above the int maximum, so it stops at 2147483647.
  struct Case {
    const char* start;  // nullptr: key absent
    int add;
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, -50, "-50"},
      {"10", 5, "15"},
      {"", 3, "3"},
      {"abc", 7, "7"},  // a value that is not a number counts as 0
      {" 12 ", 1, "13"},
      {"2147483640", 100, "2147483647"},    // saturates instead of wrapping
      {"-2147483640", -100, "-2147483648"},
  };
  for (const auto& c : cases) {
    PlayerDatabase db;
    // The starting category differs from the one passed to AddSaveObject, so the check below shows
    // that adding also replaces the category.
    if (c.start) db.SetSaveObject("PlayerCoin", c.start, enumCategory::None);
    db.AddSaveObject("PlayerCoin", c.add, kProgress);
    EXPECT_EQ(db.GetStringSaveObject("PlayerCoin"), c.expected) << (c.start ? c.start : "(absent)") << " + " << c.add;
    EXPECT_EQ(db.GetSaveObject("PlayerCoin")->category, kProgress);
    EXPECT_EQ(db.ArrayObjectSaved.size(), 1u);
  }
}

TEST(Store, ParseSavedInt) {
  // Spaces around the number and one sign are accepted, and anything else left over makes the
  // parse fail. 2147483648 is one above the int maximum and is refused, not cut to the limit.
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  const Case cases[] = {
      {"0", true, 0},          {"-7", true, -7},       {"+7", true, 7},
      {" 42\n", true, 42},     {"2147483647", true, 2147483647},
      {"2147483648", false, 0}, {"1.5", false, 0},    {"12a", false, 0},
      {"", false, 0},          {"+-1", false, 0},      {"--1", false, 0},
      {"0x10", false, 0},
  };
  for (const auto& c : cases) {
    // No case expects -99, so a parse that reports success without storing a value is noticed,
    // even for "0".
    int value = -99;
    EXPECT_EQ(ParseSavedInt(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(Store, NonNumberReadsZeroWithALogLine) {
  PlayerDatabase db;
  // A date is ordinary content for a text value. Reading it as a number gives 0, and the log line
  // names the key.
  db.SetSaveObject("RefreshDaily", "2026-01-01 00:00", kProgress);
  Log::Capture capture;
  EXPECT_EQ(db.GetIntSaveObject("RefreshDaily"), 0);
  EXPECT_TRUE(capture.Contains("RefreshDaily"));
}

TEST(Store, RemoveDeletesEveryCopyOfTheKey) {
  PlayerDatabase db;
  // The list is filled directly because SetSaveObject would overwrite the first K instead of
  // adding a second.
  db.ArrayObjectSaved = {{"K", "1", kProgress}, {"X", "2", kProgress}, {"K", "3", kProgress}};
  EXPECT_EQ(db.GetIntSaveObject("K"), 1);  // the first in list order
  db.RemoveSaveObject("K");
  EXPECT_EQ(Keys(db), (std::vector<std::string>{"X"}));
  // Removing an absent key leaves the list as it is.
  db.RemoveSaveObject("missing");
  EXPECT_EQ(db.ArrayObjectSaved.size(), 1u);
}

TEST(Store, NewProfileHoldsOneFireDragonAndFullEnergyOnly) {
  PlayerDatabase db;
  db.Ctr();
  ASSERT_EQ(db.ArrayMonster.size(), 1u);
  EXPECT_EQ(db.ArrayMonster[0]->name, "Fire Dragon");
  EXPECT_EQ(db.ArrayMonster[0]->ClassName(), "FireDragon");
  EXPECT_EQ(db.ArrayMonster[0]->level, 1);
  EXPECT_EQ(Keys(db), (std::vector<std::string>{"PlayerEnergy"}));
  EXPECT_EQ(db.GetStringSaveObject("PlayerEnergy"), "20");
  EXPECT_TRUE(db.ArrayInventory.empty());
  EXPECT_TRUE(db.ArrayGameEvent.empty());
}

TEST(Store, ResetTemporaryVariablesCopiesLastPlay) {
  PlayerDatabase db;
  db.SetSaveObject("LastPlay", 123456, kProgress);
  db.ResetTemporaryVariables();
  EXPECT_EQ(db.GetStringSaveObject("LastPlayOffline"), "123456");
  EXPECT_EQ(db.GetSaveObject("LastPlayOffline")->category, kProgress);
}

TEST(Store, LoadReplacesEverythingAndRestoresDerivedData) {
  // The kind must be registered before the registry is asked to create the event further down.
  RegisterTestEventKinds();
  PlayerDatabase live;
  live.Ctr();

  PlayerDatabase loaded;
  loaded.SetSaveObject("PlayerCoin", 5, kProgress);
  auto dragon = CreateMonster("FireDragon");
  // The kind's own cost is remembered before it is changed, so the test holds whatever the
  // roster's number is.
  int kindCost = dragon->cost;
  dragon->cost = kindCost + 40;  // the file may say anything; the kind decides
  dragon->level = 4;
  auto worn = CreateItem("Broadsword");
  worn->ArrayItemStats[0].ThisItemNumber = 99;
  dragon->EquippedItem.push_back(std::move(worn));
  loaded.ArrayMonster.push_back(std::move(dragon));
  auto owned = CreateItem("Broadsword");
  owned->ArrayItemStats[0].ThisItemNumber = 99;
  loaded.ArrayInventory.push_back(std::move(owned));
  loaded.ArrayGameEvent.push_back(GameEventRegistry().Create("TestGiftEvent"));

  // The loaded record is moved from here on, so the checks look at the live one.
  live.LoadPlayerDatabase(std::move(loaded));
  EXPECT_EQ(Keys(live), (std::vector<std::string>{"PlayerCoin"}));
  EXPECT_EQ(live.GetIntSaveObject("PlayerEnergy"), 0);  // defaults are dropped, not merged
  ASSERT_EQ(live.ArrayMonster.size(), 1u);
  EXPECT_EQ(live.ArrayMonster[0]->cost, kindCost);
  EXPECT_EQ(live.ArrayMonster[0]->level, 4);
  // The test did not set hp; it is a derived value that the takeover has to fill in.
  EXPECT_GT(live.ArrayMonster[0]->hp, 0.0f);
  // Worn items keep their saved entries; inventory items get their kind's back.
  EXPECT_EQ(live.ArrayMonster[0]->EquippedItem[0]->ArrayItemStats[0].ThisItemNumber, 99.0f);
  EXPECT_EQ(live.ArrayInventory[0]->ArrayItemStats.size(), 1u);
  // The saved 99 is replaced by the Broadsword kind's own 2, unlike on the worn sword above.
  EXPECT_EQ(live.ArrayInventory[0]->ArrayItemStats[0].ThisItemNumber, 2.0f);
  ASSERT_EQ(live.ArrayGameEvent.size(), 1u);
  EXPECT_EQ(static_cast<TestGiftEvent&>(*live.ArrayGameEvent[0]).loadedCalls, 1);
}

TEST(Store, CloneIsDeep) {
  PlayerDatabase db;
  db.Ctr();
  db.ArrayMonster[0]->EquippedItem.push_back(CreateItem("Dagger"));
  // A kept entry points to the monster that wore the item, without owning it.
  db.KeptEntries.push_back({KeptProfileEntry::List::EquippedItem, 1, db.ArrayMonster[0].get(), "{}"});
  PlayerDatabase copy = db.Clone();
  copy.ArrayMonster[0]->level = 9;
  copy.SetSaveObject("PlayerEnergy", 1, kProgress);
  EXPECT_EQ(db.ArrayMonster[0]->level, 1);
  EXPECT_EQ(db.GetIntSaveObject("PlayerEnergy"), 20);
  EXPECT_NE(copy.ArrayMonster[0]->EquippedItem[0].get(), db.ArrayMonster[0]->EquippedItem[0].get());
  // The copied entry must point to the copy's own dragon. If it still pointed to the original's,
  // it would dangle once the original is destroyed.
  EXPECT_EQ(copy.KeptEntries[0].owner, copy.ArrayMonster[0].get());
}

}  // namespace
