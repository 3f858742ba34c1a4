// The end of a battle: stars from the castle, the rewards of first and later
// wins, the item roll with its pity values, the bonus panel and the extra
// offer, the lose popup's tips, and the pause popup. Most tests run the
// popups in a scene of their own over a battle controller that is not set
// up as a scene (its castle and stage are put in by hand), with the game
// manager on a temporary profile; the last ones play whole battles.
#include "battle/BattleFixture.h"
#include "battle/BattleServices.h"
#include "battle/EngineBattle.h"
#include "battle/PrefabBase.h"
#include "battle/overlay/OverlayPopups.h"
#include "battle/results/PopupLose.h"
#include "battle/results/PopupPause.h"
#include "battle/results/PopupWin.h"
#include "battle/results/ResultPopups.h"
#include "battle/results/ResultRules.h"
#include "campaign/Stage.h"
#include "campaign/StageManager.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/headless/HeadlessRunner.h"
#include "profile/BossManager.h"
#include "profile/ObjectSaved.h"
#include "rules/Item.h"
#include "rules/Misc.h"
#include "support/FakePlayServices.h"
#include "support/TempDir.h"
#include "ui/LanguageManager.h"
#include "ui/PopupParent.h"
#include "ui/TweenManager.h"
#include "ui/widgets/FlyingCurrency.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Both calls end inside the call itself. An interstitial runs its onDone at once, so whatever the
// popup does after the advert has happened by the time the click returns.
struct RecordingAds : IAdsService {
  bool available = true;
  int interstitials = 0;
  std::vector<std::string> rewarded;
  void ShowInterstitialAds(std::string_view, std::function<void()> onDone) override {
    ++interstitials;
    if (onDone) onDone();
  }
  bool IsRewardedAdsAvailable() const override { return available; }
  // A rewarded video is noted but never reported as finished. A test plays the part of the
  // finished video itself by calling DoneWatchAds or DoneWatchWinAds, so it can also report the
  // same video twice.
  void ShowRewardedAds(std::string_view placement) override { rewarded.emplace_back(placement); }
};

// The service behind the result popups: only scene loads reach it.
struct RecordingScenes : IBattlePopups {
  // Names in the order they were asked for. Comparing the whole vector with a single name
  // therefore proves two things at once: the right scene was loaded, and a second tap did not load
  // it again.
  std::vector<std::string> loads;
  void LoadScene(std::string_view name) override { loads.emplace_back(name); }
};

// Keeps the state together with the caller's name. Tests look at the last entry, because a popup
// that opens and closes leaves one entry for false and a later one for true.
struct RecordingOverlay : IBattleOverlay {
  std::vector<std::pair<bool, std::string>> toggles;
  void ToggleCanvasWorld(bool state, std::string_view caller) override { toggles.emplace_back(state, caller); }
};

struct RecordingSound : ISoundService {
  std::vector<std::string> played;
  void playAudio(std::string_view name, float, float, float) override { played.emplace_back(name); }
  // Counts over everything recorded so far. A test that loops over several battles has to clear
  // played between them, or the counts add up.
  int Count(std::string_view name) const {
    int n = 0;
    for (const auto& p : played) n += p == name ? 1 : 0;
    return n;
  }
};

// A stage whose item chances and bonus switch the test chooses.
class TestStage : public _Stage {
 public:
  // The name, rank, number and rewards are filled in before Ctr() runs. The two chance members
  // already hold their defaults here, since member initializers run before the constructor body.
  TestStage(int rank, int number) {
    ThisDungeonName = "Stage";
    ThisDungeonRank = rank;
    ThisStageNumber = number;
    // Coins first, then experience. A first win pays 40 and 24, a later one 6 and 3; all the
    // amounts differ, so a test can tell from the number which reward was paid.
    SetFirstTimeReward(40, 24);
    SetDailyReward(6, 3);
    Ctr();
    SetCanPlay();
  }
  // Chances in percent. They reach the stage's own fields in ResetTemporaryVariables, so a test
  // that changes them and then calls ResultRules directly must run that method again first.
  float firstChance = 50;
  float dailyChance = 10;
  void ResetTemporaryVariables() override {
    // The base class goes first so that the test's chances are written last and win over whatever
    // the base sets.
    _Stage::ResetTemporaryVariables();
    ChanceDropItemFirstTime = firstChance;
    ChanceDropItemDaily = dailyChance;
  }
  // Empty on purpose: this stage adds no action of its own to a battle, so what the popups read is
  // what the test put there.
  void StartBattle() override {}
  void FuncBattle(int) override {}
};

class ResultsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The binding has to come before the game manager starts, since StartGame checks that the
    // shared stage manager exists after the first frame.
    BindStageManager();
    StartGame();
    BattleServices::Current() = {};
    BattleServices::Current().ads = &ads;
    BattleServices::Current().overlay = &overlay;
    BattleServices::Current().sound = &sound;
    // Must be set before AddResultPopups below. The result popups' service is put in front of the
    // one it finds and passes scene loads on to it, which is how they end up in scenes.
    BattleServices::Current().popups = &scenes;
    sharedPlayServices = &play;

    engine.tree.SceneRoot()->CreateChild("Tweens")->Add<TweenManager>();
    // The battle's node is not a child of the scene root, so the shared pointer, castle and stage
    // that the popups read are assigned by hand here.
    battle = battleNode->Add<EngineBattle>();
    EngineBattle::SharedEngineBattle = battle;
    base = baseNode->Add<PrefabBase>();
    // With a maximum of 1000, ten health points are one percent, which lets the tests hit the star
    // limits exactly: 300 is 30 % and 299 falls just under it.
    base->ThisHP = base->ThisMaxHP = 1000;
    battle->PlayerBase = base;
    battle->ThisStage = &stage;

    Node* canvas = engine.tree.SceneRoot()->CreateChild("CanvasUI");
    canvas->Add<Canvas>();
    canvas->Add<RectTransform>()->sizeDelta = {1280, 720};
    AddResultPopups(*canvas);
  }

  // The popups' service goes first, then the service pointers, which would otherwise point at
  // members of a fixture that is gone. The time scale is put back because the pause tests set it
  // to 0. The game manager is destroyed before its bindings are reset, as its end still writes a
  // pending save.
  void TearDown() override {
    UninstallResultPopups();
    BattleServices::Current() = {};
    sharedPlayServices = nullptr;
    engine.time.SetTimeScale(1);
    game.reset();
    ResetManagerBindings();
  }

  // Also used in the middle of a test to start the game a second time. It opens the same temporary
  // directory, so the new manager finds the profile that the old one wrote.
  void StartGame() {
    game = std::make_unique<BossManager>(dir.Path());
    ASSERT_TRUE(game->Start());
    game->Update(1.0f / 30, 1.0f / 30);  // the managers start on the first frame
    ASSERT_NE(StageManager::sharedStageManager, nullptr);
  }

  // Looked up through the shared pointer at each use instead of being kept, because NextBattle
  // replaces the popups. A reference taken before NextBattle must not be used after it.
  PopupWin& Win() { return *PopupWin::SharedPopupWin; }
  PopupLose& Lose() { return *PopupLose::SharedPopupLose; }
  PopupPause& Pause() { return *PopupPause::SharedPopupPause; }

  // Game over with a win, up to the written results.
  void ShowWinResults() {
    BattleServices::Popups().ShowWin();
    // The results are written 1.5 s after the game-over headline, so 1.6 s is just past that
    // point. Animations that start with the results, such as the arriving stars, are still running
    // when this returns.
    runner.RunFor(1.6f);
  }
  void ShowLoseResults() {
    BattleServices::Popups().ShowLose();
    runner.RunFor(1.6f);
  }
  // The popups of a battle that is over are gone; the next battle builds new ones.
  void NextBattle() {
    Node* canvas = engine.tree.SceneRoot()->FindChild("CanvasUI");
    ASSERT_NE(canvas, nullptr);
    canvas->Destroy();
    // Destroy takes effect with the next frame. Without this step the old popups would still be
    // there while the new ones are built under a canvas of the same name.
    runner.Step();
    Node* fresh = engine.tree.SceneRoot()->CreateChild("CanvasUI");
    fresh->Add<Canvas>();
    fresh->Add<RectTransform>()->sizeDelta = {1280, 720};
    AddResultPopups(*fresh);
  }
  int Key(const char* key) const { return game->GetIntSaveObject(key); }
  // Writes into the saved player progress, the place where the pity values, counters and tutorial
  // marks live. Tests use it to put the profile in a chosen state before a result.
  void SetKey(const char* key, int value) { game->SetSaveObject(key, value, enumCategory::PlayerProgress); }
  size_t Inventory() const { return game->playerDatabase.ArrayInventory.size(); }

  // The order of the members matters, as they are destroyed from last to first: the engine
  // outlives the runner and the nodes, and the temporary directory outlives the game manager that
  // saves into it.
  Engine engine;
  HeadlessRunner runner{engine};
  TempDir dir;
  std::unique_ptr<BossManager> game;
  RecordingAds ads;
  RecordingOverlay overlay;
  RecordingSound sound;
  RecordingScenes scenes;
  FakePlayServices play;
  // Stage 5 of the first dungeon, below the twentieth, so restart is not offered on it. It is
  // never put into the stage manager's list; tests see its win there through the stage that it
  // opens, Stage1_06.
  TestStage stage{1, 5};
  std::unique_ptr<Node> battleNode = std::make_unique<Node>("Battle");
  std::unique_ptr<Node> baseNode = std::make_unique<Node>("PlayerCastle");
  EngineBattle* battle = nullptr;
  PrefabBase* base = nullptr;
};

// --- the popup base --------------------------------------------------------------------

class PlainPopup : public PopupParent {};

// One press of the back key closes both popups that allow it and passes over the one that does
// not.
TEST(PopupBase, ListedOnceWhileShownAndTheBackKeyClosesThoseThatAllowIt) {
  Engine engine;
  HeadlessRunner runner(engine);
  engine.tree.SceneRoot()->CreateChild("Tweens")->Add<TweenManager>();
  PopupParent::OpenedList opened;
  // The list getter is static and so shared by the whole test program. The lambda put in its place
  // refers to a local vector, so the old getter has to be back before this test returns.
  auto saved = PopupParent::OpenedPopupList;
  PopupParent::OpenedPopupList = [&opened] { return &opened; };

  Node* canvas = engine.tree.SceneRoot()->CreateChild("Canvas");
  canvas->Add<Canvas>();
  canvas->Add<RectTransform>()->sizeDelta = {1280, 720};
  auto make = [&](const char* name, bool canBack) {
    Node* node = canvas->CreateChild(name);
    node->Add<RectTransform>();
    // The child named "bg" is the part that the opening animation scales: 1.1 right after
    // ShowPopup, back to 1.0 within 0.3 s.
    node->CreateChild("bg");
    auto* popup = node->Add<PlainPopup>();
    popup->canBack = canBack;
    node->SetActive(false);
    return popup;
  };
  PlainPopup* first = make("PopupFirst", true);
  PlainPopup* second = make("PopupSecond", true);
  PlainPopup* stays = make("PopupStays", false);

  first->ShowPopup();
  // Showing a popup that is already open must not list it a second time; the comparison below
  // fails on a duplicate.
  first->ShowPopup();
  second->ShowPopup();
  stays->ShowPopup();
  EXPECT_EQ(opened, (PopupParent::OpenedList{first, second, stays}));
  EXPECT_FLOAT_EQ(first->GetNode()->FindChild("bg")->LocalScale().x, 1.1f);
  runner.RunFor(0.3f);
  EXPECT_FLOAT_EQ(first->GetNode()->FindChild("bg")->LocalScale().x, 1.0f);
  // The popup was given no size of its own, so matching the canvas shows that opening it stretches
  // it over the whole screen.
  EXPECT_EQ(first->GetNode()->Get<RectTransform>()->Size(), (Vec2{1280, 720}));

  runner.PressBack();
  EXPECT_FALSE(first->GetNode()->ActiveSelf());
  EXPECT_FALSE(second->IsActive);
  EXPECT_TRUE(stays->GetNode()->ActiveSelf());
  EXPECT_EQ(opened, PopupParent::OpenedList{stays});

  stays->GetNode()->Destroy();  // a popup that goes while open leaves the list
  runner.Step();
  EXPECT_TRUE(opened.empty());
  PopupParent::OpenedPopupList = saved;
}

// --- stars -----------------------------------------------------------------------

