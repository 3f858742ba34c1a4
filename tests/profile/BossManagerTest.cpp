// The game manager: start-up, currencies, energy and its regeneration,
// experience, stars, options, monsters, items and play time.
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Scheduler.h"
#include "profile/BossManager.h"
#include "rules/Item.h"
#include "rules/Misc.h"
#include "rules/Monster.h"
#include "rules/MonsterRoster.h"
#include "support/FakePlayServices.h"
#include "support/TempDir.h"
#include "ui/LanguageManager.h"
#include "ui/TweenManager.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

namespace {

constexpr auto kProgress = enumCategory::PlayerProgress;

// Implements all the outward interfaces the manager talks to in one object. The star fields are
// answers a test sets beforehand; the others record what the manager sent.
struct RecordingLinks : IStageProgress, IQuestProgress, IAnalyticsEvents, IEnergyNotification, IMusicVolume,
                        IMainMenuLink {
  int stars = 0;
  int starsOfRank[4] = {0, 0, 0, 0};
  std::vector<std::pair<enumQuestObjective, int>> progress;
  std::vector<std::string> events;
  int energyReminders = 0;
  std::vector<float> volumes;
  int badgeRefreshes = 0;
  int levelUpPopups = 0;

  int GetStarTotal() const override { return stars; }
  // Ranks run from 1 to 3 and index the array directly, so slot 0 is unused and other ranks give
  // 0.
  int GetStarTotal(int rank) const override { return rank >= 1 && rank <= 3 ? starsOfRank[rank] : 0; }
  void AddProgress(enumQuestObjective objective, int amount) override { progress.emplace_back(objective, amount); }
  void SendAnalyticsEvent(const std::string& name) override { events.push_back(name); }
  void CreateNotificationEnergy() override { ++energyReminders; }
  void SetMusicVolume(float volume) override { volumes.push_back(volume); }
  void CheckNotifMainMenu() override { ++badgeRefreshes; }
  void ShowLevelUpPopup() override { ++levelUpPopups; }

  // The manager gets plain pointers to this object, which therefore has to outlive it.
  void LinkInto(ManagerLinks& links) {
    links.stageProgress = this;
    links.questProgress = this;
    links.analytics = this;
    links.notifications = this;
    links.music = this;
    links.mainMenu = this;
  }
};

// A manager of a later layer, bound to a slot for the test.
struct ProbeManager : GameManagerComponent {
  explicit ProbeManager(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {
    // The parameter `name` was moved from in the initialiser, so the text has to come from the
    // member.
    log->push_back("create " + this->name);
  }
  void Start() override { log->push_back("start " + name); }
  void OnApplicationPause(bool paused) override { log->push_back(name + (paused ? " paused" : " resumed")); }
  std::vector<std::string>* log;
  std::string name;
};

class BossManagerTest : public ::testing::Test {
 protected:
  // Preferences, bindings and the clock are shared by the whole process, so each test sets them up
  // anew: preferences in memory only, no extra managers, and a clock that moves only through
  // Advance().
  void SetUp() override {
    Prefs::Open("");
    ResetManagerBindings();
    Misc::SetClock([this] { return now_; });
  }
  void TearDown() override {
    // Goes first, because destroying the manager may write a save, and that should still see the
    // test's clock.
    manager_.reset();
    ResetManagerBindings();
    Misc::ResetClock();
  }

  // A started manager on the test directory, with the recording links.
  BossManager& Game() {
    // Created on first use, so that a test can bind managers or set a shared scheduler before
    // start-up looks for them.
    if (!manager_) {
      manager_ = std::make_unique<BossManager>(dir_.Path());
      // Links and play services go in before Start, which already sends an analytics event.
      links_.LinkInto(manager_->links);
      manager_->saver.playServices = &services_;
      EXPECT_TRUE(manager_->Start());
    }
    return *manager_;
  }
  // Ends the run (a pending save is written) and starts the next one.
  BossManager& Restart() {
    // The old manager must be gone before the new one is made: its destruction writes the pending
    // save, and a second manager refuses to start while another is in charge.
    manager_.reset();
    return Game();
  }
  void Advance(int seconds) { now_ += seconds; }
  bool SavePending() { return Game().saver.timer.Pending(); }
  // Zero means that no save is waiting. Tests call this so that a later SavePending() speaks for
  // the step in between and not for start-up.
  void ClearSaveRequest() { Game().saver.timer.timerSaveGame = 0; }

