// Campaign progress: unlocking within and across dungeons, counts and star
// totals, and the saved stage list read back into the right classes.
#include "campaign/RecordingStageHost.h"
#include "campaign/Stage.h"
#include "campaign/StageManager.h"
#include "platform/Log.h"
#include "profile/BossManager.h"
#include "profile/PlayerDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a new profile, a save counter at zero and a manager built on first use, so a test
// can put saved data into the profile before anything reads it. The manager is declared last and
// so destroyed first, while the counter its callback raises still exists.
class StageProgress : public ::testing::Test {
 protected:
  // The callback only counts save requests, which lets the tests tell a change in memory from a
  // request to save it.
  StageManager& Manager() {
    if (!manager) manager = std::make_unique<StageManager>(profile, [this] { ++saves; });
    return *manager;
  }
  // Names come in list order, which is the order of unlocking and not of stage numbers. Calling
  // this builds the manager if no test step has done so yet.
  std::vector<std::string> ClassNames() {
    std::vector<std::string> names;
    for (const auto& stage : Manager().arrstage) names.push_back(stage->GetClassName());
    return names;
  }
  // Writes the rank straight into the profile and so bypasses SetDungeonRank, which would also
  // save the list and raise the counter.
  void SelectDungeon(int rank) { profile.SetSaveObject("DungeonRank", rank, enumCategory::PlayerProgress); }

  PlayerDatabase profile;
  int saves = 0;
  std::unique_ptr<StageManager> manager;
};

TEST_F(StageProgress, NewProfileStartsWithTheFirstStagePlayable) {
  Manager().Start();
  // An assertion and not an expectation, because the next line indexes the first element.
  ASSERT_EQ(ClassNames(), std::vector<std::string>{"Stage1_01"});
  EXPECT_EQ(Manager().arrstage[0]->ThisSaveState, 1);
  EXPECT_EQ(saves, 0);  // not saved until the next save
  EXPECT_EQ(StageManager::sharedStageManager, &Manager());
}

TEST_F(StageProgress, UnlockingTheSameStageTwiceAddsItOnce) {
  Manager().Start();
  Manager().CreateCanPlay(5);
  Manager().CreateCanPlay(5);
  Manager().CreateCanPlay(2);
  // Stage 1 is in the list from Start, so this call must find it there. The expected order below
  // is 1, 5, 2: new stages go to the end and the list is never sorted.
  Manager().CreateCanPlay(1);  // re-winning never adds an old stage again
  EXPECT_EQ(ClassNames(), (std::vector<std::string>{"Stage1_01", "Stage1_05", "Stage1_02"}));
}

TEST_F(StageProgress, PastTheLastStageTheNextDungeonOpens) {
  Manager().Start();
  // Dungeon 1 has no stage 41, so the request turns into stage 1 of dungeon 2. The second call
  // takes the same route and must notice that Stage2_01 is already listed.
  Manager().CreateCanPlay(41);
  Manager().CreateCanPlay(41);
  EXPECT_EQ(ClassNames(), (std::vector<std::string>{"Stage1_01", "Stage2_01"}));
  EXPECT_EQ(Manager().arrstage[1]->ThisSaveState, 1);
  SelectDungeon(2);
  // The dungeons differ in length: 31 is already past the end of dungeon 2, while dungeon 1 still
  // has a stage 40.
  Manager().CreateCanPlay(31);
  EXPECT_EQ(ClassNames().back(), "Stage3_01");
}

TEST_F(StageProgress, AfterTheLastDungeonNothingOpensAndAnErrorIsLogged) {
  Manager().Start();
  SelectDungeon(3);
  // The capture has to be in place before the call whose message is checked.
  Log::Capture log;
  Manager().CreateCanPlay(31);
  EXPECT_EQ(ClassNames(), std::vector<std::string>{"Stage1_01"});
  // The message names both attempts: number 31 in dungeon 3, then number 1 in the dungeon after
  // it. Neither exists, so the list stays as it was.
  EXPECT_TRUE(log.Contains("No Object = Stage3_31 Stage4_01"));
  EXPECT_GE(log.ProblemCount(), 1);
}

TEST_F(StageProgress, UnlockingUsesTheSelectedDungeon) {
  Manager().Start();
  SelectDungeon(2);
  Manager().CreateCanPlay(7);
  EXPECT_EQ(ClassNames().back(), "Stage2_07");
  // The list now holds Stage1_01 and Stage2_07, so a size of 1 shows that the call without an
  // argument is limited to a single dungeon.
  EXPECT_EQ(Manager().GetAllStage().size(), 1u);
  EXPECT_EQ(Manager().GetAllStage(1).size(), 1u);
  EXPECT_TRUE(Manager().GetAllStage(3).empty());
}