TEST(ResultStars, CastleHealthGivesTheStars) {
  struct Case {
    int hp, maxHp, percent, stars;
  };
  // The percentage is cut, not rounded: 999 of 1000 is 99.9 %, becomes 99 and costs the third
  // star. Two stars begin at exactly 30, so 299 of 1000, cut to 29, gives one. A win is worth at
  // least one star, even at 0 %.
  const Case cases[] = {
      {1000, 1000, 100, 3}, {999, 1000, 99, 2}, {300, 1000, 30, 2},
      {299, 1000, 29, 1},   {1, 1000, 0, 1},    {0, 0, 0, 1},  // no maximum counts as 0 %
  };
  for (const Case& c : cases) {
    int percent = ResultRules::BaseHealthPercent(c.hp, c.maxHp);
    EXPECT_EQ(percent, c.percent) << c.hp << "/" << c.maxHp;
    EXPECT_EQ(ResultRules::StarsFromPercent(percent), c.stars) << c.hp << "/" << c.maxHp;
  }
}

TEST_F(ResultsFixture, WinPopupShowsAndRecordsTheStarsOfTheCastleAsItStands) {
  struct Case {
    const char* what;
    int damage, heal, stars;
  };
  const Case cases[] = {
      {"untouched", 0, 0, 3}, {"at 29 %", 710, 0, 1}, {"at exactly 30 %", 700, 0, 2}, {"healed back to full", 600, 600, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Damage 710 leaves 290 of 1000, which is 29 % and one star. Damage 600 healed by 600 is a
    // full castle again and gives three: what counts is the health at the end, not the damage
    // taken on the way.
    base->ThisHP = base->ThisMaxHP - c.damage + c.heal;
    // The cases share one stage and the best result is never lowered, so without this the three
    // stars of the first case would hide the one star of the second.
    stage.ThisStar = 0;
    ShowWinResults();
    EXPECT_EQ(Win().stars, c.stars);
    EXPECT_EQ(stage.ThisStar, c.stars);
    int shown = 0;
    for (Node* star : Win().ArrayStar) shown += star->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, c.stars);
    runner.RunFor(2.0f);  // the stars arrive one after another
    EXPECT_EQ(Win().cntstar, c.stars);
    // The sound "Star2" belongs to the third star, so it is heard once with three stars and not at
    // all with fewer.
    EXPECT_EQ(sound.Count("Star2"), c.stars == 3 ? 1 : 0);
    sound.played.clear();
    NextBattle();
  }
}

TEST_F(ResultsFixture, BestStarsAreNeverLowered) {
  stage.ThisStar = 3;
  stage.SetHasWin();
  // 100 of 1000 is 10 %, so this win earns one star. The popup shows that one, while the stage
  // keeps its three.
  base->ThisHP = 100;
  ShowWinResults();
  EXPECT_EQ(Win().stars, 1);
  EXPECT_EQ(stage.ThisStar, 3);
}

// --- rewards --------------------------------------------------------------------

TEST_F(ResultsFixture, FirstWinPaysFirstWinAmountsAndLaterWinsTheDailyOnes) {
  // A value other than 0 in the daily pity, so the check below can tell "left alone" from
  // "cleared" after the first win.
  SetKey("PseudoItemDropDaily", 7);
  int coins = game->GetCoin();
  ShowWinResults();
  EXPECT_EQ(game->GetCoin() - coins, 40);
  EXPECT_EQ(Win().goldwin, 40);
  EXPECT_EQ(Win().TextCoin->text, "40");
  EXPECT_EQ(Win().TextEXP->text, "24");
  EXPECT_EQ(game->GetPlayerExp(), 24);
  EXPECT_EQ(Key("PseudoItemDropDaily"), 7);  // a first win rolls on the first-win chance
  // The roll is not seeded, so both results are accepted. A miss adds 50 to the first-win pity,
  // which started at 0; a drop leaves it at 0 and puts one item in the inventory.
  EXPECT_TRUE(Key("PseudoItemDrop") == 50 || (Key("PseudoItemDrop") == 0 && Inventory() == 1));
  EXPECT_TRUE(stage.HasWinBefore());
  EXPECT_FALSE(Win().ButtonRestart->ActiveSelf());  // not on a first win

  // The stage after it is open, and the progress is in the profile.
  StageManager& stages = *StageManager::sharedStageManager;
  // A new profile starts with one stage in the list, and the win adds one. The fought stage is
  // 1-5, so the added one is the sixth.
  ASSERT_EQ(stages.arrstage.size(), 2u);
  EXPECT_EQ(stages.arrstage[1]->GetClassName(), "Stage1_06");
  EXPECT_EQ(game->GetStringSaveObject("StageManagerData"), stages.SerializeStageList());
  EXPECT_EQ(play.unlocked, std::vector<std::string>{Win().achievementFirstWinId});
  ASSERT_EQ(play.submitted.size(), 1u);
  EXPECT_EQ(play.submitted[0].first, Win().leaderboardStarsId);

  NextBattle();
  // The first win may have dropped an item or raised the pity, so the second win is measured
  // against the values as they are now.
  int drop = Key("PseudoItemDrop");
  coins = game->GetCoin();
  size_t items = Inventory();
  ShowWinResults();
  EXPECT_EQ(game->GetCoin() - coins, 6);
  EXPECT_EQ(Win().TextEXP->text, "3");
  EXPECT_EQ(game->GetPlayerExp(), 27);
  EXPECT_EQ(Key("PseudoItemDrop"), drop);  // a later win rolls on the daily chance
  int daily = Key("PseudoItemDropDaily");
  // The daily pity was 7, so the chance was 10 + 7 = 17 %. A miss leaves between 12 and 15, a drop
  // sets it back to 0.
  if (Inventory() == items) {
    EXPECT_GE(daily - 7, 5);
    EXPECT_LE(daily - 7, 8);
  } else {
    EXPECT_EQ(daily, 0);
  }
}

TEST_F(ResultsFixture, WonItemGoesToTheInventoryAndStartsTheEquipmentTutorial) {
  SetKey("PseudoItemDrop", 60);  // 50 + 60: a certain drop
  ShowWinResults();
  ASSERT_EQ(Inventory(), 1u);
  ASSERT_NE(Win().ItemGet, nullptr);
  // ItemGet points at the very object that the inventory owns, not at a copy, so it is good for as
  // long as the item stays in the inventory.
  EXPECT_EQ(Win().ItemGet, game->playerDatabase.ArrayInventory[0].get());
  EXPECT_TRUE(Win().HolderItem->ActiveSelf());
  EXPECT_EQ(Win().TextItem->text, Win().ItemGet->GetName());
  EXPECT_EQ(Win().IconItem->sprite, Win().ItemGet->GetSprite());
  EXPECT_EQ(Key("PseudoItemDrop"), 0);
  EXPECT_EQ(Key("TutorialGetItem"), 1);

  const _Item* shown = nullptr;
  int state = 0;
  // A static hook that stands in for the item window. The lambda refers to locals of this test, so
  // it is taken out again right after the click.
  PopupWin::ShowItemInfo = [&](const _Item& item, int clickState) {
    shown = &item;
    state = clickState;
  };
  Win().ButtonClick("ItemInfo");
  PopupWin::ShowItemInfo = nullptr;
  EXPECT_EQ(shown, Win().ItemGet);
  EXPECT_EQ(state, 99);
}