  std::time_t now_ = 1'700'000'000;
  TempDir dir_;
  RecordingLinks links_;
  FakePlayServices services_;
  // Declared last and so destroyed first, ahead of the directory, links and services it points to.
  std::unique_ptr<BossManager> manager_;
};

// --- start-up ------------------------------------------------------------------

TEST_F(BossManagerTest, ANewProfileStartsWithOneFireDragonInTheActiveDeck) {
  BossManager& game = Game();
  EXPECT_EQ(BossManager::sharedBossManager, &game);
  EXPECT_EQ(game.GetPlayerLevel(), 1);
  EXPECT_EQ(game.GetPlayerExp(), 0);
  EXPECT_EQ(game.GetCoin(), 0);
  EXPECT_EQ(game.GetPlayerGem(), 0);
  // 20 is also the cap at which energy stops regenerating.
  EXPECT_EQ(game.GetPlayerEnergy(), 20);
  ASSERT_EQ(game.playerDatabase.ArrayMonster.size(), 1u);
  EXPECT_EQ(game.playerDatabase.ArrayMonster[0]->name, "Fire Dragon");
  DeckBattle* deck = game.GetActiveDeckBattle();
  ASSERT_NE(deck, nullptr);
  EXPECT_EQ(deck->ArrayMonsterName, std::vector<std::string>{"Fire Dragon"});
  EXPECT_EQ(game.ArrayDeckBattle.size(), 1u);
  EXPECT_EQ(game.playerBaseCastle.baselevel, 1);
  EXPECT_EQ(game.playerBaseCastle.GetBaseHP(), 200);
  EXPECT_EQ(game.monsterLibrary.ArrayDBMonster.size(), 20u);
  // The first deck is not saved until the deck list is next saved; the new
  // profile itself is written half a second later.
  EXPECT_EQ(game.GetStringSaveObject("BattleDeck"), "");
  EXPECT_TRUE(SavePending());
  EXPECT_EQ(links_.events, std::vector<std::string>{"Version_5.1"});
}

TEST_F(BossManagerTest, ManagersAreCreatedInTableOrderAndStartOnTheFirstFrame) {
  std::vector<std::string> log;
  // Bound as stage, tween, quest but created as tween, stage, quest: the slot table decides the
  // order, not the order of the bindings.
  BindManager(ManagerSlot::Stage, [&log] { return std::make_unique<ProbeManager>(&log, "stage"); });
  BindManager(ManagerSlot::Tween, [&log] { return std::make_unique<ProbeManager>(&log, "tween"); });
  BindManager(ManagerSlot::Quest, [&log] { return std::make_unique<ProbeManager>(&log, "quest"); });
  BossManager& game = Game();
  EXPECT_EQ(log, (std::vector<std::string>{"create tween", "create stage", "create quest"}));
  EXPECT_NE(game.GetManager(ManagerSlot::Localisation), nullptr);
  EXPECT_NE(game.GetManager(ManagerSlot::Time), nullptr);
  EXPECT_NE(game.GetManager(ManagerSlot::DailyReset), nullptr);
  EXPECT_EQ(game.GetManager(ManagerSlot::Purchase), nullptr);  // not bound: the slot stays empty

  game.Update(1.0f / 30, 1.0f / 30);
  // The second update shows that Start is not repeated, as the log below has one start entry per
  // manager.
  game.Update(1.0f / 30, 1.0f / 30);
  game.OnApplicationPause(true);
  EXPECT_EQ(log, (std::vector<std::string>{"create tween", "create stage", "create quest", "start tween",
                                           "start stage", "start quest", "tween paused", "stage paused",
                                           "quest paused"}));
}

TEST_F(BossManagerTest, ASecondManagerLeavesTheFirstInCharge) {
  BossManager& first = Game();
  BossManager second(dir_.Path());
  EXPECT_FALSE(second.Start());
  EXPECT_EQ(BossManager::sharedBossManager, &first);
  // The refused manager must not load the profile, or two copies of it could be written to the
  // same file.
  EXPECT_TRUE(second.playerDatabase.ArrayMonster.empty());
}

TEST_F(BossManagerTest, ARestartLoadsTheProfileWithDecksAndCastle) {
  BossManager& game = Game();
  game.AddCoin(300);
  game.AddMonster(CreateMonster("Phantom"));
  game.playerBaseCastle.UpgradeBase();
  // A marker value: had saving left it alone, LastPlayOffline would come back as 1234.
  game.SetSaveObject("LastPlay", 1234, kProgress);

  BossManager& next = Restart();
  EXPECT_EQ(next.GetCoin(), 300);
  ASSERT_EQ(next.playerDatabase.ArrayMonster.size(), 2u);
  EXPECT_EQ(next.GetActiveDeckBattle()->ArrayMonsterName, (std::vector<std::string>{"Fire Dragon", "Phantom"}));
  EXPECT_EQ(next.playerBaseCastle.baselevel, 2);
  EXPECT_EQ(next.playerBaseCastle.GetBaseHP(), 250);
  // The save stamped "LastPlay" with the minute it was written; the start
  // copied it into "LastPlayOffline".
  EXPECT_EQ(next.GetIntSaveObject("LastPlayOffline"), Misc::GetCurrentMinutes());
}

TEST_F(BossManagerTest, AnEmptySavedDeckListGetsAFreshActiveDeck) {
  // Valid JSON that lists no deck. Start-up has to notice this, or the game would run without an
  // active deck.
  Game().SetSaveObject("BattleDeck", "[]", kProgress);
  Game().SaveGame();
  BossManager& next = Restart();
  ASSERT_NE(next.GetActiveDeckBattle(), nullptr);
  EXPECT_EQ(next.GetActiveDeckBattle()->ArrayMonsterName, std::vector<std::string>{"Fire Dragon"});
}

// --- currencies ------------------------------------------------------------------

TEST_F(BossManagerTest, CoinsCountTheirRunningTotalAndUnlockTheAchievementPast9999) {
  BossManager& game = Game();
  game.AddCoin(9999);
  EXPECT_TRUE(services_.unlocked.empty());
  // Spending lowers the balance but not the running total. After the next coin the balance is 9999
  // - 5000 + 1 = 5000, while the total is 9999 + 1 = 10000 and passes the achievement's mark.
  game.ReduceCoin(5000);
  EXPECT_EQ(game.GetCoin(), 4999);
  game.AddCoin(1);
  EXPECT_EQ(game.GetIntSaveObject("ProgressAddCoin"), 10000);
  EXPECT_EQ(services_.unlocked, std::vector<std::string>{game.achievementCoinId});
  EXPECT_EQ(game.GetCoinString(), "5,000");
  // Spending does not check the balance: callers do.
  game.ReduceCoin(6000);
  EXPECT_EQ(game.GetCoin(), -1000);
}

TEST_F(BossManagerTest, SpendingGemsSendsTheEventNamed) {
  BossManager& game = Game();
  game.AddPlayerGem(50);
  game.SpendGem(30, "Buy Gold");
  EXPECT_EQ(game.GetPlayerGem(), 20);
  EXPECT_EQ(links_.events.back(), "Buy Gold");
}

// --- energy ----------------------------------------------------------------------

TEST_F(BossManagerTest, AddingEnergyCapsOnlyWhenAsked) {
  struct Case {
    int start, add;
    // With the limit on, the result is cut to 20 even if the player already had more: 25 + 1
    // becomes 20. Without it, 18 + 5 stays 23.
    bool limit;
    int expected;
  } cases[] = {{18, 5, true, 20}, {18, 5, false, 23}, {25, 1, true, 20}, {10, 3, true, 13}, {18, 2, true, 20}};
  BossManager& game = Game();
  for (const Case& c : cases) {
    game.SetSaveObject("PlayerEnergy", c.start, kProgress);
    game.AddPlayerEnergy(c.add, c.limit);
    EXPECT_EQ(game.GetPlayerEnergy(), c.expected) << c.start << " + " << c.add << (c.limit ? " capped" : "");
  }
}

TEST_F(BossManagerTest, SpendingFromFullStartsTheRegenerationPeriod) {
  BossManager& game = Game();
  ClearSaveRequest();
  game.ReduceEnergy(5);
  EXPECT_EQ(game.GetPlayerEnergy(), 15);
  // Leaving the full 20 points stamps the current time as the start of the first regeneration
  // period.
  EXPECT_EQ(game.GetIntSaveObject("LastEnergyTimer"), Misc::GetCurrentSeconds());
  EXPECT_TRUE(SavePending());
  EXPECT_EQ(links_.energyReminders, 1);
  // A period already running is not restarted by spending again.
  int started = game.GetIntSaveObject("LastEnergyTimer");
  // Two minutes lie within the ten-minute period, so the stamp can be compared without a point
  // having been added.
  Advance(120);
  game.ReduceEnergy(2);
  EXPECT_EQ(game.GetIntSaveObject("LastEnergyTimer"), started);
}

TEST_F(BossManagerTest, TwentyFiveMinutesAwayGiveTwoPointsAndKeepTheRest) {
  BossManager& game = Game();
  game.ReduceEnergy(5);
  int spentAt = Misc::GetCurrentSeconds();
  Advance(25 * 60);
  // 1500 s hold two whole periods of 600 s, and the return value is the number of points added.
  EXPECT_EQ(game.CatchUpEnergy(), 2);
  EXPECT_EQ(game.GetPlayerEnergy(), 17);
  // The stamp moves by the two periods used, not to the present, so the 300 s already waited still
  // count towards the next point.
  EXPECT_EQ(game.GetIntSaveObject("LastEnergyTimer"), spentAt + 1200);
  // Five minutes of the running period are left.
  EXPECT_EQ(game.TickEnergy(), 5 * 60);
}

TEST_F(BossManagerTest, CatchUpFillsToTheCapAndStopsThePeriod) {
  struct Case {
    int energy;
    int awaySeconds;
    int expectedEnergy;
    int expectedTimerOffset;  // from the stamp; -1: the timer is 0
  } cases[] = {
      {15, 35 * 60, 18, 30 * 60},  // three points, countdown at 05:00
      {15, 599, 15, 0},            // not one whole period
      {15, 50 * 60, 20, -1},       // exactly full
      {3, 24 * 3600, 20, -1},      // a day away
      {20, 3600, 20, 0},           // full: nothing to do
  };
  BossManager& game = Game();
  for (const Case& c : cases) {
    // Taken afresh for each row, because the clock keeps running from one row to the next.
    int stamp = Misc::GetCurrentSeconds();
    game.SetSaveObject("PlayerEnergy", c.energy, kProgress);
    game.SetSaveObject("LastEnergyTimer", stamp, kProgress);
    Advance(c.awaySeconds);
    game.CatchUpEnergy();
    EXPECT_EQ(game.GetPlayerEnergy(), c.expectedEnergy) << c.energy << " away " << c.awaySeconds;
    int expectedTimer = c.expectedTimerOffset < 0 ? 0 : stamp + c.expectedTimerOffset;
    EXPECT_EQ(game.GetIntSaveObject("LastEnergyTimer"), expectedTimer) << c.energy << " away " << c.awaySeconds;
  }
}

TEST_F(BossManagerTest, TheMenuTickAddsAPointWhenThePeriodEnds) {
  BossManager& game = Game();
  game.SetSaveObject("PlayerEnergy", 18, kProgress);
  int stamp = Misc::GetCurrentSeconds();
  game.SetSaveObject("LastEnergyTimer", stamp, kProgress);
  Advance(599);
  // The return value is the number of seconds left: 600 - 599 = 1.
  EXPECT_EQ(game.TickEnergy(), 1);
  EXPECT_EQ(game.GetPlayerEnergy(), 18);
  Advance(1);
  EXPECT_EQ(game.TickEnergy(), 0);
  EXPECT_EQ(game.GetPlayerEnergy(), 19);
  // The next period starts where the last one ended, which keeps a late tick from losing time.
  EXPECT_EQ(game.GetIntSaveObject("LastEnergyTimer"), stamp + 600);
  Advance(600);
  game.TickEnergy();
  EXPECT_EQ(game.GetPlayerEnergy(), 20);
  // The twentieth point ends regeneration; with the timer at 0, the further 600 s below add
  // nothing.
  EXPECT_EQ(game.GetIntSaveObject("LastEnergyTimer"), 0);
  Advance(600);
  EXPECT_EQ(game.TickEnergy(), 0);
  EXPECT_EQ(game.GetPlayerEnergy(), 20);
}

// --- experience ----------------------------------------------------------------

TEST_F(BossManagerTest, ExperienceGainsAtMostOneLevelPerCall) {
  // Level 1 needs 48 points: 0 + 100 leaves 52, and 40 + 8 reaches the mark exactly and leaves 0.
  // 500 points still give one level and keep the other 452, although that is far more than one
  // level's worth.
  struct Case {
    int level, exp, add;
    int expectedLevel, expectedExp;
  } cases[] = {
      {1, 0, 100, 2, 52},     {1, 0, 500, 2, 452},   {1, 0, 47, 1, 47},     {1, 40, 8, 2, 0},
      {5, 900, 57, 6, 0},     {9, 5000, 334, 10, 0}, {10, 99990, 50, 10, 100040},  // the top level gains no level
      {0, 0, 48, 2, 0},  // an absent level reads as 1
  };
  BossManager& game = Game();
  for (const Case& c : cases) {
    game.SetSaveObject("PlayerLevel", c.level, kProgress);
    game.SetSaveObject("PlayerExp", c.exp, kProgress);
    // The flag and the save request are cleared for each row, or the result of an earlier one
    // would hide a miss.
    game.SetSaveObject("NewPlayerLevel", 0, kProgress);
    ClearSaveRequest();
    game.AddExp(c.add);
    EXPECT_EQ(game.GetPlayerLevel(), c.expectedLevel) << "level " << c.level << " + " << c.add;
    EXPECT_EQ(game.GetPlayerExp(), c.expectedExp) << "level " << c.level << " + " << c.add;
    // A stored level of 0 is treated as 1, so the comparison starts from at least 1: going from 0
    // to 2 counts as a gain.
    EXPECT_EQ(game.GetIntSaveObject("NewPlayerLevel"), c.expectedLevel > std::max(c.level, 1) ? 1 : 0);
    EXPECT_TRUE(SavePending());
  }
  // Six of the eight rows gain a level; the 47-point row and the level 10 row do not.
  EXPECT_EQ(links_.levelUpPopups, 6);
}

TEST_F(BossManagerTest, TheExperienceTargetFollowsTheLevel) {
  BossManager& game = Game();
  EXPECT_EQ(game.GetPlayerMaxExp(), 48);
  game.SetSaveObject("PlayerLevel", 10, kProgress);
  EXPECT_EQ(game.GetPlayerMaxExp(), 99999);
  game.SetSaveObject("PlayerLevel", 40, kProgress);  // a hand-edited file
  // A level beyond the table uses the target of the top level and does not read past the end.
  EXPECT_EQ(game.GetPlayerMaxExp(), 99999);
}

// --- stars and options ---------------------------------------------------------

TEST_F(BossManagerTest, StarsComeFromTheStageList) {
  BossManager& game = Game();
  links_.stars = 17;
  links_.starsOfRank[2] = 5;
  EXPECT_EQ(game.GetPlayerStar(), 17);
  EXPECT_EQ(game.GetPlayerStar(2), 5);
  game.links.stageProgress = nullptr;
  // Without a stage list, both forms of the call answer 0 and must not follow the null link.
  EXPECT_EQ(game.GetPlayerStar(), 0);
  EXPECT_EQ(game.GetPlayerStar(2), 0);
}

TEST_F(BossManagerTest, OptionsLiveInThePreferenceStore) {
  BossManager& game = Game();
  EXPECT_TRUE(game.GetOptionSFX());
  EXPECT_TRUE(game.GetOptionMusic());
  game.SetOptionSFX(false);
  game.SetOptionMusic(false);
  // The stored sense is reversed: 1 means off. A key that was never written reads as 0, which is
  // why both options start switched on.
  EXPECT_EQ(Prefs::GetInt("OptionSFX"), 1);
  EXPECT_EQ(Prefs::GetInt("OptionMusic"), 1);
  EXPECT_FALSE(game.GetOptionSFX());
  EXPECT_FALSE(game.GetOptionMusic());
  game.SetOptionMusic(true);
  // Switching music sets the volume at once, to 0 and then back to 1; the sound effects option
  // sends nothing here.
  EXPECT_EQ(links_.volumes, (std::vector<float>{0.0f, 1.0f}));
  EXPECT_EQ(game.GetIntSaveObject("OptionMusic"), 0);  // not a profile key
  // An absent key also reads as 0, so this tells a missing entry from one stored as 0.
  EXPECT_EQ(game.playerDatabase.GetSaveObject("OptionMusic"), nullptr);
}

// --- monsters, library and items -------------------------------------------------

TEST_F(BossManagerTest, ANewMonsterJoinsTheDeckTheLibraryAndTheSavedDeckList) {
  BossManager& game = Game();
  auto bee = CreateMonster("Queen Bee");
  bee->cost = 999;  // constants always come from the kind
  game.AddMonster(std::move(bee));
  EXPECT_EQ(game.playerDatabase.ArrayMonster.back()->cost, 20);
  // The deck holds the name of the line's base form, so Queen Bee is entered as "Bee".
  EXPECT_EQ(game.GetActiveDeckBattle()->ArrayMonsterName, (std::vector<std::string>{"Fire Dragon", "Bee"}));
  EXPECT_EQ(game.GetStringSaveObject("BattleDeck"),
            R"([{"ArrayMonsterName":["Fire Dragon","Bee"],"IsActive":true}])");
  game.AddMonster(CreateMonster("Bee"));  // same line: owned, not a second deck slot
  EXPECT_EQ(game.GetActiveDeckBattle()->ArrayMonsterName.size(), 2u);
  // The library records each form separately, without spaces and with a comma after every name, so
  // Queen Bee and Bee are two entries although they share one deck slot.
  EXPECT_EQ(game.GetMonsterLibraryData(), "QueenBee,Bee,");
  game.AddMonsterLibrary("Bee");
  // The name is compared in its stored form without the space; otherwise "Queen Bee" would be
  // added a second time.
  game.AddMonsterLibrary("Queen Bee");
  EXPECT_EQ(game.GetMonsterLibraryData(), "QueenBee,Bee,");
}

TEST_F(BossManagerTest, TheTenthMonsterUnlocksTheCollectionAchievement) {
  BossManager& game = Game();
  // One starting dragon and eight bees make nine, one short of the achievement.
  for (int i = 0; i < 8; ++i) game.AddMonster(CreateMonster("Bee"));
  EXPECT_TRUE(services_.unlocked.empty());
  game.AddMonster(CreateMonster("Angel"));
  ASSERT_EQ(game.playerDatabase.ArrayMonster.size(), 10u);
  EXPECT_EQ(services_.unlocked, std::vector<std::string>{game.achievementMonsterId});
}

TEST_F(BossManagerTest, EvolvingReplacesTheLastMonsterOfThatNameInPlace) {
  BossManager& game = Game();
  game.AddMonster(CreateMonster("Bee"));
  game.AddMonster(CreateMonster("Fire Dragon"));
  game.AddMonster(CreateMonster("Angel"));
  auto& monsters = game.playerDatabase.ArrayMonster;
  _Monster* first = monsters[0].get();
  // The list is Fire Dragon, Bee, Fire Dragon, Angel, so index 2 is the second dragon. The two
  // share a name and can be told apart only by address.
  _Monster* before = monsters[2].get();
  auto after = CreateMonster("Flaming Dragon");
  after->CopySavedData(*before);
  // The replaced monster is handed back to the caller, so `before` stays valid for as long as
  // `old` lives.
  std::unique_ptr<_Monster> old = game.EvolveMonster(*before, std::move(after));
  EXPECT_EQ(old.get(), before);
  ASSERT_EQ(monsters.size(), 4u);
  EXPECT_EQ(monsters[0].get(), first);
  EXPECT_EQ(monsters[2]->name, "Flaming Dragon");
  EXPECT_EQ(monsters[3]->name, "Angel");
  // The deck still lists the line's base, and now finds both dragons.
  std::vector<_Monster*> inDeck = game.GetActiveDeckBattle()->GetAllMonsterInDeck();
  ASSERT_GE(inDeck.size(), 2u);
  EXPECT_EQ(inDeck[0]->name, "Fire Dragon");
  EXPECT_EQ(inDeck[1]->name, "Flaming Dragon");

  auto phantom = CreateMonster("Phantom");
  // This phantom was never added to the profile, so there is nothing to replace: the result is
  // null and the new monster does not join the list.
  EXPECT_EQ(game.EvolveMonster(*phantom, CreateMonster("Ghost")), nullptr);
  EXPECT_EQ(monsters.size(), 4u);
}

TEST_F(BossManagerTest, ItemsArriveWithTheirNoticeQuestProgressAndSave) {
  BossManager& game = Game();
  ClearSaveRequest();
  // The second argument decides whether the new-item notice is raised; the Dagger added below with
  // false leaves it at 0.
  game.AddItem(CreateItem("Broadsword"), true);
  EXPECT_EQ(game.GetIntSaveObject("NotificationNewItem"), 1);
  EXPECT_EQ(links_.progress, (std::vector<std::pair<enumQuestObjective, int>>{{enumQuestObjective::CollectItem, 1}}));
  EXPECT_EQ(links_.badgeRefreshes, 1);
  EXPECT_TRUE(SavePending());

  game.SetSaveObject("NotificationNewItem", 0, kProgress);
  game.AddItem(CreateItem("Dagger"), false);
  EXPECT_EQ(game.GetIntSaveObject("NotificationNewItem"), 0);
  ClearSaveRequest();
  // A null item is ignored altogether: no save is asked for and the inventory keeps its two items.
  game.AddItem(nullptr, true);
  EXPECT_FALSE(SavePending());
  EXPECT_EQ(game.playerDatabase.ArrayInventory.size(), 2u);
}

TEST_F(BossManagerTest, ItemsAreFoundAndRemovedByName) {
  BossManager& game = Game();
  game.AddItem(CreateItem("Dagger"), false);
  game.AddItem(CreateItem("Broadsword"), false);
  game.AddItem(CreateItem("Dagger"), false);
  _Item* firstDagger = game.playerDatabase.ArrayInventory[0].get();
  // With two daggers in the inventory, the earlier one is found.
  EXPECT_EQ(game.GetItemByName("Dagger"), firstDagger);
  EXPECT_EQ(game.GetItemByName("Emerald"), nullptr);

  ClearSaveRequest();
  EXPECT_EQ(game.RemoveItemByName("Emerald"), nullptr);
  // A failed removal changes nothing, so it must not ask for a save either.
  EXPECT_FALSE(SavePending());
  std::unique_ptr<_Item> removed = game.RemoveItemByName("Dagger");
  EXPECT_EQ(removed.get(), firstDagger);
  EXPECT_TRUE(SavePending());

  _Item* sword = game.GetItemByName("Broadsword");
  // Removal by pointer takes exactly that item and passes its ownership to the caller.
  std::unique_ptr<_Item> taken = game.RemoveItem(sword);
  EXPECT_EQ(taken.get(), sword);
  ASSERT_EQ(game.playerDatabase.ArrayInventory.size(), 1u);
  EXPECT_EQ(game.playerDatabase.ArrayInventory[0]->ItemName, "Dagger");
}

TEST_F(BossManagerTest, AnItemTakenOffAMonsterGoesBackToTheInventory) {
  BossManager& game = Game();
  _Monster& dragon = *game.playerDatabase.ArrayMonster[0];
  dragon.AddEquipItem(CreateItem("Bracer"), 0);
  EXPECT_TRUE(game.playerDatabase.ArrayInventory.empty());
  game.SetSaveObject("NotificationNewItem", 0, kProgress);
  // Null does not mean that the slot was empty: the item has gone to the manager's inventory, so
  // there is nothing to hand back.
  EXPECT_EQ(dragon.RemoveItem(0), nullptr);
  ASSERT_EQ(game.playerDatabase.ArrayInventory.size(), 1u);
  EXPECT_EQ(game.playerDatabase.ArrayInventory[0]->ItemName, "Bracer");
  EXPECT_EQ(game.GetIntSaveObject("NotificationNewItem"), 0);
  // Taking an item off is not collecting one: the daily quest does not count it.
  EXPECT_TRUE(links_.progress.empty());
}

// --- frames and play time ------------------------------------------------------

TEST_F(BossManagerTest, PlayTimeCountsGameSeconds) {
  Scheduler scheduler;
  // Set before Game() is first called, so that the manager's one-second loop is scheduled here,
  // where the test can drive it.
  Scheduler::SetShared(&scheduler);
  BossManager& game = Game();
  // A quarter is exact in binary, so twelve steps add up to exactly 3 s without rounding.
  const float step = 0.25f;
  double gameNow = 0;
  for (int frame = 1; frame <= 12; ++frame) {
    gameNow += step;
    scheduler.BeginFrame(frame, gameNow, gameNow);
    scheduler.FireDue();
    game.Update(step, step);
  }
  EXPECT_EQ(game.GetIntSaveObject("PlayTime"), 3);     // the one-second loop
  EXPECT_EQ(game.GetIntSaveObject("TimePlaying"), 3);  // the per-frame count
  // One second at most per frame; the rest waits for the next frames.
  game.Update(2.5f, 2.5f);
  EXPECT_EQ(game.GetIntSaveObject("TimePlaying"), 4);
  // 2.5 s came in and one was counted, leaving 1.5. The first of these updates counts another
  // second and leaves 0.5, which the other two cannot turn into a whole one.
  game.Update(0.0f, 1.0f);
  game.Update(0.0f, 1.0f);
  game.Update(0.0f, 1.0f);
  EXPECT_EQ(game.GetIntSaveObject("TimePlaying"), 5);  // 0.5 s left over, paused frames add none
  // Destroyed while the local scheduler is still the shared one, so the manager can take its
  // repeating call out of it.
  manager_.reset();
  EXPECT_EQ(scheduler.PendingCount(), 0);
  // The scheduler is a local variable, so the shared pointer must not outlive this test.
  Scheduler::SetShared(nullptr);
}

TEST_F(BossManagerTest, SavesAreDebouncedOnRealTimeAndFlushedOnPause) {
  BossManager& game = Game();
  const std::string path = game.saver.FilePath();
  // The first argument is game time and the second real time. With game time at 0 the save still
  // comes due between 0.4 s and 0.6 s, so a paused game is saved too.
  game.Update(0.0f, 0.4f);
  EXPECT_FALSE(std::filesystem::exists(path));
  game.Update(0.0f, 0.2f);
  EXPECT_TRUE(std::filesystem::exists(path));

  game.AddCoin(5);
  game.SaveGame();
  game.OnApplicationPause(true);
  EXPECT_FALSE(SavePending());
  // Loading into a separate database proves that the coins reached the file and not just the
  // running manager.
  PlayerDatabase saved;
  ASSERT_EQ(SaveLoad::LoadGame(path, saved), SaveLoad::ReadStatus::Ok);
  EXPECT_EQ(saved.GetIntSaveObject("PlayerCoin"), 5);
}

TEST_F(BossManagerTest, PlayTimeIsWholeMinutes) {
  BossManager& game = Game();
  game.SetSaveObject("TimePlaying", 179, kProgress);
  // 179 s are 2 minutes and 59 s; the remainder is dropped, not rounded up.
  EXPECT_EQ(game.GetTimePlaying(), 2);
}

// --- on its node, in the engine's loop ------------------------------------------

class BossManagerInEngine : public BossManagerTest {
 protected:
  void SetUp() override {
    BossManagerTest::SetUp();
    engine_ = std::make_unique<Engine>();
    // Copied into a string that the scene builder captures by value, since the engine keeps the
    // builder and runs it again on every load.
    const std::string dir = dir_.Path();
    // The first scene brings the game manager with its fade.
    engine_->scenes.Register("Scenes/SceneMain", [dir](Node& root) {
      Node* node = root.CreateChild("BossManager");
      node->CreateChild("Fade");
      // Every load of this scene adds another manager, which is how the next test gets its second
      // one. Here the node owns the manager, so manager_ stays empty.
      node->Add<BossManagerBehaviour>(dir);
    });
    engine_->scenes.Register("Scenes/SceneBattle", [](Node& root) { root.CreateChild("Battle"); });
  }
  void TearDown() override {
    // The engine goes first, because its nodes own the manager and the base class then resets the
    // clock and bindings.
    engine_.reset();
    BossManagerTest::TearDown();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine_->Step(Time::kFixedStep);
  }

