// The battle controller on a real battle scene: set-up, mana, the clock and
// danger time, spawning and pools, seen monsters, mana drops, the end of the
// battle and the way back to the main menu.
#include "battle/BattleFixture.h"
#include "battle/BattleScene.h"
#include "battle/PrefabBase.h"
#include "battle/PrefabItemDrop.h"
#include "battle/PrefabProjectile.h"
#include "battle/PrefabMonsterSummon.h"
#include "campaign/Stage.h"
#include "campaign/StageManager.h"
#include "campaign/StageHost.h"
#include "campaign/StageRegistry.h"
#include "platform/Layers.h"
#include "rules/Misc.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "profile/BossManager.h"
#include "profile/ObjectSaved.h"
#include "rules/Monster.h"
#include "rules/MonsterRoster.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <typeinfo>

namespace {

// Runs whole battles on the loaded scene and compares the controller's public fields with the
// calls recorded by the fixture's services. A test starts a stage with StartBattle, usually lets
// the opening pass with StartPlaying, then sets fields, spawns units or steps time before it
// checks. Setting timers, mana and hit points by hand is how the tests reach late moments without
// playing up to them. The second group needs no battle: it registers the scene's templates in a
// bare engine and builds nodes from them. Its last test walks the stage scripts with a stub host
// to collect the templates they ask for.
class EngineTest : public battle_test::BattleFixture {};

// Length of one simulation step. Time checks allow about this much slack, because a test can
// notice an event only after the step in which it happened.
constexpr float kFrame = 1.0f / 30;

// The caller owns the result. Many tests pass *Make(...) straight to SpawnUnit, so the monster
// dies at the end of that statement; this works because the unit keeps a copy of its own.
std::unique_ptr<_Monster> Make(const char* kind, int level = 1) {
  auto monster = CreateMonster(kind);
  monster->level = level;
  return monster;
}

// Yaw in [0, 360).
float Yaw(const Node* node) {
  // fmod keeps the sign of its first argument, so -90 stays -90 here and the next line turns it
  // into 270. Without that step a unit facing -x could read as either number.
  float yaw = std::fmod(node->LocalEulerAngles().y, 360.0f);
  return yaw < 0 ? yaw + 360.0f : yaw;
}

int CountOf(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// --- set-up --------------------------------------------------------------------------------

TEST_F(EngineTest, SetUpBuildsTheFieldFromTheStageAndTheDeck) {
  StartBattle("2-3");
  EngineBattle& battle = Battle();
  EXPECT_EQ(EngineBattle::SharedEngineBattle, &battle);
  EXPECT_FALSE(battle.IsPlaying);
  EXPECT_EQ(battle.CurrentMana, 0);
  EXPECT_EQ(battle.BattleTimer, 180);
  EXPECT_EQ(battle.ThisStage, harness->Stage());

  // The bases hold slots 0 and 1 and ids 0 and 1 before a unit exists, which is why unit ids start
  // at 2. The size is asserted first because the next lines index the list.
  ASSERT_EQ(battle.ArrayDamageable.size(), 2u);
  ASSERT_EQ(battle.ArrayDamageable[0], battle.PlayerBase);
  ASSERT_EQ(battle.ArrayDamageable[1], battle.EnemyBase);
  EXPECT_EQ(battle.PlayerBase->uid, 0);
  EXPECT_EQ(battle.EnemyBase->uid, 1);
  EXPECT_EQ(battle.PlayerBase->ThisSide, 0);
  EXPECT_EQ(battle.PlayerBase->ThisHP, harness->Manager()->playerBaseCastle.basehp);
  EXPECT_EQ(battle.PlayerBase->ThisDamage, harness->Manager()->playerBaseCastle.basedamage);
  EXPECT_EQ(battle.PlayerBase->GetNode()->LocalPosition(), (Vec3{-9.5f, 0, 0}));
  EXPECT_EQ(battle.EnemyBase->ThisSide, 1);
  EXPECT_EQ(battle.EnemyBase->ThisHP, battle.ThisStage->BaseHP);
  EXPECT_EQ(battle.EnemyBase->GetNode()->LocalPosition(), (Vec3{9.5f, 0, 0}));
  EXPECT_EQ(battle.EnemyBase->GetNode()->Name(), "EnemyMine");  // the second dungeon's base

  // The fresh profile's deck: one Fire Dragon.
  EXPECT_TRUE(battle.ArrayPrefabMonsterSummon[0]->IsActive);
  EXPECT_EQ(battle.ArrayPrefabMonsterSummon[0]->ThisMonster->name, "Fire Dragon");
  for (int i = 1; i < BattleScene::kSummonButtonCount; ++i) {
    EXPECT_FALSE(battle.ArrayPrefabMonsterSummon[i]->GetNode()->ActiveSelf()) << i;
  }

  Node* root = battle.GetNode();
  EXPECT_EQ(root->Child(0)->Name(), "BackgroundStage2");
  EXPECT_TRUE(root->Child(0)->isStatic);
  ASSERT_FALSE(services.sound.music.empty());
  EXPECT_EQ(services.sound.music.front(), "Music/MusicStage2");
  EXPECT_EQ(battle.MainCamera->eventMask, battle.inputLayerMask);

  StartPlaying();
  // The window runs from one frame before the full second to three frames after it, which leaves
  // room for the steps StartPlaying needs to notice the start.
  EXPECT_NEAR(Now(), 1.0 + kFrame, 2 * kFrame);  // play starts one second after creation
}

TEST_F(EngineTest, WithoutAChosenStageTheFirstOfTheListIsFought) {
  // Starts far down the list on purpose: had it begun in 1-1, a reload that kept the old stage
  // would look the same as the fallback to the first one.
  StartBattle("1-12");
  BossManager& manager = *harness->Manager();
  StageManager* list = StageManager::sharedStageManager;
  ASSERT_NE(list, nullptr);
  ASSERT_FALSE(list->arrstage.empty());
  // Kept alive for the whole loop because the manager is handed only a raw pointer to it. Clearing
  // the dungeon name makes a stage that exists but counts as not chosen.
  auto unnamed = CreateStage("Stage1_05");
  unnamed->ThisDungeonName.clear();
  // The cast gives both list elements the type _Stage*; a bare nullptr beside a _Stage* would
  // leave the list without a single type to deduce.
  for (_Stage* chosen : {static_cast<_Stage*>(nullptr), unnamed.get()}) {
    manager.StageBattle = chosen;
    ASSERT_TRUE(harness->GetEngine().scenes.LoadSceneNow(BattleScene::kSceneName));
    // Battle() is asked again after the load, since a reference taken before it would belong to
    // the earlier scene.
    EXPECT_EQ(Battle().ThisStage, list->arrstage.front().get());
    EXPECT_EQ(Battle().ThisStage->GetClassName(), "Stage1_01");
    EXPECT_EQ(manager.StageBattle, Battle().ThisStage);
  }
}

TEST_F(EngineTest, PauseButtonStaysAwayInTheFirstThreeStages) {
  struct Case {
    const char* stage;
    bool shown;
  };
  // The last case has to be a stage that shows the button, because the tap after the loop uses
  // whichever battle the loop left running.
  for (Case c : {Case{"1-1", false}, Case{"1-3", false}, Case{"1-4", true}, Case{"2-1", true}}) {
    // Drops the previous battle before the next one is built, so that two harnesses do not exist
    // at once.
    harness.reset();
    StartBattle(c.stage);
    EXPECT_EQ(Battle().ButtonPause->ActiveSelf(), c.shown) << c.stage;
  }
  // The pause button opens the pause popup.
  StartPlaying();
  EXPECT_TRUE(Runner().Tap("ButtonPause"));
  EXPECT_EQ(services.popups.Count("pause"), 1);
}

// --- mana ----------------------------------------------------------------------------------

TEST_F(EngineTest, ManaComesOnePointAHalfSecondAndAtMostOneAFrame) {
  StartBattle("1-4");
  StartPlaying();
  EngineBattle& battle = Battle();
  battle.CurrentMana = 0;
  battle.TimerMana = 0;

  // Frame times in binary fractions, so the sums are exact.
  struct Frame {
    float dt;
    int mana;
    float carried;
  };
  // The threshold is inclusive and is tested once per update. The 1.5 s frame starts from 0, pays
  // one point and carries 1.0; two updates of length zero then pay the remaining two points, and
  // the third pays nothing.
  const Frame frames[] = {
      {0.75f, 1, 0.25f},  // longer than half a second: one point, the rest carries over
      {0.25f, 2, 0.0f},   {1.5f, 3, 1.0f},  {0.0f, 4, 0.5f}, {0.0f, 5, 0.0f},
      {0.0f, 5, 0.0f},    {0.125f, 5, 0.125f},
  };
  for (const Frame& f : frames) {
    // Calls Update directly, so the controller sees exactly the frame length in the table and
    // nothing else in the scene moves on.
    battle.Update(f.dt);
    EXPECT_EQ(battle.CurrentMana, f.mana) << f.dt;
    EXPECT_FLOAT_EQ(battle.TimerMana, f.carried) << f.dt;
  }
  EXPECT_EQ(battle.TextMana->text, "5");

  // Fifteen frames of the fixed step make one point.
  battle.TimerMana = 0;
  harness->Step(14);
  EXPECT_EQ(battle.CurrentMana, 5);
  harness->Step(1);
  EXPECT_EQ(battle.CurrentMana, 6);
}

TEST_F(EngineTest, ManaNeverPassesTheCapAndSpendingReachesZero) {
  StartBattle("1-4");
  StartPlaying();
  EngineBattle& battle = Battle();
  // Forgets what the opening reported, so the list compared below starts with the first change
  // made here.
  services.trace.mana.clear();

  // Written to the field directly, so the trace gets no entry for 99. Of the two half-second
  // updates the first reaches 100 and is heard; the second is held at the cap and leaves no entry,
  // and neither does the gain of 25.
  battle.CurrentMana = 99;
  battle.TimerMana = 0;
  battle.Update(0.5f);
  battle.Update(0.5f);
  EXPECT_EQ(battle.CurrentMana, 100);
  battle.GainMana(25);
  EXPECT_EQ(battle.CurrentMana, 100);
  battle.ReduceMana(100);
  EXPECT_EQ(battle.CurrentMana, 0);
  battle.GainMana(7.9f);  // pick-ups and abilities add whole points
  EXPECT_EQ(battle.CurrentMana, 7);
  EXPECT_EQ(battle.TextMana->text, "7");
  // The trace hears every change, and only changes.
  EXPECT_EQ(services.trace.mana, (std::vector<int>{100, 0, 7}));

  // The bar shows the share of the cap once its tween has run.
  RunSeconds(0.2f);
  // The tolerance is a little over one point's share of the bar, 1/100, so a point that arrives
  // while the tween runs does not break the check.
  EXPECT_NEAR(battle.BarMana->LocalScale().x, battle.CurrentMana / 100.0f, 0.011f);
}

// --- the clock and danger time ---------------------------------------------------------

TEST_F(EngineTest, DangerBannerAppearsWhenTheCountdownReadsThirty) {
  StartBattle("1-4");
  StartPlaying();
  EngineBattle& battle = Battle();
  battle.BattleTimer = 32;
  // Empties the part-second counter as well, so that the first tick comes a full second from now
  // and each RunSeconds(1) matches one tick.
  battle.timerPerSeconds = 0;
  RunSeconds(1);
  EXPECT_EQ(battle.BattleTimer, 31);
  EXPECT_FALSE(battle.BgDangerTime->ActiveSelf());
  EXPECT_EQ(battle.TextDangerTime->text, "Danger Time in 31 seconds");
  RunSeconds(1);
  EXPECT_EQ(battle.BattleTimer, 30);
  EXPECT_TRUE(battle.BgDangerTime->ActiveSelf());
  EXPECT_EQ(battle.TextDangerTime->text, "Danger Time in 30 seconds");
  RunSeconds(0.5f);
  EXPECT_NEAR(battle.BgDangerTime->LocalScale().x, 1.0f, 1e-4f);  // settled from 1.2
}

TEST_F(EngineTest, CountdownColourAlternatesEverySecondIntoDangerTime) {
  StartBattle("1-4");
  StartPlaying();
  EngineBattle& battle = Battle();
  battle.BattleTimer = 3;
  battle.timerPerSeconds = 0;
  const Color orange = Color::FromBytes(255, 207, 64);
  const Color red = Color::FromBytes(255, 64, 64);
  struct Tick {
    int timer;
    Color colour;
    const char* text;
  };
  // Even readings are red and odd ones orange, and this has to hold below zero too. In C++ -1 % 2
  // is -1, not 1, so a colour rule that compares the remainder with 1 would go wrong in the rows
  // after zero.
  for (Tick t : {Tick{2, red, "Danger Time in 2 seconds"}, Tick{1, orange, "Danger Time in 1 seconds"},
                 Tick{0, red, "DANGER TIME!!"}, Tick{-1, orange, "DANGER TIME!!"}, Tick{-2, red, "DANGER TIME!!"},
                 Tick{-3, orange, "DANGER TIME!!"}}) {
    RunSeconds(1);
    // Fatal on purpose: if the clock is off by one, every colour and text after it would fail as
    // well and hide the cause.
    ASSERT_EQ(battle.BattleTimer, t.timer);
    EXPECT_EQ(battle.TextDangerTime->color, t.colour) << t.timer;
    EXPECT_EQ(battle.TextDangerTime->text, t.text) << t.timer;
  }
}

TEST_F(EngineTest, DangerTimeSendsBurstsStartingOneSecondAfterZero) {
  StartBattle("1-4");
  StartPlaying();
  EngineBattle& battle = Battle();
  battle.PlayerBase->ThisHP = battle.PlayerBase->ThisMaxHP = 1000000;  // outlasts the dragons
  // One second before zero, so the switch to danger time happens within the two seconds allowed
  // below.
  battle.BattleTimer = 1;
  battle.timerPerSeconds = 0;

  ASSERT_TRUE(RunUntil([&] { return battle.BattleTimer == 0; }, 2));
  const double zero = Now();
  EXPECT_EQ(services.sound.music.back(), "Music/DangerTime");

  std::vector<double> arrivals;
  // Starts behind the units already recorded, so that only arrivals after the clock read zero are
  // looked at.
  size_t seen = services.trace.spawns.size();
  // The slowest permitted run has five short gaps of 5 s and two long ones of 20 s after the first
  // second, 66 s in all, so 90 s stops a stalled battle without cutting off a slow one.
  while (arrivals.size() < 8 && Now() - zero < 90) {
    harness->Step(1);
    for (; seen < services.trace.spawns.size(); ++seen) {
      const PrefabMonsterBattle* unit = services.trace.spawns[seen];
      // The stage's own script may send enemies in the meantime; filtering by side and name keeps
      // those out of the timing.
      if (unit->ThisSide == 1 && unit->ThisMonster->name == "Inferno Dragon") arrivals.push_back(Now());
    }
  }
  ASSERT_EQ(arrivals.size(), 8u);
  EXPECT_NEAR(arrivals[0] - zero, 1.0, kFrame + 1e-6);
  EXPECT_EQ(services.trace.dangers, 1);
  EXPECT_EQ(battle.ThisStage->GetDangerTimeMonster()->level, harness->Manager()->GetPlayerLevel());

  // A burst of four, then bursts of three, each followed by a long pause.
  const bool longPause[] = {false, false, false, true, false, false, true};
  for (int i = 0; i < 7; ++i) {
    double gap = arrivals[i + 1] - arrivals[i];
    // Gaps within a burst last 2 to 5 s and pauses between bursts 17 to 20 s. Both have the same 3
    // s spread, so one upper bound serves for both.
    double low = longPause[i] ? 17.0 : 2.0;
    EXPECT_GE(gap, low - kFrame) << i;
    EXPECT_LE(gap, low + 3.0 + kFrame) << i;
  }
}

// --- spawning ----------------------------------------------------------------------------

TEST_F(EngineTest, SpawnPlacesACopyAtTheSidesEntrance) {
  StartBattle("1-4");
  StartPlaying();
  EngineBattle& battle = Battle();
  auto enemy = Make("EarthGolem", 4);
  PrefabMonsterBattle* unit = battle.SpawnUnit(*enemy, 1);
  ASSERT_NE(unit, nullptr);
  // Checks for a separate object, not merely equal values. The spawned unit can then change its
  // level without touching the monster it was made from.
  EXPECT_NE(unit->ThisMonster.get(), enemy.get());
  EXPECT_EQ(unit->ThisMonster->level, 4);
  EXPECT_EQ(unit->ThisSide, 1);
  Vec3 at = unit->GetNode()->LocalPosition();
  EXPECT_FLOAT_EQ(at.x, 7.5f);
  EXPECT_FLOAT_EQ(at.y, 0);
  EXPECT_LE(std::abs(at.z), 2.2f);
  EXPECT_NEAR(Yaw(unit->GetNode()), 270.0f, 1e-3f);  // a quarter turn toward -x
  // countMonster has already moved past this unit, so its own number is one less. The id adds 2 to
  // that number because the two bases hold 0 and 1.
  EXPECT_EQ(unit->GetNode()->Name(), "Earth Golem 1 | " + std::to_string(battle.countMonster - 1));
  EXPECT_EQ(unit->uid, 2 + battle.countMonster - 1);
  EXPECT_EQ(services.trace.spawns.back(), unit);

  // The copy is the unit's own: changing it leaves the original alone.
  unit->ThisMonster->level = 9;
  EXPECT_EQ(enemy->level, 4);

  PrefabMonsterBattle* ally = battle.SpawnUnit(*Make("FireDragon"), 0);
  EXPECT_FLOAT_EQ(ally->GetNode()->LocalPosition().x, -7.5f);
  EXPECT_NEAR(Yaw(ally->GetNode()), 90.0f, 1e-3f);
}

TEST_F(EngineTest, DummiesAndTurretsStandFurtherIn) {
  StartBattle("1-4");
  StartPlaying();
  struct Case {
    const char* kind;
    int side;
    float nearest, furthest;  // distance in from the entrance
  };
  // The practice dummy never walks either: both shifts.
  for (Case c : {Case{"PracticeDummy", 1, 1.4f, 3.2f}, Case{"FlowerPot", 0, 0.1f, 1.4f}, Case{"Bee", 1, 0, 0}}) {
    // The shift varies from spawn to spawn, so a single unit could land in range by luck; twenty
    // give the bounds a real trial.
    for (int i = 0; i < 20; ++i) {
      PrefabMonsterBattle* unit = Battle().SpawnUnit(*Make(c.kind), c.side);
      // Taking the absolute value measures inward from either entrance, so one formula serves both
      // sides.
      float in = 7.5f - std::abs(unit->GetNode()->LocalPosition().x);
      EXPECT_GE(in, c.nearest - 1e-4f) << c.kind;
      EXPECT_LE(in, c.furthest + 1e-4f) << c.kind;
    }
  }
}

TEST_F(EngineTest, DeadBodiesAreNotReusedUntilTheyHaveLeftTheField) {
  StartBattle("1-4");
  StartPlaying();
  EngineBattle& battle = Battle();
  auto flora = Make("Flora");
  PrefabMonsterBattle* first = battle.SpawnUnit(*flora, 1);
  int firstUid = first->uid;
  // Killing the unit does not free it. Its node stays active while the body lies there, and the
  // pool goes by the node, so the next spawn of the same kind has to build a second unit.
  first->KillUnit();
  ASSERT_TRUE(first->GetNode()->ActiveSelf());  // the body lies there for two seconds

  PrefabMonsterBattle* second = battle.SpawnUnit(*flora, 1);
  EXPECT_NE(second, first);
  // Counted after the second unit was built, so that the final size shows what the bee and the
  // third spawn added.
  size_t pooled = battle.ArrayDamageable.size();

  // Just past the two seconds a body lies there, after which its node is switched off and the unit
  // may be taken again.
  RunSeconds(2.1f);
  ASSERT_FALSE(first->GetNode()->ActiveSelf());
  // Another kind never takes the free body.
  PrefabMonsterBattle* bee = battle.SpawnUnit(*Make("Bee"), 1);
  EXPECT_NE(bee, first);
  PrefabMonsterBattle* third = battle.SpawnUnit(*flora, 1);
  EXPECT_EQ(third, first);
  EXPECT_EQ(battle.ArrayDamageable.size(), pooled + 1);  // only the bee was new
  EXPECT_TRUE(third->IsAlive());
  // The pointer equals the one from the first life, so code that remembers a unit across its death
  // needs the uid to tell the two lives apart.
  EXPECT_NE(third->uid, firstUid);  // a new life, a new id
}

TEST_F(EngineTest, SummonOfAnotherKindWakesLivingAlliesThatListen) {
  StartBattle("1-4");
  StartPlaying();
  EngineBattle& battle = Battle();
  const MonsterKindRow* aimBot = FindMonsterKind("AimBot");
  ASSERT_NE(aimBot, nullptr);
  // The hook is kept by kind and outlives this test, so the previous one is put aside; saved stays
  // empty if there was none.
  AbilityTriggerHook saved;
  if (const AbilityTriggerHook* existing = FindAbilityTriggerHook(*aimBot)) saved = *existing;
  std::vector<Damageable*> woken;
  // The lambda refers to the local list woken, so it must not stay installed once this test
  // returns.
  SetAbilityTriggerHook("AimBot", [&](_Monster&, Damageable* unit, std::string_view) { woken.push_back(unit); });

  PrefabMonsterBattle* a = battle.SpawnUnit(*Make("AimBot"), 0);
  PrefabMonsterBattle* b = battle.SpawnUnit(*Make("AimBot"), 0);
  EXPECT_TRUE(woken.empty());  // neither its own summon nor one of the same kind
  battle.SpawnUnit(*Make("FireDragon"), 0);
  // Both listeners hear a single summon, in the order in which they were spawned.
  EXPECT_EQ(woken, (std::vector<Damageable*>{a, b}));
  battle.SpawnUnit(*Make("Flora"), 1);  // the enemy's summons do not count
  EXPECT_EQ(woken.size(), 2u);
  a->KillUnit();
  battle.SpawnUnit(*Make("Bee"), 0);
  EXPECT_EQ(woken, (std::vector<Damageable*>{a, b, b}));

  // Has to be reached on every path. The checks since the hook was installed are therefore
  // EXPECTs, because a failing ASSERT would return early and leave a hook that points at a dead
  // local.
  SetAbilityTriggerHook("AimBot", saved);
}

TEST_F(EngineTest, RandomEnemyIsALivingEnemyUnitNeverABase) {
  StartBattle("1-4");
  StartPlaying();
  EngineBattle& battle = Battle();
  // The enemy base is already on the field at this point, so a null result shows that bases are
  // passed over. No frame is stepped in this test, so scripted enemies cannot join in either.
  EXPECT_EQ(battle.GetRandomEnemy(), nullptr);
  battle.SpawnUnit(*Make("FireDragon"), 0);
  EXPECT_EQ(battle.GetRandomEnemy(), nullptr);

  PrefabMonsterBattle* e1 = battle.SpawnUnit(*Make("Flora"), 1);
  PrefabMonsterBattle* e2 = battle.SpawnUnit(*Make("Bee"), 1);
  PrefabMonsterBattle* e3 = battle.SpawnUnit(*Make("Breeze"), 1);
  std::map<Damageable*, int> picks;
  // With 4000 picks a true half strays by about 0.008, so the tolerance of 0.04 is roughly five
  // times the usual error.
  for (int i = 0; i < 4000; ++i) ++picks[battle.GetRandomEnemy()];
  // The last candidate half the time, the one before it a quarter ...
  EXPECT_NEAR(picks[e3] / 4000.0, 0.5, 0.04);
  EXPECT_NEAR(picks[e2] / 4000.0, 0.25, 0.04);
  // The shares fit a walk in which each later candidate replaces the current pick on a coin toss.
  // The first is taken without a toss and survives two, 1/2 x 1/2, which gives it the same quarter
  // as the second.
  EXPECT_NEAR(picks[e1] / 4000.0, 0.25, 0.04);
  // A null result or a base would have added a fourth key, so this also shows that each pick was
  // one of the three.
  EXPECT_EQ(picks.size(), 3u);

  e3->KillUnit();
  for (int i = 0; i < 200; ++i) EXPECT_NE(battle.GetRandomEnemy(), e3);
}

// --- seen monsters and summon counters ----------------------------------------------------

TEST_F(EngineTest, SummoningTwiceGivesOneSeenEntryAndACountOfTwo) {
  StartBattle("1-4");
  StartPlaying();
  EngineBattle& battle = Battle();
  for (int i = 0; i < 2; ++i) {
    // Both the price and the cooldown are dealt with in each round; otherwise the second tap would
    // meet a button that is not ready yet.
    battle.GainMana(100);
    battle.ReduceSummonCooldown(0, 99);
    // Separates a button that was not ready from a tap that did not reach it, which would
    // otherwise look alike.
    ASSERT_TRUE(battle.ArrayPrefabMonsterSummon[0]->canclick);
    ASSERT_TRUE(Runner().Tap(BattleScene::SummonButtonName(0)));
  }
  EXPECT_EQ(CountOf(battle.MonsterEnemyNames, "Fire Dragon"), 1);
  ASSERT_NE(battle.GetSaveObject("Fire Dragon"), nullptr);
  // Counters are stored as text, so the count is compared with a string.
  EXPECT_EQ(battle.GetSaveObject("Fire Dragon")->datas, "2");
  EXPECT_EQ(battle.GetSaveObject("Fire Dragon")->category, enumCategory::None);
  battle.SpawnUnit(*Make("EarthGolem"), 1);
  EXPECT_EQ(CountOf(battle.MonsterEnemyNames, "Earth Golem"), 1);

  battle.EnemyBase->KillUnit();  // a win: the counters go into the profile
  BossManager& manager = *harness->Manager();
  // In the battle the counter goes by the monster's name; the profile key puts Summon in front and
  // drops the space, so \"Fire Dragon\" becomes SummonFireDragon.
  EXPECT_EQ(manager.GetIntSaveObject("SummonFireDragon"), 2);
  EXPECT_EQ(services.quests.Total(enumQuestObjective::SummonMonster), 2);
  EXPECT_EQ(services.quests.steps.front().options, "Fire Dragon");
  std::string library = manager.GetMonsterLibraryData();
  // The comma belongs to the search text: it marks the end of an entry, so a longer name that
  // merely begins with FireDragon does not match.
  EXPECT_NE(library.find("FireDragon,"), std::string::npos);
  EXPECT_NE(library.find("EarthGolem,"), std::string::npos);
}

TEST_F(EngineTest, SummonCountersReadGarbageAsZero) {
  StartBattle("1-4");
  EngineBattle& battle = Battle();
  battle.AddMonsterCount("Bee", 1);
  // Text that is not a number counts as 0, so adding 3 gives \"3\", and the earlier count of 1 is
  // lost.
  battle.GetSaveObject("Bee")->datas = "lots";
  battle.AddMonsterCount("Bee", 3);
  EXPECT_EQ(battle.GetSaveObject("Bee")->datas, "3");
  EXPECT_EQ(battle.GetSaveObject("bee"), nullptr);  // names compare exactly
}

// --- mana drops --------------------------------------------------------------------------

struct DropRoller {
  EngineBattle& battle;
  std::unique_ptr<_Monster> attacker;
  Damageable& victim;

  DropRoller(EngineBattle& b, int luck) : battle(b), attacker(CreateMonster("Bee")), victim(*b.EnemyBase) {
    attacker->luck = static_cast<float>(luck);
    // Leaves the luck passed in as the only source, so that the expected bounds can be worked out
    // from it.
    attacker->growthluck = 0;
  }
  // One roll from a given bonus; returns the growth (or -1 for a drop).
  int Roll(int pseudo) {
    battle.PseudoRandomDrop = pseudo;
    // A name left from an earlier roll would be read as a new drop.
    victim.DropItemOnDead.clear();
    battle.RollManaDrop(*attacker, victim);
    // Growth is zero or more, so -1 cannot be mistaken for a miss. On a drop the bonus has been
    // reset, and the difference would mean nothing.
    return victim.DropItemOnDead.empty() ? battle.PseudoRandomDrop - pseudo : -1;
  }
};

TEST_F(EngineTest, MissedDropsGrowTheNextChanceByLuckAndClock) {
  StartBattle("1-12");
  // A set seed makes the rolls the same in every run, so the exact extremes checked below do not
  // depend on chance.
  Random::Seed(99);
  struct Case {
    int luck, timer, low, high;
  };
  // The bounds fit luck/2 to 2 x luck with up to 60 s left, luck/2 to 1.8 x luck up to 120 s, and
  // luck/3 to 1.4 x luck above that, with fractions dropped. Luck 7 at 150 s gives 2.33 and 9.8,
  // hence 2 and 9. The pairs 60/61 and 120/121 pin the two borders.
  const Case cases[] = {
      {30, 60, 15, 60},  {30, 61, 15, 54}, {30, 120, 15, 54}, {30, 121, 10, 42},
      {7, -20, 3, 14},   {7, 100, 3, 12},  {7, 150, 2, 9},    {0, 150, 0, 0},
  };
  for (const Case& c : cases) {
    Battle().BattleTimer = c.timer;
    DropRoller roller(Battle(), c.luck);
    // Both start outside the possible range, so the first roll replaces them.
    int low = 1000, high = -1;
    // The exact lowest and highest growth must turn up, not just values between them, which takes
    // many rolls.
    for (int i = 0; i < 3000; ++i) {
      int growth = roller.Roll(-1000);  // far below any roll: always a miss
      ASSERT_GE(growth, 0);
      low = std::min(low, growth);
      high = std::max(high, growth);
    }
    EXPECT_EQ(low, c.low) << "luck " << c.luck << " timer " << c.timer;
    EXPECT_EQ(high, c.high) << "luck " << c.luck << " timer " << c.timer;
  }
}

TEST_F(EngineTest, ADropResetsTheBonusAndPicksItsSize) {
  StartBattle("1-12");
  Random::Seed(5);
  DropRoller roller(Battle(), 10);
  std::map<std::string, int> kinds;
  for (int i = 0; i < 3000; ++i) {
    ASSERT_EQ(roller.Roll(100), -1);  // a bonus of 100 always drops
    EXPECT_EQ(Battle().PseudoRandomDrop, 0);
    ++kinds[roller.victim.DropItemOnDead];
  }
  // Exactly three sizes may appear; the shares below add up to 1, so no room is left for a fourth.
  ASSERT_EQ(kinds.size(), 3u);
  EXPECT_NEAR(kinds["Drop25Mana"] / 3000.0, 0.15, 0.03);
  EXPECT_NEAR(kinds["Drop20Mana"] / 3000.0, 0.30, 0.03);
  EXPECT_NEAR(kinds["Drop15Mana"] / 3000.0, 0.55, 0.03);

  // Luck alone: a third of it in percent (luck 10 gives 3 %).
  DropRoller plain(Battle(), 10);
  Battle().BattleTimer = 180;
  int drops = 0;
  // Each call sets the bonus back to 0, so growth from misses does not pile up and the share
  // measures luck alone.
  for (int i = 0; i < 6000; ++i) drops += plain.Roll(0) == -1 ? 1 : 0;
  EXPECT_NEAR(drops / 6000.0, 0.03, 0.01);
}

TEST_F(EngineTest, TheBonusBuildsUpOverAStreakOfMisses) {
  StartBattle("1-12");
  Random::Seed(21);
  EngineBattle& battle = Battle();
  battle.BattleTimer = 150;
  DropRoller roller(battle, 30);
  battle.PseudoRandomDrop = 0;
  int streak = 0;
  while (streak < 100) {
    // Roll is not used here because it overwrites the bonus, and this test needs the bonus to
    // carry over from one miss to the next.
    int before = battle.PseudoRandomDrop;
    roller.victim.DropItemOnDead.clear();
    battle.RollManaDrop(*roller.attacker, roller.victim);
    if (!roller.victim.DropItemOnDead.empty()) break;
    // Luck 30 at 150 s grows by at least 30/3 = 10 a miss. After ten misses the bonus is therefore
    // 100 or more, which always drops, and the limit of 100 rounds only stops a loop that does not
    // grow.
    EXPECT_GE(battle.PseudoRandomDrop, before + 10);
    ++streak;
  }
  EXPECT_LT(streak, 100);  // the chance climbs past every roll soon enough
  EXPECT_EQ(battle.PseudoRandomDrop, 0);
}

TEST_F(EngineTest, StagesWithoutRewardsRollNoDrops) {
  StartBattle("1-12");
  // Makes sure the flag set on the next line is what changes the outcome.
  ASSERT_EQ(Battle().ThisStage->NoRewardAds, 0);
  Battle().ThisStage->NoRewardAds = 1;
  DropRoller roller(Battle(), 99);
  // A bonus of 100 would otherwise drop for certain. The result 0 means neither a drop nor any
  // growth, so the roll was skipped as a whole and the bonus kept.
  EXPECT_EQ(roller.Roll(100), 0);
  EXPECT_EQ(Battle().PseudoRandomDrop, 100);
}

// --- pools -----------------------------------------------------------------------------------

TEST_F(EngineTest, ShotsAndPickUpsComeBackFromTheirPools) {
  StartBattle("1-4");
  EngineBattle& battle = Battle();
  PrefabProjectile* shot = battle.GetProjectile("BaseProjectile1");
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->GetNode()->Name(), "BaseProjectile1");
  EXPECT_NE(battle.GetProjectile("BaseProjectile1"), shot);  // still in flight: a second one
  // Switching the node off is what returns a shot to its pool; the pointer stays valid and the
  // next request for that name gets the same object.
  shot->GetNode()->SetActive(false);
  EXPECT_EQ(battle.GetProjectile("BaseProjectile1"), shot);
  EXPECT_NE(battle.GetProjectile("BudProjectile"), shot);
  Log::Capture quiet;  // a missing template is logged
  EXPECT_EQ(battle.GetProjectile("NoSuchProjectile"), nullptr);
  EXPECT_TRUE(quiet.Contains("NoSuchProjectile"));

  PrefabItemDrop* drop = battle.CreateItemDrop("Drop20Mana", 1, 0.5f, 2);
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(drop->ItemAmount, 20);
  EXPECT_EQ(drop->GetNode()->Position(), (Vec3{1, 0.5f, 2}));
  drop->GetNode()->SetActive(false);
  // The second request names another place, yet the same object comes back, and the next check
  // shows it was switched on again.
  EXPECT_EQ(battle.CreateItemDrop("Drop20Mana", -3, 0, 0), drop);
  EXPECT_TRUE(drop->GetNode()->ActiveSelf());
  EXPECT_NE(battle.CreateItemDrop("Drop15Mana", 0, 0, 0), drop);
  // Three requests left two objects: the reused 20 and one 15.
  EXPECT_EQ(battle.ArrayPrefabItemDrop.size(), 2u);
}

TEST_F(EngineTest, TappingAPickUpOnTheLaneAddsItsMana) {
  StartBattle("1-4");
  StartPlaying();
  EngineBattle& battle = Battle();
  battle.CurrentMana = 10;
  PrefabItemDrop* drop = battle.CreateItemDrop("Drop25Mana", 2, 0, -1);
  RunSeconds(0.5f);  // it pops up to full size
  EXPECT_TRUE(Runner().Tap(drop->GetNode()));
  // Not an exact 35, since the clock may have added a point during the half second of waiting.
  EXPECT_GE(battle.CurrentMana, 35);
  EXPECT_FALSE(drop->GetNode()->ActiveSelf());
}

// --- the end of the battle ----------------------------------------------------------------

TEST_F(EngineTest, AWinEndsTheBattleOnce) {
  StartBattle("1-4");
  StartPlaying();
  EngineBattle& battle = Battle();
  PrefabMonsterBattle* ally = battle.SpawnUnit(*Make("FireDragon"), 0);
  PrefabMonsterBattle* enemy = battle.SpawnUnit(*Make("Flora"), 1);
  // Switched on by hand so that there is an arrow for the end of the battle to hide.
  battle.TutorialArrow1->SetActive(true);
  const int timeLeft = battle.BattleTimer;

  // Destroying the base already ends the battle. The explicit GameOver after it must change
  // nothing, which is why the popup, quest and event counts below are all exactly one.
  battle.EnemyBase->KillUnit();
  battle.GameOver();

  EXPECT_FALSE(battle.IsPlaying);
  EXPECT_FALSE(battle.IsInvoking());  // spawner, script and danger time are all off
  EXPECT_EQ(services.popups.Count("win"), 1);
  EXPECT_EQ(services.popups.Count("lose"), 0);
  EXPECT_EQ(services.quests.Total(enumQuestObjective::ClearStages), 1);
  EXPECT_EQ(services.trace.winners, (std::vector<int>{0}));
  ASSERT_EQ(services.analytics.events.size(), 1u);
  EXPECT_EQ(services.analytics.events[0].name, "Silent Forest 1_Win");
  EXPECT_EQ(services.analytics.events[0].parameters,
            (IAnalyticsService::Parameters{{"Stage", "Stage 1-4"}, {"TimeLeft", std::to_string(timeLeft)}}));
  EXPECT_EQ(services.analytics.social, (std::vector<std::string>{"Silent Forest 1_Win Stage 1-4 " +
                                                                 std::to_string(timeLeft)}));
  EXPECT_FALSE(battle.TutorialArrow1->ActiveSelf());

  // Winners pose, losers fall; nobody takes part any more.
  EXPECT_TRUE(ally->IsAlive());
  EXPECT_FALSE(ally->IsActive);
  EXPECT_EQ(ally->ThisAnimator->TriggerCount("Win"), 1);
  EXPECT_FALSE(enemy->IsAlive());

  RunSeconds(3);
  // Just the two units spawned by hand: three more seconds bring nothing from the stage script.
  EXPECT_EQ(services.trace.spawns.size(), 2u);  // no more enemies come
}

TEST_F(EngineTest, ALossKillsThePlayersUnitsAndReportsTheStage) {
  StartBattle("1-4");
  StartPlaying();
  EngineBattle& battle = Battle();
  PrefabMonsterBattle* ally = battle.SpawnUnit(*Make("FireDragon"), 0);
  PrefabMonsterBattle* enemy = battle.SpawnUnit(*Make("Flora"), 1);
  battle.PlayerBase->TakeDamage(100000, "");

  // Comparing the whole list also rules out a win popup or a second loss popup.
  EXPECT_EQ(services.popups.calls, (std::vector<std::string>{"lose"}));
  EXPECT_EQ(services.trace.winners, (std::vector<int>{1}));
  ASSERT_EQ(services.analytics.events.size(), 1u);
  EXPECT_EQ(services.analytics.events[0].name, "Silent Forest 1_Lose");
  EXPECT_EQ(services.quests.Total(enumQuestObjective::ClearStages), 0);
  EXPECT_FALSE(ally->IsAlive());
  EXPECT_TRUE(enemy->IsAlive());
  EXPECT_EQ(enemy->ThisAnimator->TriggerCount("Win"), 1);
}

TEST_F(EngineTest, AStageWonBeforeSendsNoStageEvent) {
  StartBattle("1-4");
  StartPlaying();
  Battle().ThisStage->SetHasWin();
  Battle().EnemyBase->KillUnit();
  EXPECT_EQ(services.popups.Count("win"), 1);
  EXPECT_TRUE(services.analytics.events.empty());
  EXPECT_TRUE(services.analytics.social.empty());
  // The quest step does not depend on whether the stage was won before; only the analytics event
  // and the social post are held back.
  EXPECT_EQ(services.quests.Total(enumQuestObjective::ClearStages), 1);
}

TEST_F(EngineTest, EveryThirdReturnToTheMenuShowsAnInterstitial) {
  StartBattle("1-4");
  EngineBattle& battle = Battle();
  BossManager& manager = *harness->Manager();
  struct Return {
    bool dontShowAds;
    int ads;    // interstitials shown so far
    int saved;  // "DoneBattleCount" afterwards
  };
  // The sixth return raises the count to 3 but may not show an ad, so 3 is kept. The seventh makes
  // it 4 and still shows one, so the rule is at least three, not exactly three. Showing an ad sets
  // the count back to 0.
  const Return returns[] = {{false, 0, 1}, {false, 0, 2}, {false, 1, 0}, {false, 1, 1}, {false, 1, 2},
                            {true, 1, 3},  {false, 2, 0}, {true, 2, 1}};
  int n = 0;
  for (const Return& r : returns) {
    // The same battle can return again and again because the popup service only records the
    // request to load the menu.
    battle.BackToMainMenu(r.dontShowAds);
    ++n;
    EXPECT_EQ(static_cast<int>(services.ads.interstitials.size()), r.ads) << n;
    EXPECT_EQ(manager.GetIntSaveObject("DoneBattleCount"), r.saved) << n;
    EXPECT_EQ(services.popups.Count("load Scenes/SceneMain"), n);
  }
  EXPECT_EQ(services.ads.interstitials.front(), "DoneStage");
}

TEST_F(EngineTest, LaterStagesSometimesCountAReturnTwice) {
  struct Case {
    const char* stage;
    double twice;  // share of returns counted twice
  };
  for (Case c : {Case{"1-9", 0.0}, Case{"1-10", 0.4}, Case{"2-1", 0.4}}) {
    harness.reset();
    StartBattle(c.stage);
    BossManager& manager = *harness->Manager();
    int twice = 0;
    for (int i = 0; i < 1000; ++i) {
      // Starting each round from 0 makes a stored 2 mean that this one return counted twice.
      manager.SetSaveObject("DoneBattleCount", 0, enumCategory::PlayerProgress);
      // Ads are held back so that the counter is not reset by one before it is read.
      Battle().BackToMainMenu(true);
      twice += manager.GetIntSaveObject("DoneBattleCount") == 2 ? 1 : 0;
    }
    EXPECT_NEAR(twice / 1000.0, c.twice, 0.05) << c.stage;
  }
}

// --- the stage script's requests and the boss warning -------------------------------------

TEST_F(EngineTest, StageRequestsReachTheBarTheArrowAndThePopups) {
  StartBattle("1-4", {{"Bee", 1, {}}, {"FireDragon", 1, {}}});
  StartPlaying();
  EngineBattle& battle = Battle();
  PrefabMonsterSummon* second = battle.ArrayPrefabMonsterSummon[1];
  ASSERT_TRUE(second->IsOnCooldown());
  battle.ReduceSummonCooldown(1, 50);
  EXPECT_FALSE(second->IsOnCooldown());
  // Index 9 lies outside the deck buttons; the call has to return without touching any of them.
  battle.ReduceSummonCooldown(9, 50);  // no such button: nothing happens

  battle.ShowTutorialArrowOverButton(1);
  ASSERT_TRUE(battle.TutorialArrow1->ActiveSelf());
  // Both points are turned into the canvas's own space first, so the expected height can be stated
  // in canvas pixels, whatever the canvas's place and scale in the world.
  Vec3 arrow = battle.CanvasUI->InverseTransformPoint(battle.TutorialArrow1->Position());
  Vec3 button = battle.CanvasUI->InverseTransformPoint(second->GetNode()->Get<RectTransform>()->WorldCenter());
  EXPECT_NEAR(arrow.x, button.x, 1e-3f);
  EXPECT_NEAR(arrow.y - button.y, 1.8f * BattleScene::kCanvasPixelsPerUnit, 1e-3f);

  // It bobs above its place, and moved to another button it bobs there.
  auto arrowOverButton = [&](int index) {
    Vec3 at = battle.CanvasUI->InverseTransformPoint(battle.TutorialArrow1->Position());
    Vec3 under = battle.CanvasUI->InverseTransformPoint(
        battle.ArrayPrefabMonsterSummon[index]->GetNode()->Get<RectTransform>()->WorldCenter());
    // Takes away the button's centre and the arrow's resting height, so the result is the bob
    // alone: zero at rest and positive above it.
    return at - under - Vec3{0, 1.8f * BattleScene::kCanvasPixelsPerUnit, 0};
  };
  float lowest = 1e9f, highest = -1e9f;
  for (int frame = 0; frame < 60; ++frame) {
    Runner().Step();
    Vec3 offset = arrowOverButton(1);
    EXPECT_NEAR(offset.x, 0, 0.05f);
    lowest = std::min(lowest, offset.y);
    highest = std::max(highest, offset.y);
  }
  // The bob only rises from the resting place, so the arrow does not dip toward the button it
  // points at.
  EXPECT_GE(lowest, -1e-3f);
  EXPECT_GT(highest - lowest, 10) << "the arrow does not bob";
  EXPECT_LT(highest, 30);
  battle.ShowTutorialArrowOverButton(0);
  for (int frame = 0; frame < 30; ++frame) {
    Runner().Step();
    Vec3 offset = arrowOverButton(0);
    // If the bob still swung about the earlier position, x would be off by the distance between
    // the two buttons.
    EXPECT_NEAR(offset.x, 0, 0.05f);
    EXPECT_GE(offset.y, -1e-3f);
    EXPECT_LT(offset.y, 30);
  }

  battle.ShowBattleTips("Stage 5 Tips");
  battle.ShowElementTutorial();
  EXPECT_EQ(services.popups.Count("tip Stage 5 Tips"), 1);
  EXPECT_EQ(services.popups.Count("element tutorial"), 1);
  EXPECT_EQ(battle.GetPlayerLevel(), harness->Manager()->GetPlayerLevel());
}

TEST_F(EngineTest, NoArrowOverTheEmptySlotOfASmallerDeck) {
  // A new player's deck of one in the stage that points at the second
  // button: the arrow waits for the dragon's button to be ready instead.
  StartBattle("1-2", {{"FireDragon", 1, {}}});
  StartPlaying();
  EngineBattle& battle = Battle();
  // Clears any arrow the stage itself has put up, so that the next check judges only the request
  // for button 1.
  battle.HideTutorialArrow();
  battle.ShowTutorialArrowOverButton(1);
  EXPECT_FALSE(battle.TutorialArrow1->ActiveSelf());
  battle.CurrentMana = 100;
  battle.ReduceSummonCooldown(0, 99);
  // Nobody asks for button 0 here. The request for the empty slot is remembered, and the refresh
  // places the arrow once the dragon's button has both mana and cooldown met.
  battle.RefreshAllPrefabSummon();
  ASSERT_TRUE(battle.TutorialArrow1->ActiveSelf());
  Vec3 arrow = battle.CanvasUI->InverseTransformPoint(battle.TutorialArrow1->Position());
  Vec3 button = battle.CanvasUI->InverseTransformPoint(
      battle.ArrayPrefabMonsterSummon[0]->GetNode()->Get<RectTransform>()->WorldCenter());
  EXPECT_NEAR(arrow.x, button.x, 1e-3f);
}

TEST_F(EngineTest, ABattleEndingDuringTheBossWarningTakesTheBannerAway) {
  StartBattle("1-4");
  StartPlaying();
  EngineBattle& battle = Battle();
  battle.ShowWarningBoss();
  // Long enough for the banner to be full size and its particle effects to be running, so that
  // ending the battle has all of them to clear.
  RunSeconds(1.0f);
  ASSERT_TRUE(battle.WarningBoss->ActiveSelf());
  battle.GameOver();
  EXPECT_FALSE(battle.WarningBoss->ActiveSelf());
  EXPECT_FALSE(battle.ParticleWarning1->ActiveSelf());
  EXPECT_FALSE(battle.ParticleWarning2->ActiveSelf());
}

TEST_F(EngineTest, BossWarningGrowsShowsItsEffectsAndGoes) {
  StartBattle("1-4");
  StartPlaying();
  EngineBattle& battle = Battle();
  battle.ShowWarningBoss();
  EXPECT_TRUE(battle.WarningBoss->ActiveSelf());
  EXPECT_FALSE(battle.ParticleWarning1->ActiveSelf());
  // The effects start only after the banner has grown, so they are off at the call and on 0.7 s
  // later.
  RunSeconds(0.7f);
  EXPECT_NEAR(battle.WarningBoss->LocalScale().x, 1.0f, 1e-4f);
  EXPECT_TRUE(battle.ParticleWarning1->ActiveSelf());
  EXPECT_TRUE(battle.ParticleWarning2->ActiveSelf());
  EXPECT_TRUE(battle.BossFilter->ActiveSelf());
  // At about 8.7 s the effects are gone; the banner itself takes up to 0.7 s more to leave.
  RunSeconds(8.0f);
  EXPECT_FALSE(battle.ParticleWarning1->ActiveSelf());
  RunSeconds(0.7f);
  EXPECT_FALSE(battle.WarningBoss->ActiveSelf());
  EXPECT_TRUE(battle.BossFilter->ActiveSelf());  // the tint stays for the rest of the battle
  // ... and pulses slowly about its faded-in opacity.
  float lowest = 1, highest = 0;
  for (int frame = 0; frame < 90; ++frame) {
    Runner().Step();
    const float alpha = battle.BossFilter->Get<UIImage>()->color.a;
    lowest = std::min(lowest, alpha);
    highest = std::max(highest, alpha);
  }
  EXPECT_GE(lowest, 0.2f - 1e-4f);
  EXPECT_LE(highest, 0.4f + 1e-4f);
  // The bounds alone would also hold for a tint standing still at 0.3, so the swing is checked
  // separately.
  EXPECT_GT(highest - lowest, 0.1f) << "the tint does not pulse";
}

}  // namespace