TEST_F(ResultsFixture, RestartIsOfferedOnRepeatedWinsFromStageTwentyOfTheFirstDungeon) {
  struct Case {
    int rank, number;
    bool wonBefore;
    int energy;
    bool offered, enabled;
  };
  // In the first dungeon the stage number has to be at least 20; in the second, stage 1 is enough.
  // A first win gets no restart. Too little energy does not hide the button, it only makes it
  // unclickable, as in the last case.
  const Case cases[] = {
      {1, 19, true, 20, false, true}, {1, 20, true, 20, true, true}, {1, 20, false, 20, false, true},
      {2, 1, true, 20, true, true},   {2, 1, true, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rank) + "-" + std::to_string(c.number));
    TestStage fought(c.rank, c.number);
    if (c.wonBefore) fought.SetHasWin();
    battle->ThisStage = &fought;
    // The energy can only be changed by an amount here, so the difference to the wanted value is
    // added; it is negative when the profile has more than that.
    game->AddPlayerEnergy(c.energy - game->GetPlayerEnergy());
    ShowWinResults();
    EXPECT_EQ(Win().ButtonRestart->ActiveSelf(), c.offered);
    EXPECT_EQ(Win().ButtonRestart->Get<GenericButtonBehaviour>()->interactable, c.enabled);
    // The fought stage ends with this pass of the loop, so the battle must point back to the
    // fixture's stage before that happens.
    battle->ThisStage = &stage;
    NextBattle();
  }
}

TEST_F(ResultsFixture, RestartSpendsTheEnergyOnceAndLoadsTheBattleAgain) {
  // Stage 2-4 won before is a case where restart is offered, so the click goes to a button the
  // player could really see.
  TestStage fought(2, 4);
  fought.SetHasWin();
  battle->ThisStage = &fought;
  ShowWinResults();
  int energy = game->GetPlayerEnergy();
  Win().ButtonClick("ButtonRestart");
  // A second tap before the scene has changed must neither take the energy again nor ask for
  // another load.
  Win().ButtonClick("ButtonRestart");
  EXPECT_EQ(game->GetPlayerEnergy(), energy - fought.GetEnergyReq());
  EXPECT_EQ(scenes.loads, std::vector<std::string>{"Scenes/SceneBattle"});
  battle->ThisStage = &stage;
}

TEST_F(ResultsFixture, ClearingTheMinesLastStageIsReportedToAttributionOnceAdsWereWatched) {
  struct Analytics : IAnalyticsService {
    std::vector<std::string> attribution;
    void AttributionEvent(std::string_view name) override { attribution.emplace_back(name); }
  } analytics;
  BattleServices::Current().analytics = &analytics;
  struct Case {
    int rank, number, adsWatched;
    bool reported;
  };
  // The event needs stage 30 of dungeon 2 and at least 35 watched videos: 35 reports and 34 does
  // not. The other two cases have plenty of videos but the wrong stage or the wrong dungeon.
  const Case cases[] = {{2, 30, 35, true}, {2, 30, 34, false}, {2, 29, 50, false}, {3, 30, 50, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rank) + "-" + std::to_string(c.number) + " after " + std::to_string(c.adsWatched));
    TestStage fought(c.rank, c.number);
    battle->ThisStage = &fought;
    SetKey("FuncAdsReward", c.adsWatched);
    analytics.attribution.clear();
    ShowWinResults();
    EXPECT_EQ(analytics.attribution, c.reported ? std::vector<std::string>{"Clear_UndergroundMine"}
                                                : std::vector<std::string>{});
    // Opening the win popup also hides the battle's world canvas, under the popup's own name.
    EXPECT_EQ(overlay.toggles.back(), (std::pair<bool, std::string>{false, "PopupWin"}));
    battle->ThisStage = &stage;
    NextBattle();
  }
  // The service is a local of this test, so the pointer to it must not outlast the test.
  BattleServices::Current().analytics = nullptr;
}

// --- item roll and pity --------------------------------------------------------------

TEST_F(ResultsFixture, PityGrowsFiveToEightPerMissAndADropClearsIt) {
  TestStage fought(1, 5);
  fought.dailyChance = 1;
  fought.ResetTemporaryVariables();
  // A fixed seed makes the run of misses and drops the same each time.
  Random::Seed(7);
  int misses = 0, drops = 0;
  // Sixty rolls are sure to hold a drop. The pity grows by at least 5 per miss, so after 20 misses
  // in a row it is at least 100 and the next roll cannot miss.
  for (int win = 0; win < 60; ++win) {
    int before = Key("PseudoItemDropDaily");
    ResultRules::ItemChance chance = ResultRules::ItemChanceOf(fought, true);
    EXPECT_STREQ(chance.key, "PseudoItemDropDaily");
    std::unique_ptr<_Item> item = ResultRules::RollItemDrop(fought, chance, *game);
    int after = Key("PseudoItemDropDaily");
    if (item) {
      ++drops;
      EXPECT_EQ(after, 0);
    } else {
      ++misses;
      EXPECT_GE(after - before, 5);
      EXPECT_LE(after - before, 8);
      EXPECT_LT(before + 1, 100);  // with the pity added the chance was below certain
    }
  }
  EXPECT_GT(misses, 0);
  EXPECT_GT(drops, 0);
  // The daily rolls use a key of their own; the pity of first wins has to stay as it was.
  EXPECT_EQ(Key("PseudoItemDrop"), 0);
}

TEST_F(ResultsFixture, PityIsAddedToTheChance) {
  TestStage fought(1, 5);
  fought.dailyChance = 1;
  fought.ResetTemporaryVariables();
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    Random::Seed(seed);
    // Set again for each seed, because the drop of the pass before has cleared it.
    SetKey("PseudoItemDropDaily", 99);  // 1 + 99: above every roll
    EXPECT_NE(ResultRules::RollItemDrop(fought, ResultRules::ItemChanceOf(fought, true), *game), nullptr) << seed;
  }
}