  std::unique_ptr<Engine> engine_;
};

TEST_F(BossManagerInEngine, SurvivesSceneLoadsAndStaysTheOnlyManager) {
  ASSERT_TRUE(engine_->scenes.LoadSceneNow("Scenes/SceneMain"));
  BossManager* game = BossManager::sharedBossManager;
  ASSERT_NE(game, nullptr);
  Node* node = engine_->tree.Find("BossManager");
  ASSERT_NE(node, nullptr);
  // The builder placed the node in the scene, so the manager has moved itself to the persistent
  // root during start-up.
  EXPECT_EQ(node->Parent(), engine_->tree.PersistentRoot());
  Node* fade = node->FindChild("Fade");
  ASSERT_NE(fade, nullptr);
  EXPECT_FALSE(fade->ActiveSelf());
  // The managers that exist: the tween engine on the manager's node, the
  // localisation tables, the clock and the calendar resets.
  EXPECT_NE(node->Get<TweenManager>(), nullptr);
  EXPECT_NE(LanguageManager::SharedLanguageManager(), nullptr);
  EXPECT_NE(game->GetManager(ManagerSlot::DailyReset), nullptr);

  // The loop drives it: the first frame runs the calendar checks, real time
  // the save, game time the play-time counters.
  Frames(31);
  EXPECT_EQ(game->GetIntSaveObject("LoginAchievement"), 1);
  EXPECT_TRUE(std::filesystem::exists(game->saver.FilePath()));
  EXPECT_EQ(game->GetIntSaveObject("PlayTime"), 1);

  // Shown on purpose, so that finding it hidden at the end proves the second load set the display
  // up again.
  fade->SetActive(true);
  ASSERT_TRUE(engine_->scenes.LoadSceneNow("Scenes/SceneMain"));
  // The newcomer's destroy is completed at the end of a frame, so one has to run before the scene
  // is searched.
  Frames(1);
  EXPECT_EQ(BossManager::sharedBossManager, game);
  int managers = 0;
  for (int i = 0; i < engine_->tree.SceneRoot()->ChildCount(); ++i) {
    if (engine_->tree.SceneRoot()->Child(i)->Get<BossManagerBehaviour>() != nullptr) ++managers;
  }
  EXPECT_EQ(managers, 0);  // the newcomer destroyed itself
  EXPECT_FALSE(fade->ActiveSelf());  // and the running manager set its display up again
}

TEST_F(BossManagerInEngine, ChangeSceneLoadsAfterTheFadeEvenWhenPaused) {
  ASSERT_TRUE(engine_->scenes.LoadSceneNow("Scenes/SceneMain"));
  BossManager* game = BossManager::sharedBossManager;
  ASSERT_NE(game, nullptr);
  // With game time frozen, the scene can change only if the fade's delay is counted in real time.
  engine_->time.SetTimeScale(0);
  game->ChangeScene("Scenes/SceneBattle");
  EXPECT_EQ(game->storedSceneName, "Scenes/SceneBattle");
  Frames(11);  // 0.37 s
  EXPECT_EQ(engine_->scenes.ActiveScene(), "Scenes/SceneMain");
  // 13 steps are about 0.43 s, so the delay ends somewhere between 0.37 s and that.
  Frames(2);
  EXPECT_EQ(engine_->scenes.ActiveScene(), "Scenes/SceneBattle");
  EXPECT_EQ(BossManager::sharedBossManager, game);
}

}  // namespace