// --- templates ---------------------------------------------------------------------------------

namespace {

// Gives each test a fresh engine that knows the battle scene's templates but has no scene loaded,
// so whatever a test builds comes from the template alone.
class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override { BattleScene::Register(engine); }
  Engine engine;
};

TEST_F(TemplateTest, EveryKindHasAUnitWithABoxAnAnimatorAndItsUnitClass) {
  // Pins the size of the roster, so a new kind has to be counted here. It also keeps the loop from
  // passing on an empty list.
  ASSERT_EQ(MonsterRoster().size(), 57u);
  for (const MonsterKindRow& kind : MonsterRoster()) {
    auto monster = CreateMonster(kind.className);
    // Adds the prefab's name to every failure inside the loop body, which would otherwise not say
    // which kind was meant.
    SCOPED_TRACE(monster->prefabName);
    std::unique_ptr<Node> node = engine.templates.Build("Battle/PrefabMonster/" + monster->prefabName);
    ASSERT_NE(node, nullptr);
    Collider* box = node->Get<Collider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->shape, Collider::Shape::Box);
    // At the kind's scale the box is between a bee and a boss.
    float height = box->size.y * monster->GetPrefabScale();
    EXPECT_GE(height, 0.45f);
    EXPECT_LE(height, 3.2f);
    // A centre at half the height puts the bottom of the box at 0; a box of height 2 needs its
    // centre at 1.
    EXPECT_FLOAT_EQ(box->center.y, box->size.y / 2);  // standing on the lane
    Animator* animator = node->Get<Animator>();
    ASSERT_NE(animator, nullptr);
    for (const char* parameter : {"Moving", "UseAbility", "Attack", "Dead", "Win", "Idle", "BossSpawn", "BossAttack"}) {
      EXPECT_TRUE(animator->HasParameter(parameter)) << parameter;
    }
    auto* unit = node->Get<PrefabMonsterBattle>();
    ASSERT_NE(unit, nullptr);
    // The unit must already point at the animator on its own node when the template has been
    // built.
    EXPECT_EQ(unit->ThisAnimator, animator);
  }
  for (const char* boss : {"DragonBoss", "StagBeetleBoss", "TreantBoss"}) {
    std::unique_ptr<Node> node = engine.templates.Build(std::string("Battle/PrefabMonster/") + boss);
    ASSERT_NE(node, nullptr);
    // typeid of the dereferenced pointer gives the class at run time, so equal names would mean
    // the boss carries the plain unit class and not one derived from it.
    EXPECT_STRNE(typeid(*node->Get<PrefabMonsterBattle>()).name(), typeid(PrefabMonsterBattle).name()) << boss;
  }
}