TEST_F(ResultsFixture, StageWithoutItemChanceNeverDropsWhateverThePity) {
  TestStage fought(1, 2);
  fought.firstChance = fought.dailyChance = 0;
  fought.ResetTemporaryVariables();
  // Seeds whose roll is the lowest there is, 0.
  std::vector<uint64_t> seeds;
  // Looks for up to five seeds whose first roll is 0, the one most likely to slip through a
  // comparison with a chance of 0. Ordinary seeds would hardly ever test that edge.
  for (uint64_t seed = 1; seed <= 5000 && seeds.size() < 5; ++seed) {
    Random::Seed(seed);
    if (Misc::Random() == 0) seeds.push_back(seed);
  }
  ASSERT_FALSE(seeds.empty());
  for (bool wonBefore : {false, true}) {
    ResultRules::ItemChance chance = ResultRules::ItemChanceOf(fought, wonBefore);
    for (uint64_t seed : seeds) {
      // The search has moved the generator on, so it is seeded again to make the next roll the 0
      // that was found.
      Random::Seed(seed);
      SetKey(chance.key, 1000);
      EXPECT_EQ(ResultRules::RollItemDrop(fought, chance, *game), nullptr) << seed;
    }
  }
  // Through the popup: no item panel, nothing in the inventory.
  stage.firstChance = 0;
  SetKey("PseudoItemDrop", 1000);
  ShowWinResults();
  EXPECT_FALSE(Win().HolderItem->ActiveSelf());
  EXPECT_EQ(Inventory(), 0u);
  // The miss still adds its 50 to the pity, 1000 to 1050, although no pity can bring a drop on
  // this stage.
  EXPECT_EQ(Key("PseudoItemDrop"), 1050);
}

// --- bonus panel ----------------------------------------------------------------------

TEST_F(ResultsFixture, BonusPanelForFirstWinsAndFirstThreeStars) {
  struct Case {
    const char* what;
    bool wonBefore;
    int starBefore, hp, noRewardAds;
    bool panel, threeStars, firstWin;
  };
  // The panel needs a first win or the first three stars on this stage, and NoRewardAds must be 0.
  // Going from one star to two, as 600 of 1000 does, is better than before but earns no panel. In
  // the last case both reasons hold and the switch still keeps it closed.
  const Case cases[] = {
      {"first win, damaged", false, 0, 500, 0, true, false, true},
      {"first win, untouched", false, 0, 1000, 0, true, true, true},
      {"repeat, first three stars", true, 2, 1000, 0, true, true, false},
      {"repeat, three stars again", true, 3, 1000, 0, false, false, false},
      {"repeat, two stars", true, 1, 600, 0, false, false, false},
      {"first win on a stage without bonus", false, 0, 1000, 1, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestStage fought(1, 5);
    if (c.wonBefore) fought.SetHasWin();
    fought.ThisStar = c.starBefore;
    fought.NoRewardAds = c.noRewardAds;
    battle->ThisStage = &fought;
    base->ThisHP = c.hp;
    ShowWinResults();
    EXPECT_EQ(Win().HolderWatchAds->ActiveSelf(), c.panel);
    // The two rows are compared only when the panel is open, since inside a closed panel their
    // state is never seen.
    if (c.panel) {
      EXPECT_EQ(Win().FirstThreeStars->ActiveSelf(), c.threeStars);
      EXPECT_EQ(Win().FirstWin->ActiveSelf(), c.firstWin);
    }
    battle->ThisStage = &stage;
    NextBattle();
  }
}

TEST_F(ResultsFixture, BonusVideoPaysOnceAndTheCoinsCountUpAsTheyArrive) {
  ShowWinResults();  // first win with a full castle: both bonus rows
  ASSERT_TRUE(Win().HolderWatchAds->ActiveSelf());
  EXPECT_TRUE(Win().ButtonWatchAds->Get<GenericButtonBehaviour>()->interactable);
  Win().ButtonClick("ButtonWatchAds");
  EXPECT_EQ(ads.rewarded, std::vector<std::string>{"BattleWatchAds"});

  int coins = game->GetCoin();
  Win().DoneWatchAds();
  EXPECT_EQ(Win().bonusgold, 75);
  // The profile gets the whole amount before any coin has flown, so leaving during the animation
  // costs the player nothing. The text still reads 40 and catches up as the coins land.
  EXPECT_EQ(game->GetCoin() - coins, 75);  // paid at once
  EXPECT_FALSE(Win().HolderWatchAds->ActiveSelf());
  EXPECT_EQ(Win().TextCoin->text, "40");
  EXPECT_EQ(Win().maxflying, 6);
  // 75 shared among 6 coins is 12.5, cut to 12. Six steps of 12 make only 72, so the check for 115
  // further down, 40 + 75, also proves that the missing 3 are made up at the end.
  EXPECT_EQ(Win().incrementflying, 12);
  // The coins are on the interface canvas, gold, flying to the coin text.
  Node* canvas = engine.tree.SceneRoot()->FindChild("CanvasUI");
  auto inFlight = [canvas] {
    std::vector<FlyingCurrency*> coins;
    for (int i = 0; i < canvas->ChildCount(); ++i) {
      // Coins that have landed may still be children of the canvas until the frame ends, so nodes
      // already marked as destroyed are left out.
      if (auto* coin = canvas->Child(i)->Get<FlyingCurrency>(); coin && !canvas->Child(i)->IsDestroyed()) {
        coins.push_back(coin);
      }
    }
    return coins;
  };
  ASSERT_EQ(inFlight().size(), 6u);
  for (FlyingCurrency* coin : inFlight()) {
    EXPECT_EQ(coin->thisImage->sprite, "UI/IconGold");
    EXPECT_NEAR(coin->TargetPost.x, Win().TextCoin->GetNode()->Position().x, 1e-3);
  }
  runner.RunFor(2.0f);  // every coin is in by 1.9 s
  EXPECT_TRUE(inFlight().empty());
  EXPECT_EQ(Win().cntflying, 6);
  EXPECT_EQ(Win().TextCoin->text, "115");
  EXPECT_EQ(sound.Count("SfxBuyCoin"), 6);

  Win().DoneWatchAds();  // the video reported twice
  EXPECT_EQ(game->GetCoin() - coins, 75);
}

TEST_F(ResultsFixture, BonusButtonWaitsForAVideo) {
  // Set before the results appear, as the popup asks for a video then. Without one the panel is
  // still shown, but its button cannot be clicked.
  ads.available = false;
  ShowWinResults();
  EXPECT_TRUE(Win().HolderWatchAds->ActiveSelf());
  EXPECT_FALSE(Win().ButtonWatchAds->Get<GenericButtonBehaviour>()->interactable);
}

// --- the extra offer --------------------------------------------------------------------

TEST_F(ResultsFixture, ExtraOfferByCounterAndStars) {
  struct Case {
    const char* what;
    bool available, wonBefore;
    int counter, stars;
    const char* kind;  // "", "coin", "Emerald", "coin or item"
    int counterAfter;
  };
  // The counter moves only when a video is ready and the stage was won before. The decision uses
  // the value before the step: 0 and odd values give nothing, while 4 gives an offer and leaves 5.
  // Sixteen gives emeralds with 120 stars but coins with none, and at twelve 60 stars let an item
  // come up as well.
  const Case cases[] = {
      {"no video", false, true, 4, 0, "", 4},
      {"first win", true, false, 4, 0, "", 4},
      {"first time counted", true, true, 0, 0, "", 1},
      {"odd count", true, true, 3, 0, "", 4},
      {"even count, few stars", true, true, 4, 0, "coin", 5},
      {"sixth, few stars", true, true, 6, 0, "coin", 7},
      {"sixteenth, many stars", true, true, 16, 120, "Emerald", 17},
      {"sixteenth, few stars", true, true, 16, 0, "coin", 17},
      {"twelfth, stars enough for items", true, true, 12, 60, "coin or item", 13},
  };
  StageManager& stages = *StageManager::sharedStageManager;
  // The profile already has its first stage, so this makes 40 in all. At three stars each that is
  // enough for the 120 of the largest case.
  for (int n = 2; n <= 40; ++n) stages.CreateCanPlay(n);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < 40; ++i) stages.arrstage[i]->ThisStar = 0;
    // Stars are handed out in threes: 60 stars fill the first 20 stages. The stages were set to 0
    // just before, so nothing is left from the case above.
    for (int i = 0; i < c.stars / 3; ++i) stages.arrstage[i]->ThisStar = 3;
    ASSERT_EQ(game->GetPlayerStar(), c.stars);
    ads.available = c.available;
    SetKey("CounterWinAds", c.counter);
    ResultRules::WinAdsOffer offer = ResultRules::DecideWinAds(c.available, c.wonBefore, *game);
    EXPECT_EQ(Key("CounterWinAds"), c.counterAfter);
    std::string kind = c.kind;
    if (kind.empty()) {
      EXPECT_EQ(offer.placement, "");
    } else if (kind == "Emerald") {
      EXPECT_EQ(offer.placement, "WinAds_Emerald");
    } else {
      // The coin amount is part of the placement name, so the name and the offer's own number have
      // to agree.
      bool coin = offer.coins > 0 && offer.placement == "WinAds_" + std::to_string(offer.coins) + "coin";
      bool item = offer.placement == "WinAds_Item" && offer.item != nullptr;
      EXPECT_TRUE(coin || (kind == "coin or item" && item)) << offer.placement;
    }
  }
}

