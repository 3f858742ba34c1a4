// Dungeon 2, "Underground Mine": 30 stages; stage 30 is the Stag Beetle boss.
#include "campaign/StageRegistry.h"

namespace {

// The Stag Beetle boss comes once, ten seconds into the fight.
class Stage2_30 : public TableStage {
 public:
  using TableStage::TableStage;
  // Replaces the table-driven script for this stage only; base, mana rate and pool still come from
  // row 30 through the inherited StartBattle. Calls arrive numbered from 0, and the delay handed
  // to DelayedFunctions sets how long it takes until the next number comes.
  void FuncBattle(int what) override {
    // Call 0 does nothing but wait. The early return matters: falling through would reach the zero
    // delay at the bottom and end the script before the boss had been spawned.
    if (what == 0) {
      DelayedFunctions(10);
      return;
    }
    // No return follows the spawn: call 1 drops to the zero delay below, so the boss and the end
    // of the script share one call. A number other than 0 or 1 skips the spawn and just ends the
    // script.
    if (what == 1) SpawnSpec(Mon("StagBeetleBoss", 1));
    // A zero delay means that no further call is wanted. A positive value here would keep the
    // script running after the boss has come, with nothing left for it to do.
    DelayedFunctions(0);
  }
};

// Stages 3 and 19 pick one of three kinds at each call.
SpawnRule SpisonDragonOrFangs(int level) {
  // The numbers are rising limits on one draw, not separate chances: Spison up to 32, FireDragon
  // from there to 65 and Fangs for the rest, so roughly a third each. Each limit has to stay above
  // the one before it, or its entry could never come up. This function runs once for each row that
  // uses it, while the table is built; the draw itself waits until the script reaches a call.
  return Pick({If(32, {Mon("Spison", level)}), If(65, {Mon("FireDragon", level)}), Else({Mon("Fangs", level)})});
}

// Rows are plain data: a monster here is a name, a level and a list of item specs, and TableStage
// creates the real monsters from them during the battle. Because kinds and items are given as
// strings, a misspelled one still compiles and can only show up at run time.
DungeonTable BuildDungeon2() {
  // The rows start out empty and are assigned as one list below. The leading 2 is the number of
  // the dungeon, while the first value of a row is the stage number within it.
  DungeonTable t{2, "BackgroundStage2", "Music/MusicStage2", "EnemyMine", {}};
  // This holds specs, not items: each monster gets fresh items when it is created, so rows and
  // repeated entries that name the same list do not share an item. The first row to use it is 15;
  // a change here reaches each row that names it.
  const std::vector<ItemSpec> two{FirstTier(2)};
  // Used from row 21 on, both for pool monsters and for monsters spawned by scripts, so changing
  // it shifts both sides of those stages.
  const std::vector<ItemSpec> one{FirstTier()};
  // A script reads as first wait, spans of calls, end call. Row 1 waits 40 s, spawns at calls 1 to
  // 9 with 30 s between them, so at 40 s up to 280 s, and ends at call 10. The end call is one
  // past the last span in each scripted row (9 and 10, 39 and 40, 40 and 41), so lengthening a
  // span means raising it too. Row 7 spends call 2 on a tip: its Ghosts come at 30 s, then at 58
  // s, then every 30 s.
  t.rows = {
      Row(1, {31, 64}, {12, 9}, 450, 15, 2.3f, {Mon("Vesper", 4), Mon("Fangs", 4), Mon("Darkworm", 4)},
          {Wait(40), {Calls(1, 9, Spawn({Mon("EarthGolem", 4)}), Wait(30))}, 10}),
      Row(2, {31, 64}, {12, 9}, 450, 15, 2.3f, {Mon("Spison", 4)},
          {Wait(40), {Calls(1, 40, Spawn({Mon("Spison", 4)}), Between(2, 4)).PauseEvery(4, Wait(40))}, 41}),
      Row(3, {31, 64}, {12, 9}, 450, 15, 2.3f, {Mon("Fangs", 4), Mon("FireDragon", 4), Mon("Spison", 4)},
          {Wait(40), {Calls(1, 40, SpisonDragonOrFangs(4), Between(2, 4)).PauseEvery(5, Wait(40))}, 41})
          .WithChances(0, 0),
      Row(4, {31, 64}, {12, 9}, 450, 15, 2.2f,
          {Mon("Earthworm", 4), Mon("EarthGolem", 4), Mon("Flora", 4), Mon("FireDragon", 4)},
          {Wait(40), {Calls(1, 39, Spawn({Mon("Giantworm", 3)}), Between(2, 4)).PauseEvery(3, Wait(40))}, 40}),
      Row(5, {31, 64}, {12, 9}, 450, 15, 2.3f, {Mon("MagmaGolem", 4), Mon("EarthGolem", 4), Mon("Spison", 4)},
          {Wait(40), {Calls(1, 40, Spawn({Mon("MagmaGolem", 5)}), Between(2, 5)).PauseEvery(4, Wait(40))}, 41}),
      Row(6, {34, 70}, {13, 9}, 475, 15, 2.5f, {Mon("Bee", 6), Mon("Fangs", 5), Mon("Darkworm", 5)},
          {Wait(45), {Calls(1, 40, Spawn({Mon("Sunflora", 4)}), Between(2, 5)).PauseEvery(4, Wait(45))}, 41}),
      Row(7, {34, 70}, {13, 9}, 475, 15, 2.5f,
          {Mon("Flora", 5), Mon("Sunflora", 5), Mon("Spison", 5), Mon("FireDragon", 5)},
          {Wait(30),
           {Call(1, Spawn({Mon("Ghost", 4)}), Wait(3)), Call(2, Nothing(), Wait(25)).ShowingTip("Ghost Tips"),
            Calls(3, 9, Spawn({Mon("Ghost", 4)}), Wait(30))},
           10}),
      Row(8, {34, 70}, {13, 9}, 475, 16, 2.5f, {Mon("FireDragon", 5), Mon("FlamingDragon", 5), Mon("MagmaGolem", 5)},
          {Wait(45), {Calls(1, 40, Spawn({Mon("InfernoDragon", 5)}), Between(2, 4)).PauseEvery(2, Wait(45))}, 41}),
      Row(9, {34, 70}, {13, 9}, 475, 17, 2.6f, {Mon("Bee", 5), Mon("Breeze", 5), Mon("Ghost", 5), Mon("Spison", 5)},
          {Wait(50), {Calls(1, 40, Spawn({Mon("PracticeDummy", 6)}), Between(2, 4)).PauseEvery(4, Wait(50))}, 41}),
      Row(10, {37, 75}, {14, 10}, 500, 20, 2.8f, {Mon("Blitz", 6)},
          {Wait(30), {Calls(1, 40, Spawn({Mon("Blitz", 6)}), Between(2, 4)).PauseEvery(5, Wait(30))}, 41}),
      Row(11, {37, 75}, {14, 10}, 500, 20, 2.8f, {Mon("Blitz", 6), Mon("Ghost", 6), Mon("Spison", 6)},
          {Wait(30), {Calls(1, 40, Spawn({Mon("Spison", 6)}), Between(1, 3)).PauseEvery(4, Wait(30))}, 41}),
      Row(12, {37, 75}, {14, 10}, 500, 20, 2.8f, {Mon("Breeze", 5), Mon("FlamingDragon", 6), Mon("FireDragon", 6)},
          {Wait(40),
           {Call(1, Spawn({Mon("Gust", 2)}), Wait(3)), Call(2, Nothing(), Wait(35)).ShowingTip("Breeze Tips"),
            Calls(3, 39, Spawn({Mon("Gust", 2)}), Wait(40))},
           40}),
      Row(13, {37, 75}, {14, 10}, 500, 20, 2.5f, {Mon("FlamingDragon", 6), Mon("Flora", 6), Mon("Bee", 6)},
          {Wait(40), {Calls(1, 39, Spawn({Mon("Bumble", 7)}), Wait(30))}, 40}),
      Row(14, {40, 80}, {15, 11}, 500, 21, 2.7f,
          {Mon("Hardshell", 6).With({Item("AdventurerBoots"), Item("Bracer")}),
           Mon("Hardshell", 6).With({Item("AdventurerBoots", 2)}), Mon("Hardshell", 6).With({Item("Broadsword", 2)})},
          {Wait(50),
           {Call(1, Spawn({Mon("Hardshell", 6)}), Wait(35)).ShowingTip("Hardshell Tips"),
            Calls(2, 40, Spawn({Mon("Hardshell", 6)}), Between(1, 3)).PauseEvery(4, Wait(50))},
           41}),
      Row(15, {40, 80}, {15, 11}, 500, 21, 2.7f, {Mon("Hardshell", 6).With(two).Times(6)},
          {Wait(50), {Calls(1, 39, Spawn({Mon("Spikeshell", 2)}), Between(25, 30))}, 40}),
      Row(16, {40, 80}, {15, 11}, 500, 21, 2.7f, {Mon("Spison", 6).With(two).Times(6)},
          {Wait(50), {Calls(1, 40, Spawn({Mon("Spison", 6)}), Between(1, 3)).PauseEvery(5, Wait(50))}, 41}),
      Row(17, {40, 80}, {15, 11}, 500, 21, 2.7f,
          {Mon("EarthGolem", 6).With(two), Mon("MagmaGolem", 6).With(two), Mon("IceGolem", 6).With(two),
           Mon("EarthGolem", 6).With(two), Mon("MagmaGolem", 6).With(two), Mon("IceGolem", 6).With(two)},
          {Wait(45), {Calls(1, 40, Spawn({Mon("Blitz", 4)}), Between(3, 6)).PauseEvery(4, Wait(45))}, 41}),
      Row(18, {45, 85}, {18, 12}, 500, 22, 2.7f,
          {Mon("Earthworm", 7).With(two), Mon("Bee", 7).With(two), Mon("Angel", 7).With(two),
           Mon("Spison", 7).With(two)},
          {Wait(40), {Calls(1, 40, Spawn({Mon("Spison", 6)}), Between(3, 6)).PauseEvery(4, Wait(40))}, 41}),
      Row(19, {45, 85}, {18, 12}, 500, 22, 2.7f,
          {Mon("Vesper", 7).With(two), Mon("Fangs", 7).With(two), Mon("Darkworm", 7).With(two)},
          {Wait(40), {Calls(1, 40, SpisonDragonOrFangs(7), Between(2, 4)).PauseEvery(5, Wait(40))}, 41}),
      Row(20, {45, 85}, {18, 12}, 500, 22, 2.7f,
          {Mon("Earthworm", 7).With(two), Mon("EarthGolem", 7).With(two), Mon("FireDragon", 7).With(two),
           Mon("Flora", 7).With(two)},
          {Wait(40), {Calls(1, 39, Spawn({Mon("Giantworm", 6)}), Between(2, 4)).PauseEvery(3, Wait(40))}, 40}),
      Row(21, {45, 85}, {18, 12}, 500, 22, 2.7f,
          {Mon("Flora", 8).With(two), Mon("Sunflora", 7).With(two), Mon("Spison", 7).With(two),
           Mon("FireDragon", 7).With(two)},
          {Wait(45),
           {Calls(1, 39, Spawn({Mon("InfernoDragon", 8).With(one)}), Between(8, 12)).PauseEvery(3, Wait(45))},
           40}),
      Row(22, {45, 85}, {18, 12}, 500, 22, 2.7f, {Mon("Ghost", 7).With(two).Times(6)},
          {Wait(45), {Calls(1, 40, Spawn({Mon("Ghost", 7).With(one)}), Between(4, 6)).PauseEvery(4, Wait(45))}, 41}),
      Row(23, {45, 85}, {18, 12}, 500, 22, 2.7f, {Mon("Ghost", 7).With(two).Times(6)},
          {Wait(45), {Calls(1, 40, Spawn({Mon("Spooky", 7).With(one)}), Between(10, 16)).PauseEvery(4, Wait(45))}, 41}),
      Row(24, {45, 85}, {18, 12}, 500, 22, 2.7f,
          {Mon("FireDragon", 7).With(one).Times(3), Mon("FlamingDragon", 7).With(one),
           Mon("MagmaGolem", 7).With(one).Times(2), Mon("Bomb", 7).With(one)},
          {Wait(45),
           {Calls(1, 40, Spawn({Mon("Scorpio", 6).With(one)}), Between(10, 16)).PauseEvery(4, Wait(45))},
           41}),
      Row(25, {45, 85}, {18, 12}, 500, 22, 2.7f,
          {Mon("FireDragon", 7).With(one).Times(3), Mon("FlamingDragon", 7).With(one).Times(2),
           Mon("MagmaGolem", 7).With(one).Times(2)},
          {Wait(45),
           {Calls(1, 39, Spawn({Mon("MagmaGolem", 8).With({Item("CriticalMallet")})}), Between(3, 6))
                .PauseEvery(3, Wait(45))},
           40}),
      Row(26, {50, 90}, {18, 12}, 500, 22, 2.7f,
          {Mon("IceDragon", 7).With(one).Times(3), Mon("Blitz", 7).With(one), Mon("IceGolem", 7).With(one).Times(2),
           Mon("Frostcone", 7).With(one)},
          {Wait(45),
           {Calls(1, 39, Spawn({Mon("IceGolem", 8).With({Item("CriticalMallet")})}), Between(3, 6))
                .PauseEvery(3, Wait(45))},
           40}),
      Row(27, {50, 90}, {18, 12}, 500, 22, 2.7f,
          {Mon("Blitz", 7).With(one).Times(2), Mon("IceDragon", 7).With(one), Mon("Blitz", 7).With(one),
           Mon("IceGolem", 7).With(one).Times(2), Mon("Frostcone", 7).With(one)},
          {Wait(45),
           {Calls(1, 39, Spawn({Mon("Frostcone", 6).With({Item("GoldenBow"), Item("Broadsword")})}), Between(3, 6))
                .PauseEvery(3, Wait(45))},
           40}),
      Row(28, {55, 100}, {18, 12}, 550, 22, 2.7f,
          {Mon("IceGolem", 8).With(two).Times(2), Mon("Frostcone", 8).With(two).Times(2),
           Mon("Spikeshell", 8).Times(2)},
          {Wait(45),
           {Calls(1, 39, Spawn({Mon("SnowBomb", 3).With({Item("AdventurerBoots", 3)})}), Between(8, 12))
                .PauseEvery(3, Wait(45))},
           40}),
      Row(29, {55, 100}, {18, 12}, 550, 22, 2.7f,
          {Mon("Blitz", 8).With(two), Mon("Spison", 8).With(two).Times(2), Mon("Sunflora", 8).With(two),
           Mon("FlamingDragon", 8).With(two)},
          {Wait(45),
           {Calls(1, 40, Spawn({Mon("Spooky", 5).With({Item("CriticalMallet"), Item("AdventurerBoots", 2)})}),
                  Between(10, 14))
                .PauseEvery(4, Wait(45))},
           41}),
      // The boss's script is code (Stage2_30 above).
      Row(30, {55, 120}, {18, 12}, 550, 22, 2.7f,
          {Mon("Scorpio", 8).With(one).Times(2), Mon("Ghost", 8).With(one).Times(2),
           Mon("Spison", 8).With(one).Times(2), Mon("Frostcone", 8).With(one).Times(2),
           Mon("Darkworm", 8).With(one).Times(2), Mon("Blitz", 8).With(one)}),
  };
  return t;
}

}  // namespace

// Stages made from this table keep references to it and to their own row instead of copies. The
// table therefore has to outlive them, and its rows must not be added to, removed or reordered
// once stages exist; returning it as const guards that.
const DungeonTable& Dungeon2Table() {
  // Built on the first call and kept until the program exits, so later calls return the same
  // object. The language guarantees a single initialization even when several threads arrive here
  // at once.
  static const DungeonTable table = BuildDungeon2();
  return table;
}

// Only factories are registered here, one per row; no stage is created yet. Asking for the table
// also triggers its construction if nothing has used it before.
void RegisterDungeon2Stages(ClassRegistry<_Stage>& registry) {
  // The key has to equal the row's stage number. Without this entry stage 30 would become a plain
  // TableStage on a row that carries no script, and the boss, which is not in that row's pool
  // either, would not appear. The other 29 rows get a TableStage.
  RegisterDungeonStages(registry, Dungeon2Table(), {{30, StageFactory<Stage2_30>()}});
}