TEST_F(TemplateTest, PickUpsCarryTheirManaAndTakeTapsOnTheDefaultLayer) {
  for (int amount : {15, 20, 25}) {
    // The amount is part of the template's name, so 15 leads to Drop15Mana, and the component
    // built from it must agree.
    std::string name = "Drop" + std::to_string(amount) + "Mana";
    std::unique_ptr<Node> node = engine.templates.Build("Battle/PrefabUI/" + name);
    ASSERT_NE(node, nullptr) << name;
    ASSERT_NE(node->Get<PrefabItemDrop>(), nullptr);
    EXPECT_EQ(node->Get<PrefabItemDrop>()->ItemAmount, amount);
    EXPECT_EQ(node->Get<PrefabItemDrop>()->ItemDropType, 0);
    ASSERT_NE(node->Get<Collider>(), nullptr);
    EXPECT_EQ(node->Layer(), Layers::kDefault);
  }
}

// A host that only keeps the wait, so every stage's script can be walked
// call by call.
struct ScriptHost : StageHost {
  std::vector<std::unique_ptr<_Monster>> spawned;
  // Keeps its value until the script sets another. A walk therefore ends when the script asks for
  // no further wait, or after its first call if none was ever set.
  float wait = 0;
  // Cloned because the script passes only a reference, and the units are looked at after the
  // script has finished.
  void SpawnMonster(const _Monster& monster, int) override { spawned.push_back(monster.Clone()); }
  void SetDelayedFunc(float seconds) override { wait = seconds; }
  int GetCurrentMana() const override { return 0; }
  void SetCurrentMana(int) override {}
  void RefreshMana() override {}
  void ReduceSummonCooldown(int, float) override {}
  void ShowTutorialArrowOverButton(int) override {}
  void ShowBattleTips(const std::string&) override {}
  void ShowElementTutorial() override {}
  int GetPlayerLevel() const override { return 1; }
};