TEST_F(ResultsFixture, CoinOfferFollowsTheRoll) {
  // Each coin amount is reached by some roll, and every offer is one of the four.
  std::vector<std::string> seen;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    Random::Seed(seed);
    // Deciding moves the counter on to 3, and an odd count gives no offer, so it is put back to 2
    // for each seed. The profile has no stars, which leaves coins as the only kind of offer.
    SetKey("CounterWinAds", 2);
    ResultRules::WinAdsOffer offer = ResultRules::DecideWinAds(true, true, *game);
    ASSERT_GT(ResultRules::CoinsOfPlacement(offer.placement), 0) << offer.placement;
    if (std::find(seen.begin(), seen.end(), offer.placement) == seen.end()) seen.push_back(offer.placement);
  }
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(ResultsFixture, CollectingTheExtraOfferPaysOnce) {
  stage.SetHasWin();
  // An even count together with a stage won before is what makes the offer appear.
  SetKey("CounterWinAds", 2);
  ShowWinResults();
  ASSERT_FALSE(Win().WinAdsVariable.empty());
  std::string placement = Win().WinAdsVariable;
  int reward = ResultRules::CoinsOfPlacement(placement);
  EXPECT_TRUE(Win().HolderWinAds->ActiveSelf());
  EXPECT_FALSE(Win().TextCollected->ActiveSelf());
  runner.RunFor(1.6f);
  // The panel slides in, and by now, after another 1.6 s, it has to be at its resting place.
  EXPECT_EQ(Win().HolderWinAds->LocalPosition(), (Vec3{-480, 0, 0}));
  Win().ButtonClick("ButtonWinAds");
  EXPECT_EQ(ads.rewarded, std::vector<std::string>{placement});

  int coins = game->GetCoin();
  Win().DoneWatchWinAds();
  // The second report must find the offer already collected and pay nothing.
  Win().DoneWatchWinAds();
  EXPECT_EQ(game->GetCoin() - coins, reward);
  // For this offer bonusgold holds 1 and not the amount paid, so it must not be read as the number
  // of coins won here.
  EXPECT_EQ(Win().bonusgold, 1);
  EXPECT_FALSE(Win().ButtonWinAds->ActiveSelf());
  EXPECT_TRUE(Win().TextCollected->ActiveSelf());
}

// --- leaving ------------------------------------------------------------------------------

