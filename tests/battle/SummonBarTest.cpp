// The summon bar on a real battle scene: the buttons' states, a summon,
// the deimos cost reduction, a short deck and the tutorial arrow.
#include "battle/BattleFixture.h"
#include "battle/BattleScene.h"
#include "battle/PrefabMonsterSummon.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "profile/ObjectSaved.h"
#include "rules/Monster.h"
#include "rules/MonsterRoster.h"

#include <algorithm>

namespace {

// Drives the summon buttons of a full battle scene and compares their state with the battle's
// mana, cooldowns and unit list. A typical test starts a battle with a deck, starts the play,
// waits until the cooldowns have run out, sets the mana and refreshes the buttons before it taps
// one. That order matters: cooldowns stand still until the play starts, and a button opens only
// when its cooldown is over and the mana covers its cost. Mana written straight into the battle is
// followed by RefreshAllPrefabSummon, so that the buttons take the new amount into account.
class SummonBarTest : public battle_test::BattleFixture {
 protected:
  PrefabMonsterSummon& Button(int i) { return *Battle().ArrayPrefabMonsterSummon[i]; }
  // Plays until every started button's cooldown has run out.
  void WaitForCooldowns() {
    // A failed assertion here leaves only this helper. The calling test carries on with buttons
    // that may still be cooling down, so its own checks can fail as well.
    ASSERT_TRUE(RunUntil(
        [&] {
          for (PrefabMonsterSummon* b : Battle().ArrayPrefabMonsterSummon) {
            // Slots without a monster are skipped, so a short deck does not hold up the wait.
            if (b->IsActive && b->IsOnCooldown()) return false;
          }
          return true;
        },
        120));
  }
  bool OverlayShown(int i) { return Button(i).ImageCooldown->GetNode()->ActiveSelf(); }
};

const Color kGrey = Color::FromBytes(60, 60, 60);
const Color kWhite = Color::FromBytes(255, 255, 255);

TEST_F(SummonBarTest, ButtonsStartGreyOnTheirFullCooldown) {
  StartBattle("1-12", {{"FireDragon", 1, {}}, {"Bee", 1, {}}});
  PrefabMonsterSummon& dragon = Button(0);
  EXPECT_TRUE(dragon.IsActive);
  EXPECT_EQ(dragon.IconMonster->sprite, "MonsterIcon/FireDragon");
  EXPECT_EQ(dragon.IconElement->sprite, "Battle/Fire_Element");
  EXPECT_FALSE(dragon.IconElement2->GetNode()->ActiveSelf());  // one element only
  EXPECT_EQ(dragon.TextMana->text, std::to_string(dragon.ThisMonster->GetCost()));
  EXPECT_FLOAT_EQ(dragon.maxCooldown, dragon.ThisMonster->GetCooldown());

  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(Button(i).canclick) << i;
    EXPECT_EQ(Button(i).IconMonster->color, kGrey) << i;
    EXPECT_FALSE(Button(i).ThisImage->raycastTarget) << i;
    EXPECT_TRUE(OverlayShown(i)) << i;
    EXPECT_FLOAT_EQ(Button(i).ImageCooldown->fillAmount, 1.0f) << i;
  }

  // The cooldown counts only once the battle plays.
  RunSeconds(0.9f);
  EXPECT_FLOAT_EQ(dragon.currentCooldown, 0);
  StartPlaying();
  // Plenty of mana, so that the cooldown alone explains why the button is still shut half way
  // through.
  Battle().GainMana(100);
  // Half way through, the overlay is half full.
  RunUntil([&] { return dragon.currentCooldown >= dragon.maxCooldown / 2; }, 10);
  // The wait ends on the first frame at or past the half, so the fill can be slightly off 0.5 and
  // needs the tolerance.
  EXPECT_NEAR(dragon.ImageCooldown->fillAmount, 0.5f, 0.02f);
  EXPECT_FALSE(dragon.canclick);

  WaitForCooldowns();
  EXPECT_TRUE(dragon.canclick);
  EXPECT_EQ(dragon.IconMonster->color, kWhite);
  EXPECT_EQ(dragon.IconElement->color, kWhite);
  EXPECT_TRUE(dragon.ThisImage->raycastTarget);
  EXPECT_FALSE(OverlayShown(0));
}

TEST_F(SummonBarTest, TooLittleManaKeepsAReadyButtonGrey) {
  StartBattle("1-12", {{"EarthGolem", 1, {}}});
  StartPlaying();
  WaitForCooldowns();
  PrefabMonsterSummon& golem = Button(0);
  const int cost = golem.GetMonsterManaCost();
  // One short of the cost. The cooldown is over and its overlay gone, which leaves the missing
  // mana as the reason for the grey icon.
  Battle().CurrentMana = cost - 1;
  Battle().RefreshAllPrefabSummon();
  EXPECT_FALSE(golem.canclick);
  EXPECT_FALSE(OverlayShown(0));
  EXPECT_EQ(golem.IconMonster->color, kGrey);
  Log::Capture quiet;  // the refused tap logs a line
  EXPECT_FALSE(Runner().Tap(BattleScene::SummonButtonName(0)));  // it takes no taps
  EXPECT_EQ(Battle().CurrentMana, cost - 1);

  // Exactly the cost is enough: for a cost of 30, 29 keeps the button shut and 30 opens it.
  Battle().CurrentMana = cost;
  Battle().RefreshAllPrefabSummon();
  EXPECT_TRUE(golem.canclick);
}