TEST_F(TemplateTest, EveryStageFindsItsBaseBackgroundUnitsAndTheirShots) {
  std::vector<std::string> missing;
  // Collects paths instead of failing at once, and skips repeats, since many stages share the same
  // units.
  auto need = [&](const std::string& path) {
    if (!engine.templates.Contains(path) && std::find(missing.begin(), missing.end(), path) == missing.end()) {
      missing.push_back(path);
    }
  };
  auto needUnit = [&](const _Monster& monster) {
    need("Battle/PrefabMonster/" + monster.prefabName);
    // Shot names are put together without a folder: an original name of \"Fire Dragon\" gives
    // FireDragonProjectile. They land in the missing list first and are judged again at the end
    // under their real folder.
    if (!monster.IsMelee()) need(Misc::RemoveWhitespace(monster.GetBaseMonsterOriginalName()) + "Projectile");
  };
  for (const std::string& className : StageRegistry().Names()) {
    std::unique_ptr<_Stage> stage = CreateStage(className);
    ScriptHost host;
    // Bound before the battle starts, because the script reports its spawns and waits through the
    // host.
    stage->Bind(&host);
    stage->StartBattle();
    need("Battle/PrefabBackground/" + stage->BackgroundName);
    // A stage that names no enemy base gets EnemyCastle, so that template has to exist as well.
    need("Battle/PrefabBase/" + (stage->EnemyBase.empty() ? std::string("EnemyCastle") : stage->EnemyBase));
    for (const auto& monster : stage->ArrayMonster) needUnit(*monster);
    // The cap ends the walk for scripts that keep asking for another wait.
    for (int call = 0; call < 300; ++call) {
      stage->FuncBattle(call);
      if (host.wait <= 0) break;
    }
    for (const auto& monster : host.spawned) needUnit(*monster);
  }
  needUnit(*CreateMonster("InfernoDragon"));  // danger time
  for (const char* shot : {"BaseProjectile1", "AimBotProjectile"}) need(shot);
  // Shots are looked up under their own folder.
  for (std::string& path : missing) {
    // Paths that contain a slash were complete when first looked up; only the bare shot names get
    // the folder added.
    if (path.find('/') == std::string::npos) path = "Battle/PrefabProjectile/" + path;
  }
  // Drops the shots that exist under their folder. What remains could not be found under any name
  // the battle would use.
  std::erase_if(missing, [&](const std::string& path) { return engine.templates.Contains(path); });
  // The message part runs only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(missing.empty()) << missing.front();
  EXPECT_TRUE(engine.templates.Contains("Battle/PrefabBase/PlayerCastle"));
}

}  // namespace