TEST_F(StageProgress, ClearedCountsOnlyWonStagesAndStarsAddUpPerDungeon) {
  Manager().Start();
  // After these calls indexes 0 to 3 are stages 1 to 4 of dungeon 1, and index 4 is the first
  // stage of dungeon 2. The steps below rely on those positions.
  for (int n = 2; n <= 4; ++n) Manager().CreateCanPlay(n);
  SelectDungeon(2);
  Manager().CreateCanPlay(1);
  auto& stages = Manager().arrstage;
  stages[0]->SetHasWin();
  stages[0]->SetStar(3);
  stages[1]->SetHasWin();
  stages[1]->SetStar(1);
  stages[4]->SetHasWin();
  stages[4]->SetStar(2);
  stages[2]->SetStar(2);  // playable, never won: stars but no clear
  // Wins are at indexes 0, 1 and 4, which makes 3. Stars are 3 + 1 + 2 in dungeon 1 and 2 in
  // dungeon 2, so 8 in all: without an argument the total spans the dungeons, although dungeon 2
  // is selected.
  EXPECT_EQ(Manager().GetNumberStageCleared(), 3);
  EXPECT_EQ(Manager().GetStarTotal(), 8);
  EXPECT_EQ(Manager().GetStarTotal(1), 6);
  EXPECT_EQ(Manager().GetStarTotal(2), 2);
  EXPECT_EQ(Manager().GetStarTotal(3), 0);
}

TEST_F(StageProgress, DungeonRankDefaultsToTheForest) {
  // Start has not run here, so the rank does not depend on a loaded list. A profile without the
  // key gives 1.
  EXPECT_EQ(Manager().GetDungeonRank(), 1);
  EXPECT_EQ(Manager().GetDungeonSelected(), "Silent Forest");
  SelectDungeon(9);  // no such dungeon
  // An out-of-range rank falls back to 1 and is not pulled to the nearest valid one, which would
  // be 3.
  EXPECT_EQ(Manager().GetDungeonRank(), 1);
}

TEST_F(StageProgress, SelectingADungeonSavesTheList) {
  Manager().Start();
  Manager().SetDungeonRank(3);
  EXPECT_EQ(profile.GetIntSaveObject("DungeonRank"), 3);
  EXPECT_EQ(Manager().GetDungeonSelected(), "Active Volcano");
  // Choosing a dungeon stores the rank and the serialized list together, and asks for one save,
  // not one for each value.
  EXPECT_EQ(profile.GetStringSaveObject("StageManagerData"), Manager().SerializeStageList());
  EXPECT_EQ(profile.GetSaveObject("StageManagerData")->category, enumCategory::PlayerProgress);
  EXPECT_EQ(saves, 1);
}

TEST_F(StageProgress, SavedFormListsTheSavedMembersAndTheClassLast) {
  Manager().Start();
  Manager().CreateCanPlay(5);
  Manager().arrstage[0]->SetHasWin();
  Manager().arrstage[0]->SetStar(2);
  Manager().SaveStageManager();
  // The whole text is compared, so renaming, reordering or dropping a saved member fails here.
  // Reward amounts are written for each stage even when they are still the class's own, as for
  // stage 5.
  EXPECT_EQ(profile.GetStringSaveObject("StageManagerData"),
            "[{\"ThisDungeonName\":\"Stage\",\"ThisDungeonRank\":1,\"ThisStageNumber\":1,\"ThisSaveState\":2,"
            "\"ThisStar\":2,\"FirstTimeRewardCoin\":10,\"FirstTimeRewardEXP\":24,\"DailyRewardCoin\":3,"
            "\"DailyRewardEXP\":1,\"EnergyReq\":2,\"$type\":\"Stage1_01\"},"
            "{\"ThisDungeonName\":\"Stage\",\"ThisDungeonRank\":1,\"ThisStageNumber\":5,\"ThisSaveState\":1,"
            "\"ThisStar\":0,\"FirstTimeRewardCoin\":12,\"FirstTimeRewardEXP\":32,\"DailyRewardCoin\":4,"
            "\"DailyRewardEXP\":2,\"EnergyReq\":2,\"$type\":\"Stage1_05\"}]");
  EXPECT_EQ(saves, 1);
}