TEST_F(SummonBarTest, ATapPaysSpawnsCountsAndRestartsTheCooldown) {
  StartBattle("1-12", {{"FireDragon", 3, {}}});
  StartPlaying();
  WaitForCooldowns();
  EngineBattle& battle = Battle();
  battle.CurrentMana = 100;
  battle.RefreshAllPrefabSummon();
  PrefabMonsterSummon& dragon = Button(0);
  // Taken right before the tap, because the list also holds the castles and any units already in
  // play.
  const size_t before = battle.ArrayDamageable.size();

  ASSERT_TRUE(Runner().Tap(BattleScene::SummonButtonName(0)));
  ASSERT_EQ(battle.ArrayDamageable.size(), before + 1);
  // The list holds castles as well as units, hence the cast. The unit just summoned is the last
  // entry.
  auto* unit = dynamic_cast<PrefabMonsterBattle*>(battle.ArrayDamageable.back());
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->ThisSide, 0);
  EXPECT_EQ(unit->ThisMonster->level, 3);
  EXPECT_NE(unit->ThisMonster.get(), dragon.ThisMonster);  // the deck's record stays the deck's
  EXPECT_EQ(services.trace.summons, (std::vector<const PrefabMonsterBattle*>{unit}));
  EXPECT_NE(std::find(services.sound.audio.begin(), services.sound.audio.end(), "SummonSFX"),
            services.sound.audio.end());
  // The count of summons is saved as text, under the name with a space and not under the deck's
  // "FireDragon".
  EXPECT_EQ(battle.GetSaveObject("Fire Dragon")->datas, "1");
  EXPECT_TRUE(dragon.IsOnCooldown());
  EXPECT_FALSE(dragon.canclick);
  EXPECT_TRUE(OverlayShown(0));

  // Straight away again: the button is shut, nothing is paid.
  int mana = battle.CurrentMana;
  Log::Capture quiet;
  EXPECT_FALSE(Runner().Tap(BattleScene::SummonButtonName(0)));
  EXPECT_EQ(battle.ArrayDamageable.size(), before + 1);
  // Not an equality, since mana may still arrive on its own in the meantime. It only must not
  // drop.
  EXPECT_GE(battle.CurrentMana, mana);
}

TEST_F(SummonBarTest, ManaIsPaidExactlyOnce) {
  StartBattle("1-12", {{"FireDragon", 1, {}}});
  StartPlaying();
  WaitForCooldowns();
  EngineBattle& battle = Battle();
  battle.CurrentMana = 60;
  // The exact sum below depends on this. With a cost of 20 the mana must end at 40; paying twice
  // would leave 20, and a point arriving in between would make it 41.
  battle.TimerMana = -100;  // no mana arrives during the taps
  battle.RefreshAllPrefabSummon();
  const int cost = Button(0).GetMonsterManaCost();
  ASSERT_TRUE(Runner().Tap(BattleScene::SummonButtonName(0)));
  EXPECT_EQ(battle.CurrentMana, 60 - cost);
}

TEST_F(SummonBarTest, TapsBeforeThePlayStartsDoNothing) {
  StartBattle("1-12", {{"FireDragon", 1, {}}});
  EngineBattle& battle = Battle();
  PrefabMonsterSummon& dragon = Button(0);
  // With a maximum of 0, a cooldown that has not counted at all is already complete.
  dragon.maxCooldown = 0;  // as if it were ready
  battle.CurrentMana = 100;
  dragon.RefreshUI();
  ASSERT_TRUE(dragon.canclick);
  // Calls the handler directly instead of tapping through the runner, so the click reaches the
  // button's own code even though the battle is not playing.
  dragon.ButtonClick(dragon.GetNode()->Name());
  // Just the two castles; no unit has joined them.
  EXPECT_EQ(battle.ArrayDamageable.size(), 2u);
  EXPECT_EQ(battle.CurrentMana, 100);
}

