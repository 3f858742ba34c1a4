// The nine tutorial stages, call by call: spawns at level 1, mana gifts,
// shortened cooldowns, the arrow, tips, and where each script ends.
#include "campaign/RecordingStageHost.h"
#include "campaign/StageRegistry.h"
#include "platform/Random.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// "steps / spawns / wait", e.g. "tip Stage 4 Tips / FireDragon 1 / 7".
std::string Line(const CallRecord& call) {
  // A call without steps leaves this empty, so its line begins with a space, as in " / Flora 1 /
  // 6". The expected tables depend on that space.
  std::string steps;
  for (const auto& step : call.steps) steps += (steps.empty() ? "" : ", ") + step;
  // The stream prints a whole wait as "3", where std::to_string would give "3.000000".
  std::ostringstream wait;
  wait << call.wait;
  return steps + " / " + (call.spawns.empty() ? "-" : DescribeSpawns(call.spawns)) + " / " + wait.str();
}

// The position in the list is the call number, so a missing or extra call shows up as a difference
// in length.
struct TutorialCase {
  const char* stage;
  std::vector<std::string> lines;  // one per call, from call 0
};

// Stage 2 has a test of its own below because its waits are random. Most scripts close with an
// empty call, but Stage1_01 sends its last Flora in the very call that ends it with a wait of 0.
const TutorialCase kTutorials[] = {
    {"Stage1_01", {"mana 15, refresh, cooldown 0 -10, arrow 0 / - / 3", " / Flora 1 / 6", " / Flora 1 / 0"}},
    {"Stage1_03",
     {" / - / 3", " / Earthworm 1 / 2", "element tutorial, cooldown 1 -90, mana 30, refresh, arrow 1 / - / 11",
      " / Earthworm 1 / 11", " / Flora 1 / 6", " / Flora 1 / 6", " / Flora 1 / 6", " / Flora 1 / 6", " / - / 0"}},
    {"Stage1_04",
     {" / - / 6", "tip Stage 4 Tips / FireDragon 1 / 7", " / Flora 1 / 6", " / FireDragon 1 / 7", " / Flora 1 / 6",
      " / FireDragon 1 / 7", " / Flora 1 / 6", " / FireDragon 1 / 7", " / - / 0"}},
    {"Stage1_05",
     {" / - / 6", " / FireDragon 1 / 7", " / Flora 1 / 6", " / FireDragon 1 / 7", " / Flora 1 / 6",
      " / FireDragon 1 / 7", " / EarthGolem 1 / 3",
      "tip Stage 5 Tips, mana 30, refresh, cooldown 1 -50, arrow 1 / FireDragon 1 / 7", " / Flora 1 / 6",
      " / FireDragon 1 / 7", " / - / 0"}},
    {"Stage1_06",
     {" / - / 6", " / FireDragon 1 / 7", " / Flora 1 / 7", " / FireDragon 1 / 7", " / Flora 1 / 7",
      " / EarthGolem 1 / 15", " / Flora 1 / 7", " / FireDragon 1 / 7", " / Flora 1 / 7", " / FireDragon 1 / 7",
      " / EarthGolem 1 / 15", " / - / 0"}},
    {"Stage1_07",
     {" / - / 6", "tip Stage 7 Tips / Earthworm 1 / 10", " / Flora 1 / 7", " / Earthworm 1 / 10", " / Flora 1 / 7",
      " / Breeze 1 / 7", " / Flora 1 / 7", " / Earthworm 1 / 10", " / Flora 1 / 7", " / Earthworm 1 / 10",
      " / Breeze 1 / 7", " / Earthworm 1 / 10", " / - / 0"}},
    {"Stage1_08",
     {" / - / 6", " / Flora 1 / 7", " / FireDragon 1 / 7", " / Flora 1 / 7", " / FireDragon 1 / 7", " / Breeze 1 / 7",
      " / FireDragon 1 / 7", " / Flora 1 / 7", " / FireDragon 1 / 7", " / Flora 1 / 7", " / Breeze 1 / 7",
      " / Flora 1 / 7", " / FireDragon 1 / 7", " / Flora 1 / 7", " / - / 0"}},
    {"Stage1_09",
     {" / - / 10", " / DragonBoss 1 / 6", " / Flora 1 / 6", " / FireDragon 1 / 7", " / Flora 1 / 6",
      " / EarthGolem 1 / 14", " / Flora 1 / 6", " / FireDragon 1 / 7", " / Flora 1 / 6", " / FireDragon 1 / 7",
      " / EarthGolem 1 / 14", " / FireDragon 1 / 7", " / Flora 1 / 6", " / FireDragon 1 / 7", " / Flora 1 / 6",
      " / FireDragon 1 / 7", " / - / 0"}},
};