TEST_F(StageProgress, SavedListReadsBackIntoItsClassesWithSavedAmountsWinning) {
  // The first element leaves out name, rank and number, the second leaves out the amounts, so both
  // kinds of gap must be filled from the class that $type names.
  profile.SetSaveObject("StageManagerData",
                        "[{\"ThisSaveState\":2,\"ThisStar\":3,\"FirstTimeRewardCoin\":999,\"EnergyReq\":4,"
                        "\"$type\":\"Stage3_22\"},"
                        "{\"ThisDungeonName\":\"Stage\",\"ThisDungeonRank\":1,\"ThisStageNumber\":9,"
                        "\"ThisSaveState\":1,\"$type\":\"Stage1_09\"}]",
                        enumCategory::PlayerProgress);
  Manager().Start();
  ASSERT_EQ(ClassNames(), (std::vector<std::string>{"Stage3_22", "Stage1_09"}));
  const _Stage& volcano = *Manager().arrstage[0];
  EXPECT_EQ(volcano.ThisDungeonRank, 3);  // absent: the class's own value
  EXPECT_EQ(volcano.ThisStageNumber, 22);
  EXPECT_EQ(volcano.ThisSaveState, 2);
  EXPECT_EQ(volcano.GetStar(), 3);
  EXPECT_EQ(volcano.FirstTimeRewardCoin, 999);  // saved amounts replace the constructor's
  EXPECT_EQ(volcano.FirstTimeRewardEXP, 170);
  EXPECT_EQ(volcano.GetEnergyReq(), 4);

  // Each element is its own class again, script and all.
  RecordingStageHost host;
  Manager().arrstage[0]->Bind(&host);
  // Call 5 is the one call of this script that sends a Hydralet, so the result identifies the
  // class and not just its data.
  Manager().arrstage[0]->FuncBattle(5);
  EXPECT_EQ(DescribeSpawns(host.spawns), "Hydralet 12 [DeadlyPlant, Buckler, Buckler, Buckler]");
  // Direct FuncBattle calls add to the host's record, so it is emptied before the second stage
  // uses the same host.
  host.spawns.clear();
  Manager().arrstage[1]->Bind(&host);
  Manager().arrstage[1]->FuncBattle(1);
  EXPECT_EQ(DescribeSpawns(host.spawns), "DragonBoss 1");
}

TEST_F(StageProgress, ListRoundTripsThroughItsSavedForm) {
  Manager().Start();
  for (int n = 2; n <= 12; ++n) Manager().CreateCanPlay(n);
  Manager().arrstage[3]->SetHasWin();
  Manager().arrstage[3]->SetStar(3);
  std::string text = Manager().SerializeStageList();
  // A second manager that gets the text directly, without Start, so what it holds can only come
  // from that text.
  StageManager other(profile, [] {});
  other.LoadStageList(text);
  EXPECT_EQ(other.SerializeStageList(), text);
  EXPECT_EQ(other.GetStarTotal(), 3);
}

TEST_F(StageProgress, UnknownStageClassesAreKeptAndWrittenBackInPlace) {
  const std::string unknown = "{\"ThisStageNumber\":1,\"$type\":\"Stage4_01\"}";
  Log::Capture log;
  // Three elements: a class that does not exist, a known one, and one with no $type at all. Just
  // the known one becomes a stage.
  Manager().LoadStageList("[" + unknown +
                          ",{\"ThisSaveState\":1,\"$type\":\"Stage1_01\"},{\"ThisSaveState\":1,\"ThisStar\":2}]");
  EXPECT_EQ(ClassNames(), std::vector<std::string>{"Stage1_01"});
  // The list grows between loading and saving, which must not push out the elements that were kept
  // as text.
  Manager().CreateCanPlay(2);
  std::string text = Manager().SerializeStageList();
  // Searching backwards from position 0 can match only at the very start, so this is a "begins
  // with" check: the unknown element keeps its place ahead of Stage1_01.
  EXPECT_EQ(text.rfind("[" + unknown + ",", 0), 0u) << text;
  EXPECT_NE(text.find("{\"ThisSaveState\":1,\"ThisStar\":2}"), std::string::npos) << text;
  EXPECT_NE(text.find("\"$type\":\"Stage1_02\""), std::string::npos) << text;
  // The element without a class carries 2 stars, and they must not count while it is merely kept.
  EXPECT_EQ(Manager().GetStarTotal(), 0);
}