TEST_F(SummonBarTest, DeimosReductionBeyondTheCostSummonsForNothing) {
  StartBattle("1-12", {{"Deimos", 1, {}}});
  StartPlaying();
  WaitForCooldowns();
  EngineBattle& battle = Battle();
  PrefabMonsterSummon& deimos = Button(0);
  const int cost = deimos.ThisMonster->GetCost();
  const int step = deimos.ThisMonster->GetAbilityNumber();
  // Also protects the loop further down, which advances by step and would never end if it were 0.
  ASSERT_GT(step, 0);

  // Fire allies falling lower the cost; others do not.
  PrefabMonsterBattle* bee = battle.SpawnUnit(*CreateMonster("Bee"), 0);
  bee->KillUnit();
  EXPECT_EQ(deimos.DeimosReduceCost, 0);
  PrefabMonsterBattle* otherDeimos = battle.SpawnUnit(*CreateMonster("Deimos"), 0);
  otherDeimos->KillUnit();  // fire, but with the same gift: no reduction
  EXPECT_EQ(deimos.DeimosReduceCost, 0);

  PrefabMonsterBattle* dragon = battle.SpawnUnit(*CreateMonster("FireDragon"), 0);
  dragon->KillUnit();
  EXPECT_EQ(deimos.DeimosReduceCost, step);
  EXPECT_EQ(deimos.TextMana->text, std::to_string(cost - step));
  // The icon changes for a moment when the reduction arrives, and is back to normal within 0.8 s.
  EXPECT_EQ(deimos.IconMonster->sprite, "MonsterIcon/Deimos2");
  RunSeconds(0.8f);
  EXPECT_EQ(deimos.IconMonster->sprite, "MonsterIcon/Deimos");

  // Enough deaths take the cost below zero: it reads 0 and is free.
  for (int paid = step; paid <= cost; paid += step) {
    battle.SpawnUnit(*CreateMonster("FireDragon"), 0)->KillUnit();
  }
  // The loop runs once for each whole step that fits in the cost, on top of the death before it.
  // For a cost of 50 and a step of 20 it adds two deaths, which makes a reduction of 60.
  EXPECT_GT(deimos.DeimosReduceCost, cost);
  EXPECT_EQ(deimos.GetMonsterManaCost(), 0);
  EXPECT_EQ(deimos.TextMana->text, "0");

  battle.CurrentMana = 0;
  // With no mana and none arriving, the tap can succeed only because the summon is free.
  battle.TimerMana = -100;
  battle.RefreshAllPrefabSummon();
  ASSERT_TRUE(deimos.canclick);
  ASSERT_TRUE(Runner().Tap(BattleScene::SummonButtonName(0)));
  EXPECT_EQ(battle.CurrentMana, 0);
  EXPECT_EQ(deimos.DeimosReduceCost, 0);  // used up by the summon
  EXPECT_EQ(deimos.TextMana->text, std::to_string(cost));
  EXPECT_EQ(battle.ArrayDamageable.back()->ThisMonster->name, "Deimos");
}

TEST_F(SummonBarTest, ADeckOfFourLeavesTheLastTwoButtonsHidden) {
  StartBattle("1-12", {{"FireDragon", 1, {}}, {"Bee", 1, {}}, {"Flora", 1, {}}, {"Breeze", 1, {}}});
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(Button(i).IsActive) << i;
    EXPECT_NE(Runner().Find(BattleScene::SummonButtonName(i)), nullptr) << i;
  }
  for (int i = 4; i < 6; ++i) {
    EXPECT_FALSE(Button(i).IsActive) << i;
    // The slot object still exists and can be read through Button, but the runner finds no button
    // of that name to tap.
    EXPECT_EQ(Runner().Find(BattleScene::SummonButtonName(i)), nullptr) << i;
  }
  EXPECT_EQ(Button(2).ThisMonster->name, "Flora");
}

TEST_F(SummonBarTest, TutorialArrowPointsAtTheFireDragonInTheFirstTwoStages) {
  struct Case {
    const char* stage;
    const char* monster;
    bool arrow;
  };
  for (Case c : {Case{"1-1", "FireDragon", true}, Case{"1-2", "FireDragon", true}, Case{"1-3", "FireDragon", false},
                 Case{"1-1", "Bee", false}, Case{"2-1", "FireDragon", false}}) {
    // Drops the previous round's battle before the next one starts. References into it end here,
    // which is why battle is fetched anew in each round.
    harness.reset();
    StartBattle(c.stage, {{c.monster, 1, {}}});
    StartPlaying();
    EngineBattle& battle = Battle();
    battle.HideTutorialArrow();  // whatever the stage's own script showed
    battle.CurrentMana = 100;
    // Makes the button ready at once instead of playing through its cooldown, during which the
    // stage would go on.
    battle.ReduceSummonCooldown(0, 99);
    battle.RefreshAllPrefabSummon();  // as the next mana point does
    ASSERT_TRUE(Button(0).canclick) << c.stage;
    EXPECT_EQ(battle.TutorialArrow1->ActiveSelf(), c.arrow) << c.stage << " " << c.monster;
    if (!c.arrow) continue;

    // Both points are brought into the canvas's own space, so their difference is in canvas pixels
    // and can be compared with 1.8 units converted to pixels.
    Vec3 arrow = battle.CanvasUI->InverseTransformPoint(battle.TutorialArrow1->Position());
    Vec3 button = battle.CanvasUI->InverseTransformPoint(Button(0).GetNode()->Get<RectTransform>()->WorldCenter());
    EXPECT_NEAR(arrow.y - button.y, 1.8f * BattleScene::kCanvasPixelsPerUnit, 1e-3f);
    // The next summon takes it away.
    ASSERT_TRUE(Runner().Tap(BattleScene::SummonButtonName(0)));
    EXPECT_FALSE(battle.TutorialArrow1->ActiveSelf()) << c.stage;
  }
}

}  // namespace