TEST(TutorialStages, EachCallDoesItsStepsAndSpawns) {
  for (const auto& c : kTutorials) {
    // Each stage gets its own host, because mana left over from one stage would change the mana
    // figure in the steps of the next.
    RecordingStageHost host;
    auto stage = CreateStage(c.stage);
    ASSERT_NE(stage, nullptr) << c.stage;
    stage->Bind(&host);
    stage->StartBattle();
    auto calls = RunScript(*stage, host);
    std::vector<std::string> lines;
    for (const auto& call : calls) lines.push_back(Line(call));
    // Whole lists are compared, so this checks the number of calls along with steps, spawns and
    // waits.
    EXPECT_EQ(lines, c.lines) << c.stage;
  }
}

TEST(TutorialStages, SecondStageGivesManaOnTopAndDrawsItsWaits) {
  // A fixed seed keeps the drawn waits the same on each run, which the check for two different
  // waits below relies on.
  Random::Seed(5);
  RecordingStageHost host;
  host.mana = 12;
  auto stage = CreateStage("Stage1_02");
  stage->Bind(&host);
  stage->StartBattle();
  auto calls = RunScript(*stage, host);
  ASSERT_EQ(calls.size(), 4u);
  // The step shows the mana after the gift, not its size: 12 at the start plus 30 gives 42.
  EXPECT_EQ(Line(calls[0]), "mana 42, refresh, cooldown 1 -50, arrow 1 / - / 3");
  EXPECT_EQ(DescribeSpawns(calls[1].spawns), "Fangs 1");
  EXPECT_EQ(DescribeSpawns(calls[2].spawns), "Flora 1");
  for (int what : {1, 2}) {
    EXPECT_GE(calls[what].wait, 8);
    EXPECT_LE(calls[what].wait, 12);
  }
  // Both waits come from the same range, so different values show that each call draws its own.
  EXPECT_NE(calls[1].wait, calls[2].wait);
  EXPECT_EQ(Line(calls[3]), " / - / 0");
}

TEST(TutorialStages, ManaGiftStopsAtAFullBar) {
  RecordingStageHost host;
  // With the gift of 30 this would come to 120, and the bar holds 100.
  host.mana = 90;
  auto stage = CreateStage("Stage1_02");
  stage->Bind(&host);
  // Call 0 is run directly after binding: the gift needs the host but no started battle.
  stage->FuncBattle(0);
  EXPECT_EQ(host.mana, 100);
}

TEST(TutorialStages, RunOnTheScriptAloneWithoutDropsOrAdBonusAtFirst) {
  for (int number = 1; number <= 9; ++number) {
    // The zero is part of the text, so this way of building names works for single digits only.
    auto stage = CreateStage("Stage1_0" + std::to_string(number));
    ASSERT_NE(stage, nullptr);
    stage->ResetTemporaryVariables();
    stage->StartBattle();
    // Adds the class name to any failure below, since the checks themselves don't say which stage
    // they are on.
    SCOPED_TRACE(stage->GetClassName());
    EXPECT_EQ(stage->StageAI, EnumStageAI::Manual);
    // An empty pool goes with the manual setting: whatever these stages send comes from their
    // scripts.
    EXPECT_TRUE(stage->ArrayMonster.empty());
    EXPECT_EQ(stage->ManaPerSecond, 3);  // untouched: the spawner does not run
    // The value is 1 for stages 1 to 4 and 0 from stage 5 on.
    EXPECT_EQ(stage->NoRewardAds, number <= 4 ? 1 : 0);
    EXPECT_EQ(stage->ChanceDropItemFirstTime, 0);
    EXPECT_EQ(stage->ChanceDropItemDaily, 0);
  }
}

}  // namespace