TEST_F(ResultsFixture, ContinueAfterABonusNeverShowsAnInterstitial) {
  struct Case {
    const char* what;
    // What the player does between the results and the continue button. It runs on the popup of
    // the current pass, after the results are written.
    std::function<void(PopupWin&)> bonus;
    int interstitials;
  };
  const Case cases[] = {
      {"no bonus", [](PopupWin&) {}, 1},
      {"bonus video", [](PopupWin& win) { win.DoneWatchAds(); }, 0},
      {"extra offer",
       [](PopupWin& win) {
         ASSERT_FALSE(win.WinAdsVariable.empty());
         win.DoneWatchWinAds();
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestStage fought(1, 5);
    // The other two cases are first wins, which never get the extra offer. This one needs an
    // earlier win and an even counter.
    if (std::string(c.what) == "extra offer") {
      fought.SetHasWin();
      SetKey("CounterWinAds", 2);
    }
    battle->ThisStage = &fought;
    SetKey("DoneBattleCount", 2);  // this return would be the third
    ads.interstitials = 0;
    scenes.loads.clear();
    ShowWinResults();
    c.bonus(Win());
    Win().ButtonClick("ButtonContinue");
    Win().ButtonClick("ButtonContinue");  // a second tap while the scene changes does nothing
    EXPECT_EQ(ads.interstitials, c.interstitials);
    EXPECT_EQ(scenes.loads, std::vector<std::string>{"Scenes/SceneMain"});
    battle->ThisStage = &stage;
    NextBattle();
  }
}

TEST_F(ResultsFixture, WinPopupIsListedWhileOpenAndIgnoresTheBackKey) {
  ShowWinResults();
  ASSERT_EQ(game->OpenedPopup.size(), 1u);
  EXPECT_EQ(game->OpenedPopup[0], &Win());
  runner.PressBack();
  EXPECT_TRUE(Win().GetNode()->ActiveSelf());
  NextBattle();  // the scene goes with the popup still open
  EXPECT_TRUE(game->OpenedPopup.empty());
}

// --- lose popup -------------------------------------------------------------------------------

TEST_F(ResultsFixture, TipsCycleAcrossLossesAndSurviveARestartOfTheGame) {
  std::vector<int> tips;
  auto lose = [&] {
    ShowLoseResults();
    // The number is read after the popup is shown, because the loss itself moves the tip on: a new
    // profile goes from 0 to 1 with its first loss.
    tips.push_back(Key("TipsLose"));
    EXPECT_EQ(Lose().TextTips->text, LanguageManager::GetString("LoseTips" + std::to_string(tips.back())));
    NextBattle();
  };
  for (int i = 0; i < 4; ++i) lose();
  game.reset();  // quitting writes the pending save
  StartGame();
  for (int i = 0; i < 5; ++i) lose();
  // There are seven tips, and after the seventh the count starts again at 1. The fifth loss is the
  // first one after the restart, and it shows tip 5, so the count came back from the saved
  // profile.
  EXPECT_EQ(tips, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1, 2}));
}

TEST_F(ResultsFixture, TryAgainNeedsTheEnergyAndQuitLeavesWithoutAResult) {
  // Brings the energy to exactly 1, one less than the 2 that this stage costs.
  game->AddPlayerEnergy(1 - game->GetPlayerEnergy());
  ShowLoseResults();
  EXPECT_EQ(overlay.toggles.back(), (std::pair<bool, std::string>{false, "PopupLose"}));
  EXPECT_FALSE(Lose().ButtonTryAgain->Get<GenericButtonBehaviour>()->interactable);
  // The click is sent to the popup directly, past the disabled button, so the popup has to check
  // the energy itself as well.
  Lose().ButtonClick("ButtonTryAgain");
  EXPECT_EQ(game->GetPlayerEnergy(), 1);
  EXPECT_TRUE(scenes.loads.empty());

  Lose().ButtonClick("ButtonQuit");
  EXPECT_EQ(scenes.loads, std::vector<std::string>{"Scenes/SceneMain"});
  EXPECT_FALSE(stage.HasWinBefore());
  EXPECT_EQ(sound.Count("QuitGame"), 1);

  NextBattle();
  scenes.loads.clear();
  // 1 + 19 makes 20, and trying again takes 2, which leaves the 18 checked below.
  game->AddPlayerEnergy(19);
  ShowLoseResults();
  EXPECT_TRUE(Lose().ButtonTryAgain->Get<GenericButtonBehaviour>()->interactable);
  Lose().ButtonClick("ButtonTryAgain");
  EXPECT_EQ(game->GetPlayerEnergy(), 18);
  EXPECT_EQ(scenes.loads, std::vector<std::string>{"Scenes/SceneBattle"});
}

// --- pause popup -------------------------------------------------------------------------------

TEST_F(ResultsFixture, PauseFreezesGameTimeUntilResumeOrTheBackKey) {
  int fired = 0;
  // A battle timer that shows whether game time moves. It must stay silent through 3 s of frames
  // while paused, then fire within 0.6 s after the resume, as its 0.5 s are counted in game time.
  battle->Invoke("Tick", 0.5f, [&] { ++fired; });
  BattleServices::Popups().ShowPause();
  EXPECT_TRUE(Pause().IsActive);
  EXPECT_EQ(engine.time.TimeScale(), 0);
  EXPECT_EQ(overlay.toggles.back(), (std::pair<bool, std::string>{false, "pause"}));
  EXPECT_EQ(Pause().TextStageName->text, stage.GetName());
  runner.RunFor(3.0f);
  EXPECT_EQ(fired, 0);

  runner.PressBack();  // the back key resumes
  EXPECT_FALSE(Pause().IsActive);
  EXPECT_EQ(engine.time.TimeScale(), 1);
  EXPECT_EQ(overlay.toggles.back(), (std::pair<bool, std::string>{true, "pause"}));
  runner.RunFor(0.6f);
  EXPECT_EQ(fired, 1);

  BattleServices::Popups().ShowPause();
  Pause().ButtonClick("ButtonResume");
  EXPECT_EQ(engine.time.TimeScale(), 1);
  EXPECT_FALSE(Pause().GetNode()->ActiveSelf());
}

TEST_F(ResultsFixture, QuitCommitsTheSeenMonstersAndLeavesWithoutAResult) {
  battle->MonsterEnemyNames = {"Fire Dragon", "Queen Bee"};
  // Two summons counted during the battle. Quitting has to write them to the profile under a key
  // made from the name without its space.
  battle->AddMonsterCount("Fire Dragon", 2);
  battle->IsPlaying = true;
  int energy = game->GetPlayerEnergy();
  BattleServices::Popups().ShowPause();
  Pause().ButtonClick("ButtonQuit");
  EXPECT_EQ(Key("SummonFireDragon"), 2);
  // Entries in the library data end with a comma and have no spaces, so "Queen Bee" is looked for
  // as "QueenBee,". It has no summon count here; being seen is enough.
  EXPECT_NE(game->GetMonsterLibraryData().find("QueenBee,"), std::string::npos);
  // The time scale must be back at 1 before the scene changes, or the next scene would start
  // frozen.
  EXPECT_EQ(engine.time.TimeScale(), 1);
  EXPECT_EQ(scenes.loads, std::vector<std::string>{"Scenes/SceneMain"});
  EXPECT_FALSE(battle->IsPlaying);  // nothing ends the battle on the way out
  EXPECT_EQ(game->GetPlayerEnergy(), energy);
  EXPECT_FALSE(stage.HasWinBefore());
}

