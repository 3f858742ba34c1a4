// Dungeon 3, "Active Volcano": 30 stages. Stages 14 and 22 have scripts of
// their own.
#include "campaign/StageRegistry.h"

namespace {

// Waves of four, a 15 s breather after each: Tamago, Fire Dragon, Snakelet,
// Tamago, then Magma Golems until call 55. Each spawn carries one random
// uncommon item.
class Stage3_14 : public TableStage {
 public:
  using TableStage::TableStage;
  // The script keeps no state of its own; what to do follows from the call number alone. Call 1
  // comes at 8 s, and each of the first four waves takes 31 s (four waits of 4 s and the 15 s
  // pause), so the waves start at 8, 39, 70 and 101 s and the first Magma Golem arrives at 132 s.
  void FuncBattle(int what) override {
    // Has to come before the multiple-of-five test below, since 0 is also a multiple of five and
    // would otherwise open the fight with a 15 s wait in place of 8 s.
    if (what == 0) {
      DelayedFunctions(8);
      return;
    }
    // Ends the script and bounds the number for the code below. It must precede the pause test, or
    // multiples of five past 55 would go on scheduling calls. Refusing negative numbers also keeps
    // the array index below from going under zero.
    if (what < 0 || what >= 56) {
      DelayedFunctions(0);
      return;
    }
    // Calls 5, 10, 15 and so on up to 55 spawn nothing. The pause adds to the wait of the spawn
    // before it, so 19 s pass between the last monster of one early wave and the first of the
    // next. Call 55 is such a pause too, which makes 54 the last call that spawns.
    if (what % 5 == 0) {
      DelayedFunctions(15);
      return;
    }
    // Call 20 has already been taken by the pause above, so the golems begin at 21. They come at
    // calls 21 to 24, 26 to 29 and so on up to 51 to 54: seven groups of four, 28 in all.
    if (what >= 20) {
      SpawnSpec(Mon("MagmaGolem", 10).With({Uncommon()}));
      // Golems come 10 s apart instead of 4 s, and with the pause call 25 s lie between two
      // groups.
      DelayedFunctions(10);
      return;
    }
    // One entry per wave of five calls. The branch above takes everything from 20 on, so the
    // highest index is 19 / 5 = 3; moving that limit up needs more entries here.
    static const char* const waves[] = {"Tamago", "FireDragon", "Snakelet", "Tamago"};
    // Integer division picks the wave: calls 1 to 4 give 0, 6 to 9 give 1, 11 to 14 give 2 and 16
    // to 19 give 3.
    SpawnSpec(Mon(waves[what / 5], 10).With({Uncommon()}));
    DelayedFunctions(4);
  }
};

// A Minotos every 16 s (15 s pause, then 1 s), with a Hydralet in the third
// slot followed by a 30 s gap; the script ends at call 41.
class Stage3_22 : public TableStage {
 public:
  using TableStage::TableStage;
  // Odd calls spawn and even calls hold the long pause, with call 5 as the exception. The opening
  // runs: Minotos at 15 s and 31 s, Hydralet at 47 s, next Minotos at 92 s.
  void FuncBattle(int what) override {
    if (what == 0) {
      DelayedFunctions(15);
    } else if (what == 5) {
      // Call 5 is odd as well, so this branch has to stand before the general odd case or a
      // Minotos would come instead. Call 6 adds its own 15 s to the 30 s here, which leaves 45 s
      // before the next Minotos.
      SpawnSpec(Mon("Hydralet", 12).With({Item("DeadlyPlant"), Item("Buckler", 3)}));
      DelayedFunctions(30);
    } else if (what % 2 == 1 && what < 40) {
      // Reached at the odd calls from 1 to 39 except 5, so 19 Minotos come in one fight. The 1 s
      // wait only leads on to the even call that holds the real pause.
      SpawnSpec(Mon("Minotos", 11).With({Item("HealingOrb")}));
      DelayedFunctions(1);
    } else if (what > 0 && what % 2 == 0) {
      // This case has no upper limit of its own. It relies on call 41 ending the script, so that
      // call 40 is the last even number to arrive.
      DelayedFunctions(15);
    } else {
      // Call 41 lands here, being odd but no longer below 40. Negative numbers do too: in C++ the
      // remainder of a negative odd number is -1, not 1.
      DelayedFunctions(0);
    }
  }
};

// Stages 24-27 pick one of four kinds at each call.
SpawnRule FourPicks() {
  // The count applies to whichever kind is picked, so the four outcomes differ in monster and not
  // in item count.
  const std::vector<ItemSpec> three{Uncommon(3)};
  // The limits are cumulative: 24, 49 and 74 add up to 147, so they cannot be separate
  // percentages. Each kind covers a span of about 25, and Else takes what lies above 74. Adding a
  // kind means spacing the limits anew, still in rising order.
  return Pick({If(24, {Mon("Deivalos", 11).With(three)}), If(49, {Mon("Hydralet", 11).With(three)}),
               If(74, {Mon("InfernoDragon", 11).With(three)}), Else({Mon("BlazeKid", 11).With(three)})});
}

DungeonTable BuildDungeon3() {
  // The 3 is the dungeon number that goes with the stage numbers in the rows. The rows are filled
  // by the assignment below.
  DungeonTable t{3, "BackgroundStage3", "Music/MusicStage3", "EnemyGoldMine", {}};
  const std::vector<ItemSpec> one{FirstTier()};
  const std::vector<ItemSpec> two{FirstTier(2)};
  // Scripts and pools both draw on these lists. This one serves rows 15 to 19 on both sides, so a
  // change alters the enemy pool and the scripted spawns together.
  const std::vector<ItemSpec> unc{Uncommon()};
  const std::vector<ItemSpec> unc2{Uncommon(2)};
  const std::vector<ItemSpec> orb{Item("HealingOrb")};
  // Reward values shared by several rows: the pairs ending in 16 serve rows 16 to 20, those ending
  // in 24 serve rows 24 to 30. Rows 21 to 23 lie between them and spell out their own values, so
  // they have to be edited separately.
  const RewardPair r16{75, 160}, l16{26, 20}, r24{85, 180}, l24{30, 24};
  // Rows 14 and 22 pass no script because their classes override FuncBattle. Rows 16 to 21 use the
  // rhythm that Stage3_22 writes out by hand, a 1 s wait alternating with a long one. Wherever
  // PauseEvery is used, the last call of the span is a multiple of its period, such as 39 with 3
  // or 40 with 4. Scripts from row 23 on end at call 31 instead of 40 or 41.
  t.rows = {
      Row(1, {60, 130}, {20, 14}, 600, 25, 2.8f, {Mon("Flameboar", 9).With(one).Times(5)},
          {Wait(40),
           {Calls(1, 39, Spawn({Mon("MagmaGolem", 11).With(one)}), Between(4, 9)).PauseEvery(3, Wait(40))},
           40})
          .WithItemReward("Broadsword"),
      Row(2, {60, 130}, {20, 14}, 600, 25, 2.8f, {Mon("Flameboar", 9).With(one).Times(5)},
          {Wait(50),
           {Calls(1, 40, Spawn({Mon("FireDragon", 9).With(one)}), Between(2, 5)).PauseEvery(5, Wait(50))},
           41}),
      Row(3, {60, 130}, {20, 14}, 600, 25, 2.8f,
          {Mon("Flameboar", 9).With(one).Times(3), Mon("FireDragon", 9).With(one).Times(3)},
          {Wait(40),
           {Calls(1, 40, Spawn({Mon("Scorpio", 9).With({Item("GoldenBow", 2)})}), Between(2, 5))
                .PauseEvery(2, Wait(40))},
           41}),
      Row(4, {60, 130}, {20, 14}, 600, 25, 2.8f,
          {Mon("Flameboar", 9).With(one).Times(3), Mon("Tamago", 9).With({Item("Buckler")}),
           Mon("Tamago", 9).With({Item("Bracer")}), Mon("Tamago", 9).With({Item("AdventurerBoots")})},
          {Wait(50),
           {Calls(1, 39, Spawn({Mon("Deimos", 12).With({Item("EvasiveBoots")})}), Between(5, 15))
                .PauseEvery(3, Wait(50))},
           40}),
      Row(5, {65, 140}, {22, 16}, 600, 27, 2.85f,
          {Mon("Flameboar", 9).With(one).Times(4), Mon("Tamago", 9).With({Item("Buckler", 2)})},
          {Wait(20),
           {Calls(1, 40, Spawn({Mon("MagmaGolem", 11).With({Item("CriticalMallet")})}), Wait(1))
                .PauseEvery(2, Wait(20))},
           41}),
      Row(6, {65, 140}, {22, 16}, 600, 27, 2.85f,
          {Mon("Flameboar", 9).With(one).Times(2), Mon("FireDragon", 9).With(one).Times(2),
           Mon("Tamago", 9).With({Item("Buckler", 2)})},
          {Wait(50),
           {Calls(1, 40, Spawn({Mon("FlamingDragon", 9).With(one)}), Between(3, 7)).PauseEvery(4, Wait(50))},
           41}),
      Row(7, {65, 140}, {22, 16}, 600, 27, 2.85f,
          {Mon("Flameboar", 10).With(one).Times(3), Mon("Tamago", 9).With(two).Times(3)},
          {Wait(20), {Calls(1, 40, Spawn({Mon("Tamago", 9).With(one)}), Between(3, 5)).PauseEvery(4, Wait(50))}, 41})
          .WithItemReward("Broadsword"),
      Row(8, {70, 150}, {24, 18}, 650, 28, 2.85f,
          {Mon("Flameboar", 10).With(one).Times(3), Mon("FireDragon", 10).With(one).Times(3),
           Mon("Tamago", 10).With(two).Times(3)},
          {Wait(30),
           {Calls(1, 39, Spawn({Mon("Firefly", 11).With({Item("CriticalMallet")})}), Between(5, 15))
                .PauseEvery(3, Wait(30))},
           40})
          .WithItemReward("RubyNecklace"),
      Row(9, {70, 150}, {24, 18}, 650, 28, 2.85f, {Mon("Snakelet", 10).With(two).Times(6)},
          {Wait(50),
           {Calls(1, 39, Spawn({Mon("Firefly", 11).With({Item("HasteGlove")})}), Between(10, 15))
                .PauseEvery(3, Wait(50))},
           40})
          .WithItemReward("Dagger"),
      Row(10, {70, 150}, {24, 18}, 650, 28, 2.85f, {Mon("Snakelet", 10).With(two).Times(6)},
          {Wait(30),
           {Calls(1, 39, Spawn({Mon("FlamingDragon", 12).With({Item("Bracer", 4)})}), Wait(5)).PauseEvery(3, Wait(30))},
           40})
          .WithItemReward("Emerald"),
      Row(11, {70, 150}, {24, 18}, 650, 28, 2.85f, {Mon("Snakelet", 10).With({Item("DeadlyPlant")})},
          {Wait(45),
           {Calls(1, 40, Spawn({Mon("InfernoDragon", 12).With({Item("Bracer", 4)})}), Wait(2)).PauseEvery(2, Wait(45))},
           41}),
      Row(12, {70, 150}, {24, 18}, 650, 28, 2.85f,
          {Mon("Snakelet", 10).With({Item("DeadlyPlant")}), Mon("Tamago", 10).With({Item("WarriorSword")}),
           Mon("Firefly", 10).With({Item("CriticalMallet")})},
          {Wait(45), {Calls(1, 40, Spawn({Mon("Flameboar", 12).With(orb)}), Wait(3)).PauseEvery(5, Wait(45))}, 41}),
      Row(13, {70, 150}, {24, 18}, 650, 28, 2.85f,
          {Mon("Flameboar", 10).With({Item("RegenerationRing")}), Mon("Flameboar", 10).With({Item("WarriorSword")}),
           Mon("Tamago", 10).With({Item("AegisShield")}), Mon("Firefly", 10).With({Item("GoldenBow")})},
          {Wait(40), {Calls(1, 39, Spawn({Mon("Bomb", 12).With(orb)}), Wait(20))}, 40}),
      // The script is code (Stage3_14 above).
      Row(14, {70, 150}, {24, 18}, 650, 28, 2, {Mon("Flameboar", 10).With(one).Times(4)}),
      Row(15, {70, 150}, {24, 18}, 650, 28, 2.85f, {Mon("FlamingDragon", 10).With(unc).Times(6)},
          {Wait(30), {Calls(1, 40, Spawn({Mon("Deivalos", 12).With(unc)}), Wait(10)).PauseEvery(4, Wait(30))}, 41}),
      Row(16, r16, l16, 1000, 30, 2.9f,
          {Mon("MagmaGolem", 10).With(unc).Times(2), Mon("Snakelet", 10).With(unc).Times(2),
           Mon("FlamingDragon", 10).With(unc).Times(2)},
          {Wait(20), {Calls(1, 40, Spawn({Mon("Minotos", 10).With(unc)}), Wait(1)).PauseEvery(2, Wait(20))}, 41}),
      Row(17, r16, l16, 1000, 30, 2.9f,
          {Mon("MagmaGolem", 10).With(unc).Times(2), Mon("Flameboar", 10).With(unc).Times(2),
           Mon("Tamago", 10).With(unc).Times(2)},
          {Wait(20), {Calls(1, 40, Spawn({Mon("Minotos", 10).With(unc)}), Wait(1)).PauseEvery(2, Wait(20))}, 41}),
      Row(18, r16, l16, 1000, 30, 2.9f,
          {Mon("Snakelet", 10).With(unc).Times(2), Mon("Minotos", 10).With(unc),
           Mon("Flameboar", 10).With(unc).Times(2), Mon("Tamago", 10).With(unc).Times(2), Mon("Firefly", 10).With(unc)},
          {Wait(20), {Calls(1, 40, Spawn({Mon("Minotos", 10).With(unc)}), Wait(1)).PauseEvery(2, Wait(20))}, 41}),
      Row(19, r16, l16, 1000, 30, 2.9f,
          {Mon("MagmaGolem", 10).With(unc).Times(2), Mon("Flameboar", 10).With(unc).Times(2),
           Mon("Tamago", 10).With(unc).Times(2), Mon("Firefly", 10).With(unc)},
          {Wait(20), {Calls(1, 40, Spawn({Mon("Minotos", 11).With(unc)}), Wait(1)).PauseEvery(2, Wait(20))}, 41}),
      Row(20, r16, l16, 1000, 30, 2.9f,
          {Mon("Firefly", 10).With({Item("GoldenBow")}), Mon("Firefly", 10).With({Item("CriticalMallet")}),
           Mon("Snakelet", 10).With({Item("DeadlyPlant")}), Mon("Snakelet", 10).With({Item("WarriorSword")}),
           Mon("Tamago", 10).With({Item("AegisShield")})},
          {Wait(18),
           {Calls(1, 40, Spawn({Mon("Minotos", 11).With({Item("AegisShield")})}), Wait(1)).PauseEvery(2, Wait(18))},
           41}),
      Row(21, {80, 170}, {28, 22}, 1300, 30, 2.9f,
          {Mon("Flameboar", 11).With(orb), Mon("Snakelet", 11).With(orb), Mon("MagmaGolem", 11).With(orb),
           Mon("Tamago", 11).With(orb), Mon("FireDragon", 11).With(orb), Mon("FlamingDragon", 11).With(orb)},
          {Wait(15), {Calls(1, 40, Spawn({Mon("Minotos", 11).With(orb)}), Wait(1)).PauseEvery(2, Wait(15))}, 41}),
      // The script is code (Stage3_22 above).
      Row(22, {80, 170}, {28, 22}, 1300, 30, 2.9f,
          {Mon("MagmaGolem", 11).With({Item("HealingOrb"), Item("Buckler", 3)}),
           Mon("Firefly", 11).With({Item("EvasiveBoots", 2)}), Mon("Firefly", 11).With({Item("Dagger", 4)}),
           Mon("FireDragon", 11).With({Item("Broadsword", 4)}), Mon("Tamago", 11).With({Item("Bracer", 3)})}),
      Row(23, {80, 170}, {28, 22}, 1300, 30, 2.9f,
          {Mon("Flameboar", 11).With({Item("WarriorSword", 2)}), Mon("Tamago", 11).With({Item("DeadlyPlant", 2)}),
           Mon("Firefly", 10).With({Item("Dagger", 4)}), Mon("MagmaGolem", 11).With({Item("WarriorSword", 4)}),
           Mon("FlamingDragon", 11).With({Item("RegenerationRing", 2)})},
          {Wait(15), {Calls(1, 30, Spawn({Mon("Minotos", 11).With(orb)}), Wait(1)).PauseEvery(2, Wait(15))}, 31}),
      Row(24, r24, l24, 1300, 30, 2.9f, {Mon("MagmaGolem", 11).With(unc2).Times(6)},
          {Wait(30), {Calls(1, 30, FourPicks(), Wait(1)).PauseEvery(2, Wait(30))}, 31}),
      Row(25, r24, l24, 1300, 30, 2.9f, {Mon("Hydralet", 11).With(unc2).Times(7)},
          {Wait(30), {Calls(1, 30, FourPicks(), Wait(1)).PauseEvery(2, Wait(30))}, 31}),
      Row(26, r24, l24, 1300, 30, 2.9f,
          {Mon("Flameboar", 12).With(unc2).Times(3), Mon("Tamago", 12).With(unc2).Times(4),
           Mon("Firefly", 12).With(unc2).Times(2)},
          {Wait(30), {Calls(1, 30, FourPicks(), Wait(1)).PauseEvery(2, Wait(30))}, 31}),
      Row(27, r24, l24, 1300, 30, 2.9f,
          {Mon("Flameboar", 12).With(unc2).Times(3), Mon("Tamago", 12).With(unc2).Times(3),
           Mon("Minotos", 12).With(unc2).Times(3)},
          {Wait(30), {Calls(1, 30, FourPicks(), Wait(1)).PauseEvery(2, Wait(30))}, 31}),
      Row(28, r24, l24, 1300, 30, 2.9f, {Mon("InfernoDragon", 12).With(unc2).Times(4)},
          {Wait(40),
           {Calls(1, 30, Spawn({Mon("Bomb", 12).With({Item("AdventurerBoots", 4)})}), Wait(1)).PauseEvery(2, Wait(40))},
           31}),
      Row(29, r24, l24, 1300, 30, 2.9f, {Mon("InfernoDragon", 12).With(unc2).Times(4)},
          {Wait(40),
           {Calls(1, 30, Spawn({Mon("Deivalos", 12).With({Uncommon(3)})}), Wait(1)).PauseEvery(2, Wait(40))},
           31}),
      Row(30, r24, l24, 1300, 30, 2.9f, {Mon("InfernoDragon", 12).With(unc2).Times(4)},
          {Wait(40),
           {Calls(1, 30, Spawn({Mon("Hydralet", 15).With({Uncommon(3)})}), Wait(1)).PauseEvery(2, Wait(40))},
           31}),
  };
  return t;
}

}  // namespace

// The reference stays valid for the rest of the program, which the stages depend on, as they refer
// to their row in place and do not copy it.
const DungeonTable& Dungeon3Table() {
  // The builder runs on the first call only. Its random picks are not settled at that point: the
  // table stores the rules, and kinds are drawn during the fight.
  static const DungeonTable table = BuildDungeon3();
  return table;
}

void RegisterDungeon3Stages(ClassRegistry<_Stage>& registry) {
  // Each key must match the stage number of its row. If one were dropped, that stage would fall
  // back to a TableStage whose row has no script; if one were mistyped, the class would run on
  // another row's pool and rewards.
  RegisterDungeonStages(registry, Dungeon3Table(), {{14, StageFactory<Stage3_14>()}, {22, StageFactory<Stage3_22>()}});
}
