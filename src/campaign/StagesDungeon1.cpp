// Dungeon 1, "Silent Forest": 40 stages. Stages 1-9 are the tutorial
// (TutorialStages.cpp); stage 40 is the Treant boss.
#include "campaign/StageRegistry.h"
#include "campaign/TutorialStages.h"

namespace {

// The Treant boss comes once, five seconds into the fight.
class Stage1_40 : public TableStage {
 public:
  using TableStage::TableStage;
  // Replaces only the script, so RunScriptCall is not used for this stage. The inherited
  // StartBattle still reads row 40: the base gets 350 health and damage 14, and the rate of 2.2
  // mana per second switches the spawner on beside the boss. Without this override the row's empty
  // script would draw a first wait of 0 at call 0 and end there, with no boss.
  void FuncBattle(int what) override {
    if (what == 0) {
      DelayedFunctions(5);
      return;
    }
    // The test keeps a call with any other number from bringing a second Treant. SpawnSpec skips a
    // kind it cannot create, so the name must be one that CreateMonster knows.
    if (what == 1) SpawnSpec(Mon("TreantBoss", 4));
    // Every call but 0 ends here with the 0 that stops the script, as in RunScriptCall.
    DelayedFunctions(0);
  }
};

// The four random picks of stages 38 and 39.
SpawnRule Stage38Pick() {
  // The limits are running totals, not shares: a draw of 0-24 gives Earthworm, 25-49 Bomb, 50-74
  // Hardshell and 75-99 Breeze, 25 in 100 each. A draw of 60 fails 24 and 49 and stops at 74, so a
  // Hardshell comes. Keep the limits rising with Else last, since a branch behind a higher limit
  // can never be taken. Stages 38 and 39 both use this rule, so a change here alters both.
  return Pick({If(24, {Mon("Earthworm", 4)}), If(49, {Mon("Bomb", 4)}), If(74, {Mon("Hardshell", 4)}),
               Else({Mon("Breeze", 4)})});
}

// A script reads as first wait, spans, end call, and the end call is one past the last span's end.
// A lower one cuts calls off; a higher one reaches a call without a span. Stage 10 waits 55
// seconds, sends a Breeze at calls 1 and 2 with 30 seconds after each, and stops at call 3. Pauses
// use up calls of their span: stage 25 has calls 1 to 30 with a pause at every fifth, so 6 calls
// only wait and 24 bring a Hardshell, in bursts of four.
DungeonTable BuildDungeon1() {
  // Fields are filled by position, in the order DungeonTable declares them. The 1 and each row's
  // number form the class name, and saved lists find stages by that name, so renumbering a row
  // changes which saved entries it matches. In a pool, Times adds separate entries: stage 10
  // starts with two Flora and one FireDragon. Stage 26 starts with three entries, and each of its
  // 9 script calls adds two more, up to 21.
  DungeonTable t{1, "BackgroundForest", "Music/MusicStage1", "", {}};
  // The tutorial's script is code; its rows give rewards and the base.
  t.rows = {
      Row(1, {10, 24}, {3, 1}, 100, 5, 0, {}).WithChances(0, 0).WithoutRewardAds(),
      Row(2, {11, 24}, {3, 1}, 100, 5, 0, {}).WithChances(0, 0).WithoutRewardAds(),
      Row(3, {11, 28}, {3, 1}, 100, 5, 0, {}).WithChances(0, 0).WithoutRewardAds(),
      Row(4, {12, 32}, {4, 2}, 100, 7, 0, {}).WithChances(0, 0).WithoutRewardAds(),
      Row(5, {12, 32}, {4, 2}, 120, 7, 0, {}).WithChances(0, 0),
      Row(6, {13, 37}, {5, 3}, 130, 8, 0, {}).WithChances(0, 0),
      Row(7, {13, 37}, {5, 3}, 150, 8, 0, {}).WithChances(0, 0),
      Row(8, {13, 37}, {5, 3}, 150, 9, 0, {}).WithChances(0, 0),
      Row(9, {30, 50}, {5, 3}, 150, 9, 0, {}).WithChances(0, 0),
      Row(10, {15, 41}, {6, 3}, 300, 10, 2, {Mon("Flora", 2).Times(2), Mon("FireDragon", 1)},
          {Wait(55), {Calls(1, 2, Spawn({Mon("Breeze", 1)}), Wait(30))}, 3})
          .WithChances(100, -1)
          .WithItemReward("Broadsword"),
      Row(11, {15, 41}, {6, 3}, 300, 10, 2, {Mon("Flora", 2).Times(3), Mon("FireDragon", 2).Times(2)},
          {Wait(55), {Calls(1, 2, Spawn({Mon("Breeze", 1)}), Wait(30))}, 3}),
      Row(12, {17, 45}, {7, 4}, 300, 10, 2, {Mon("Flora", 2).Times(2), Mon("FireDragon", 2).Times(2)},
          {Wait(50), {Calls(1, 2, Spawn({Mon("EarthGolem", 1)}), Wait(45))}, 3}),
      Row(13, {17, 45}, {7, 4}, 300, 10, 2, {Mon("Flora", 2), Mon("FireDragon", 2), Mon("Bee", 2)},
          {Wait(50), {Calls(1, 2, Spawn({Mon("EarthGolem", 1)}), Wait(50))}, 3}),
      Row(14, {17, 45}, {7, 4}, 300, 10, 2, {Mon("Earthworm", 2), Mon("FireDragon", 2), Mon("Bee", 2)},
          {Wait(50), {Calls(1, 2, Spawn({Mon("MagmaGolem", 1)}), Wait(50))}, 3}),
      Row(15, {17, 45}, {7, 4}, 300, 10, 2.1f, {Mon("Flora", 2), Mon("FireDragon", 2), Mon("Bee", 2)},
          {Wait(55), {Calls(1, 2, Spawn({Mon("FlamingDragon", 2)}), Wait(50))}, 3}),
      Row(16, {17, 45}, {7, 4}, 300, 10, 2.1f, {Mon("Bee", 2), Mon("Bumble", 2)},
          {Wait(50), {Calls(1, 2, Spawn({Mon("QueenBee", 1)}), Wait(50))}, 3}),
      Row(17, {17, 45}, {7, 4}, 300, 10, 2.1f, {Mon("Fangs", 2), Mon("Flora", 2), Mon("FireDragon", 2)},
          {Wait(50), {Calls(1, 4, Spawn({Mon("Breeze", 2)}), Wait(20))}, 5}),
      Row(18, {20, 48}, {8, 5}, 320, 11, 2.2f, {Mon("Hardshell", 2), Mon("Bee", 2)},
          {Wait(50), {Calls(1, 3, Spawn({Mon("Bomb", 2)}), Wait(45))}, 4}),
      Row(19, {20, 48}, {8, 5}, 320, 11, 2.2f, {Mon("Fangs", 2), Mon("Earthworm", 2), Mon("FireDragon", 2)},
          {Wait(55), {Calls(1, 2, Spawn({Mon("Bomb", 2)}), Wait(50))}, 3}),
      Row(20, {20, 48}, {8, 5}, 320, 11, 2.2f,
          {Mon("Fangs", 2), Mon("Earthworm", 2), Mon("Flora", 2), Mon("FireDragon", 2)},
          {Wait(60), {Calls(1, 2, Spawn({Mon("FireDragon", 1).Times(3)}), Wait(60))}, 3}),
      Row(21, {20, 48}, {8, 5}, 320, 11, 2.2f,
          {Mon("FireDragon", 2), Mon("Breeze", 2), Mon("Flora", 2), Mon("MagmaGolem", 2)},
          {Wait(60), {Calls(1, 2, Spawn({Mon("Flora", 2), Mon("Earthworm", 2), Mon("Angel", 2)}), Wait(60))}, 3}),
      Row(22, {20, 48}, {8, 5}, 320, 11, 2.2f,
          {Mon("FireDragon", 2), Mon("Breeze", 2), Mon("Earthworm", 2), Mon("Bee", 2)},
          {Wait(60), {Calls(1, 2, Spawn({Mon("EarthGolem", 2), Mon("IceGolem", 2)}), Wait(60))}, 3}),
      Row(23, {20, 48}, {8, 5}, 320, 11, 2.2f, {Mon("Fangs", 2)},
          {Wait(20), {Calls(1, 9, Spawn({Mon("Fangs", 2).Times(3)}), Between(15, 25))}, 10})
          .WithItemReward("Broadsword"),
      Row(24, {20, 48}, {8, 5}, 320, 11, 2.2f,
          {Mon("MagmaGolem", 2), Mon("FireDragon", 2), Mon("Bomb", 2), Mon("FlamingDragon", 2)},
          {Wait(50), {Calls(1, 3, Spawn({Mon("MagmaGolem", 2).Times(2)}), Wait(50))}, 4}),
      Row(25, {20, 48}, {8, 5}, 320, 11, 2.3f, {Mon("Hardshell", 2)},
          {Between(20, 30),
           {Calls(1, 30, Spawn({Mon("Hardshell", 2)}), Between(2, 4)).PauseEvery(5, Between(20, 30))},
           31})
          .WithItemReward("Broadsword"),
      // The script widens the spawner's pool as the battle goes on.
      Row(26, {23, 52}, {9, 6}, 350, 13, 2.3f, {Mon("EarthGolem", 3), Mon("IceGolem", 3), Mon("MagmaGolem", 3)},
          {Wait(40),
           {Calls(1, 9,
                  Pick({IfIntoPool(32, {Mon("EarthGolem", 3).Times(2)}),
                        IfIntoPool(65, {Mon("MagmaGolem", 3).Times(2)}), ElseIntoPool({Mon("IceGolem", 3).Times(2)})}),
                  Between(30, 45))},
           10}),
      Row(27, {23, 52}, {9, 6}, 350, 13, 2.1f, {Mon("FireDragon", 3), Mon("Flora", 3)},
          {Between(30, 40),
           {Calls(1, 14, Spawn({Mon("Earthworm", 3)}), Between(2, 4)).PauseEvery(4, Between(30, 40))},
           15}),
      Row(28, {23, 52}, {9, 6}, 350, 13, 2.3f, {Mon("Earthworm", 3), Mon("FireDragon", 3), Mon("Flora", 3)},
          {Between(40, 50),
           {Calls(1, 20, Spawn({Mon("FireDragon", 3)}), Between(2, 4)).PauseEvery(4, Between(40, 50))},
           21}),
      Row(29, {23, 52}, {9, 6}, 350, 13, 2.3f, {Mon("Breeze", 3), Mon("Fangs", 3), Mon("Hardshell", 3)},
          {Between(40, 45),
           {Calls(1, 19, Spawn({Mon("Hardshell", 3)}), Between(2, 4)).PauseEvery(3, Between(40, 45))},
           20})
          .WithItemReward("Broadsword"),
      Row(30, {25, 55}, {10, 7}, 350, 14, 2.3f, {Mon("FireDragon", 4), Mon("Flora", 4), Mon("IceGolem", 4)},
          {Wait(60), {Calls(1, 2, Spawn({Mon("Gust", 2)}), Wait(60))}, 3}),
      Row(31, {25, 55}, {10, 7}, 350, 14, 2.3f, {Mon("FireDragon", 4), Mon("MagmaGolem", 4)},
          {Wait(40), {Calls(1, 5, Spawn({Mon("FlamingDragon", 2)}), Wait(40))}, 6}),
      Row(32, {25, 55}, {10, 7}, 350, 14, 2.3f,
          {Mon("Hardshell", 4), Mon("FireDragon", 4), Mon("Flora", 4), Mon("Earthworm", 4)},
          {Wait(40), {Calls(1, 40, Spawn({Mon("Bee", 4)}), Between(1, 3)).PauseEvery(4, Wait(40))}, 41}),
      Row(33, {25, 55}, {10, 7}, 350, 14, 2.3f,
          {Mon("Fangs", 4), Mon("FireDragon", 4), Mon("Flora", 4), Mon("Earthworm", 4)},
          {Wait(30), {Calls(1, 7, Spawn({Mon("Phantom", 3)}), Wait(30))}, 8})
          .WithItemReward("Broadsword"),
      Row(34, {25, 55}, {10, 7}, 350, 14, 2.3f, {Mon("Flora", 4), Mon("FireDragon", 4), Mon("Earthworm", 4)},
          {Wait(50), {Calls(1, 40, Spawn({Mon("Flora", 4)}), Between(0.8f, 2)).PauseEvery(4, Wait(50))}, 41}),
      Row(35, {25, 55}, {10, 7}, 350, 14, 2.3f, {Mon("MagmaGolem", 4), Mon("FireDragon", 4)},
          {Wait(55), {Calls(1, 40, Spawn({Mon("FireDragon", 4)}), Between(2, 5)).PauseEvery(4, Wait(55))}, 41})
          .WithItemReward("Broadsword"),
      Row(36, {28, 59}, {11, 8}, 350, 14, 2.3f,
          {Mon("Fangs", 4).Times(3), Mon("Phantom", 4), Mon("FireDragon", 4).Times(3)},
          {Wait(40), {Calls(1, 5, Spawn({Mon("Vesper", 4)}), Wait(20))}, 6}),
      Row(37, {28, 59}, {11, 8}, 370, 14, 2, {Mon("Earthworm", 4)},
          {Wait(55), {Calls(1, 29, Spawn({Mon("Earthworm", 2)}), Between(2, 6)).PauseEvery(4, Wait(55))}, 30}),
      Row(38, {32, 65}, {11, 8}, 380, 14, 2.1f, {Mon("FlamingDragon", 3), Mon("Sunflora", 3), Mon("Bumble", 3)},
          {Wait(50), {Calls(1, 12, Stage38Pick(), Between(2, 6)).PauseEvery(5, Wait(50))}, 13}),
      Row(39, {32, 65}, {11, 8}, 380, 14, 2.1f, {Mon("Vesper", 3), Mon("FlamingDragon", 3), Mon("Giantworm", 3)},
          {Wait(50), {Calls(1, 12, Stage38Pick(), Between(2, 6)).PauseEvery(5, Wait(50))}, 13}),
      // The boss's script is code (Stage1_40 above).
      Row(40, {40, 100}, {11, 8}, 350, 14, 2.2f,
          {Mon("Vesper", 3), Mon("Giantworm", 3), Mon("FlamingDragon", 3), Mon("Sunflora", 3)}),
  };
  return t;
}

}  // namespace

const DungeonTable& Dungeon1Table() {
  // Built once, at the first call, and kept until the program ends. The stage factories hold
  // pointers to this table and its rows, so it has to be this one lasting object; a table built
  // anew for each call would leave them dangling. Being const, its row list cannot grow and move
  // the rows.
  static const DungeonTable table = BuildDungeon1();
  return table;
}

void RegisterDungeon1Stages(ClassRegistry<_Stage>& registry) {
  // A local copy of the tutorial's map, keyed by stage number, to which the boss is added. It is
  // needed only during registration.
  std::map<int, SpecialStageFactory> special = TutorialStageFactories();
  // The key must equal the row's number. With a wrong key, stage 40 would be registered as a plain
  // TableStage and its empty script would bring no boss.
  special[40] = StageFactory<Stage1_40>();
  // Goes through the rows, not the map: a row without a special factory becomes a plain
  // TableStage, and a factory whose number has no row is ignored. A new regular stage therefore
  // needs only a row, while one scripted in code needs both.
  RegisterDungeonStages(registry, Dungeon1Table(), special);
}