TEST_F(ResultsFixture, NoPauseOnceTheResultIsUnderway) {
  BattleServices::Popups().ShowWin();
  // A pause at this point would set the time scale to 0 and stop the wait for the results, so the
  // request has to be ignored.
  BattleServices::Popups().ShowPause();
  EXPECT_FALSE(Pause().IsActive);
  EXPECT_EQ(engine.time.TimeScale(), 1);
}

// --- the popups service ---------------------------------------------------------------------

TEST_F(ResultsFixture, ServicesChainOnceAndSceneLoadsReachTheGameManager) {
  // Without a service of the game's behind them, a load goes to the game
  // manager's scene change; every battle installs both services again.
  UninstallResultPopups();
  BattleServices::Current().popups = nullptr;
  // Installing again must not make a service its own predecessor, or a scene load would be passed
  // round without end. After three rounds the chain is still overlay, results, nothing.
  for (int battleCount = 0; battleCount < 3; ++battleCount) {
    InstallResultPopups();
    InstallOverlayPopups();
  }
  EXPECT_EQ(BattleServices::Current().popups, &TheOverlayPopups());
  EXPECT_EQ(TheOverlayPopups().previous, &ResultPopups());
  EXPECT_EQ(ResultPopups().previous, nullptr);
  BattleServices::Popups().LoadScene("Scenes/SceneMain");
  EXPECT_EQ(game->storedSceneName, "Scenes/SceneMain");
  // The overlay service stands in front and has to hand the request on to the result popups behind
  // it.
  BattleServices::Popups().ShowLose();
  EXPECT_TRUE(Lose().HasBegun());
  // Taken down in the reverse order of installing: the overlay popups go here, the result popups
  // behind them in TearDown.
  UninstallOverlayPopups();
}

// --- in a whole battle ------------------------------------------------------------------------

class ResultsInBattle : public battle_test::BattleFixture {
 protected:
  // Set in the constructor so that it is in place before the fixture builds a battle.
  ResultsInBattle() { withResultPopups = true; }
};

TEST_F(ResultsInBattle, PauseButtonFreezesTheBattleAndQuitCommitsTheSeenMonsters) {
  StartBattle("1-5");
  StartPlaying();
  // Waits until at least one enemy has appeared, up to 30 s. Otherwise the list of seen monsters
  // would be empty and the library check at the end would prove nothing.
  ASSERT_TRUE(RunUntil([&] { return !Battle().MonsterEnemyNames.empty(); }, 30));
  const int mana = Battle().CurrentMana;
  const int clock = Battle().BattleTimer;
  ASSERT_TRUE(Runner().Tap("ButtonPause"));
  ASSERT_TRUE(PopupPause::SharedPopupPause->IsActive);
  EXPECT_EQ(harness->GetEngine().time.TimeScale(), 0);
  RunSeconds(5);
  EXPECT_EQ(Battle().CurrentMana, mana);
  EXPECT_EQ(Battle().BattleTimer, clock);

  Runner().PressBack();
  EXPECT_FALSE(PopupPause::SharedPopupPause->IsActive);
  // Just over one second, so the battle clock goes down by exactly one, from where it stood before
  // the pause.
  RunSeconds(1.1f);
  EXPECT_GT(Battle().CurrentMana, mana);
  EXPECT_EQ(Battle().BattleTimer, clock - 1);

  ASSERT_TRUE(Runner().Tap("ButtonPause"));
  // Copied before quitting, and while paused, so no further monster can join between the copy and
  // the moment the library is written.
  const std::vector<std::string> seen = Battle().MonsterEnemyNames;
  ASSERT_TRUE(Runner().Tap("ButtonQuit"));
  EXPECT_EQ(harness->GetEngine().time.TimeScale(), 1);
  EXPECT_EQ(services.popups.Count("load Scenes/SceneMain"), 1);
  const std::string library = harness->Manager()->GetMonsterLibraryData();
  for (const std::string& name : seen) {
    EXPECT_NE(library.find(Misc::RemoveWhitespace(name) + ","), std::string::npos) << name;
  }
  EXPECT_FALSE(harness->Stage()->HasWinBefore());
}

TEST_F(ResultsInBattle, WonBattleWritesTheStarsOfItsCastleAndOpensTheNextStage) {
  BattleOptions options;
  options.stage = "1-5";
  options.seed = 3;
  options.policy = BattlePolicy::Greedy;
  // The seed, the deck and the policy are fixed together so that the battle ends in a win; the
  // check on the result below stops the test with the harness's error if it does not.
  options.deck = {{"Fire Dragon", 10, {}}, {"Bee", 10, {}}, {"EarthGolem", 10, {}}};
  harness = std::make_unique<BattleHarness>(options);
  BattleResult result = harness->Run();
  ASSERT_EQ(result.result, "win") << result.error;
  _Stage* stage = harness->Stage();
  // Both values are read after the win but before the results are written, as those change the
  // coins and turn the stage into one already won.
  const int firstWinCoins = stage->FirstTimeRewardCoin;
  const int coins = harness->Manager()->GetCoin();
  harness->Step(60);  // the results come 1.5 s after the headline

  PopupWin& win = *PopupWin::SharedPopupWin;
  EXPECT_EQ(win.stars, result.stars);
  EXPECT_EQ(stage->ThisStar, result.stars);
  EXPECT_TRUE(stage->HasWinBefore());
  EXPECT_EQ(win.goldwin, firstWinCoins);
  EXPECT_EQ(harness->Manager()->GetCoin() - coins, firstWinCoins);
  // The text is rebuilt from the castle health that the harness reported, so the popup must have
  // used the health at the end of the real battle.
  EXPECT_EQ(win.TextBaseHP->text,
            LanguageManager::GetString("BASE HP:") + " " +
                std::to_string(ResultRules::BaseHealthPercent(result.castleHP, result.castleMaxHP)) + "%");
  bool nextOpen = false;
  for (const auto& unlocked : StageManager::sharedStageManager->arrstage) {
    nextOpen = nextOpen || unlocked->GetClassName() == "Stage1_06";
  }
  EXPECT_TRUE(nextOpen);
  EXPECT_TRUE(harness->Manager()->OpenedPopup.size() == 1 && harness->Manager()->OpenedPopup[0] == &win);

  ASSERT_TRUE(Runner().Tap("ButtonContinue"));
  EXPECT_EQ(services.popups.Count("load Scenes/SceneMain"), 1);
}

}  // namespace