TEST_F(StageProgress, AbsurdSavedValuesAreClamped) {
  Manager().LoadStageList(
      "[{\"ThisSaveState\":7,\"ThisStar\":12,\"$type\":\"Stage1_03\"},"
      "{\"ThisSaveState\":\"won\",\"ThisStar\":-1,\"$type\":\"Stage1_04\"}]");
  ASSERT_EQ(Manager().arrstage.size(), 2u);
  // Numbers are pulled into range: state 7 becomes 2, stars 12 become 3 and -1 becomes 0. Text in
  // place of a number is refused instead, which leaves the state at 0, locked.
  EXPECT_EQ(Manager().arrstage[0]->ThisSaveState, 2);
  EXPECT_EQ(Manager().arrstage[0]->GetStar(), 3);
  EXPECT_EQ(Manager().arrstage[1]->ThisSaveState, 0);  // refused: the class's own value
  EXPECT_EQ(Manager().arrstage[1]->GetStar(), 0);
}

TEST_F(StageProgress, UnreadableSavedListStillLeavesAStageToPlay) {
  // The text breaks off inside its first element. Start must then behave as for a new profile, or
  // the player would have no stage to enter.
  profile.SetSaveObject("StageManagerData", "[{\"ThisStar\":", enumCategory::PlayerProgress);
  Log::Capture log;
  Manager().Start();
  EXPECT_EQ(ClassNames(), std::vector<std::string>{"Stage1_01"});
  EXPECT_GE(log.ProblemCount(), 1);
}

}  // namespace

// --- inside the game manager ---------------------------------------------------

namespace {

// These tests run the stage manager inside a real game manager. The binding has to be set before a
// game is started, and it is reset afterwards so that it does not reach other tests.
class StageProgressInGame : public ::testing::Test {
 protected:
  void SetUp() override { BindStageManager(); }
  void TearDown() override { ResetManagerBindings(); }

  // The caller owns the game, and destroying it is how a test quits. Games started in one test
  // share the fixture's folder, so a later one reads what an earlier one wrote.
  std::unique_ptr<BossManager> StartGame() {
    auto game = std::make_unique<BossManager>(dir.Path());
    EXPECT_TRUE(game->Start());
    game->Update(1.0f / 30, 1.0f / 30);  // managers start on the first frame
    return game;
  }

  TempDir dir;
};

TEST_F(StageProgressInGame, GameManagerCreatesItAndCountsItsStars) {
  auto game = StartGame();
  StageManager* stages = StageManager::sharedStageManager;
  ASSERT_NE(stages, nullptr);
  EXPECT_EQ(game->links.stageProgress, stages);
  ASSERT_EQ(stages->arrstage.size(), 1u);
  stages->arrstage[0]->SetHasWin();
  stages->arrstage[0]->SetStar(2);
  // The added stage has no stars yet, so the totals below stay at 2.
  stages->CreateCanPlay(2);
  EXPECT_EQ(game->GetPlayerStar(), 2);
  EXPECT_EQ(game->GetPlayerStar(1), 2);
  EXPECT_EQ(game->GetPlayerStar(2), 0);

  stages->SaveStageManager();
  // The profile has the new list at once, while writing to disk waits for the timer.
  EXPECT_TRUE(game->saver.timer.Pending());
  EXPECT_EQ(game->GetStringSaveObject("StageManagerData"), stages->SerializeStageList());
  // From here on the local pointer must not be used, so the check goes through the shared one.
  game.reset();
  EXPECT_EQ(StageManager::sharedStageManager, nullptr);
}

TEST_F(StageProgressInGame, TheNextRunReadsTheSavedList) {
  {
    auto game = StartGame();
    StageManager::sharedStageManager->arrstage[0]->SetHasWin();
    StageManager::sharedStageManager->arrstage[0]->SetStar(3);
    StageManager::sharedStageManager->CreateCanPlay(2);
    StageManager::sharedStageManager->SaveStageManager();
  }  // quitting writes the pending save
  auto game = StartGame();
  StageManager* stages = StageManager::sharedStageManager;
  ASSERT_NE(stages, nullptr);
  // A new profile would give one stage, so two show that the list came from the saved file.
  ASSERT_EQ(stages->arrstage.size(), 2u);
  EXPECT_EQ(stages->arrstage[0]->GetClassName(), "Stage1_01");
  EXPECT_TRUE(stages->arrstage[0]->HasWinBefore());
  EXPECT_EQ(stages->arrstage[1]->GetClassName(), "Stage1_02");
  EXPECT_EQ(game->GetPlayerStar(), 3);
  EXPECT_EQ(stages->GetNumberStageCleared(), 1);
}

}  // namespace
