// The battle's overlays as the battle scene builds them: floating numbers
// and their pool, health bars, hiding the overlay, the tip banner and the
// element tutorial, and the popups they put in front of the installed ones.
#include "battle/CombatFixture.h"
#include "battle/overlay/BarMonsterHP.h"
#include "battle/overlay/BattleOverlays.h"
#include "battle/overlay/CanvasWorld.h"
#include "battle/overlay/DamageNumber.h"
#include "battle/overlay/PopupBattleTips.h"
#include "battle/overlay/PopupTutorialElement.h"
#include "battle/results/ResultPopups.h"
#include "platform/headless/HeadlessRunner.h"
#include "ui/LanguageManager.h"
#include "ui/TweenManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using combat_test::CombatFixture;

constexpr float kFrame = Time::kFixedStep;

struct ClickSound : ISoundService {
  std::vector<std::string> played;
  void playAudio(std::string_view name, float, float, float) override { played.emplace_back(name); }
};

// Stands for the popups that were installed before the battle scene. What lands in calls is what
// the overlays passed on, and what they answered themselves is missing from it.
struct RecordingPopups : IBattlePopups {
  std::vector<std::string> calls;
  void ShowWin() override { calls.emplace_back("win"); }
  void ShowLose() override { calls.emplace_back("lose"); }
  void ShowBattleTips(std::string_view key) override { calls.push_back("tips " + std::string(key)); }
  void LoadScene(std::string_view scene) override { calls.push_back("load " + std::string(scene)); }
};

class OverlayTest : public CombatFixture {
 protected:
  HeadlessRunner runner{engine};
  ClickSound sound;
  RecordingPopups earlier;
  CanvasWorld* world = nullptr;

  void SetUp() override {
    CombatFixture::SetUp();
    // The tweens hang on the persistent root, apart from the scene root that holds the overlays
    // and that some tests clear and refill.
    engine.tree.PersistentRoot()->CreateChild("Tweens")->Add<TweenManager>();
    BattleServices::Current().sound = &sound;
    // The services must be in place before AddBattleOverlays, which puts its own popups in front
    // of the ones it finds. Assigned afterwards, this line would replace the overlays' popups
    // instead of sitting behind them.
    BattleServices::Current().popups = &earlier;
    world = AddBattleOverlays(*engine.tree.SceneRoot());
    ASSERT_NE(world, nullptr);
  }

  // Collects the pool's numbers that are in use, in pool order. The pointers still belong to the
  // pool, and a number that finishes later can be handed out again for another text.
  std::vector<DamageNumber*> Busy() const {
    std::vector<DamageNumber*> busy;
    for (DamageNumber* number : world->ArrayDamageNumber) {
      if (!number->isavailable) busy.push_back(number);
    }
    return busy;
  }

  // A unit of 100 HP on the lane with the fixture's 1 x 2 x 1 box.
  Damageable& HundredHP(int side, Vec3 at) {
    auto monster = MakeMonster("Fire Dragon", 10);
    monster->hp = 100;
    // Without growth the level 10 monster stays at exactly 100 HP, so a bar's fill can be read as
    // the HP left divided by 100.
    monster->growthhp = 0;
    return Unit(std::move(monster), side, at);
  }

  static float Fill(const BarMonsterHP& bar) { return bar.barhp->LocalScale().x; }
  // The node must carry a UIImage, because the result of Get is used without a check.
  static float Alpha(const Node* node) { return node->Get<UIImage>()->color.a; }
};

// --- numbers -----------------------------------------------------------------

TEST_F(OverlayTest, ThirtyNumbersOnTheFirstFrameMoreWhenAllAreBusyNeverFewer) {
  // The pool is filled in the first frame, not when the overlay is created. Tests that count
  // numbers therefore step once before spawning.
  EXPECT_TRUE(world->ArrayDamageNumber.empty());
  runner.Step();
  ASSERT_EQ(world->ArrayDamageNumber.size(), 30u);
  for (DamageNumber* number : world->ArrayDamageNumber) {
    EXPECT_TRUE(number->isavailable);
    EXPECT_FALSE(number->GetNode()->ActiveSelf());
    EXPECT_FLOAT_EQ(number->GetNode()->LocalScale().x, 0.0125f);
    EXPECT_EQ(number->GetNode()->Parent(), world->UICanvasWorld);
  }

  // The first 30 requests use up the pool and the last five each add a number to it, which makes
  // 35.
  for (int i = 0; i < 35; ++i) world->SpawnDamageNumber(std::to_string(i), 0, 0, 0, EnumTextType::Damage);
  EXPECT_EQ(world->ArrayDamageNumber.size(), 35u);
  EXPECT_EQ(Busy().size(), 35u);

  // A number lives about 0.8 seconds, so after a full second the 35 are free again. The pool does
  // not shrink, and the next five requests reuse numbers from it.
  runner.RunFor(1.0f);
  EXPECT_TRUE(Busy().empty());
  EXPECT_EQ(world->ArrayDamageNumber.size(), 35u);

  for (int i = 0; i < 5; ++i) world->SpawnDamageNumber("7", 0, 0, 0, EnumTextType::Heal);
  EXPECT_EQ(world->ArrayDamageNumber.size(), 35u);
  EXPECT_EQ(Busy().size(), 5u);
}

TEST_F(OverlayTest, EachKindHasItsLookAndRisesFromBelowTheCombatant) {
  struct Case {
    EnumTextType kind;
    Color text;
    Color outline;
    int size;
    bool spreads;
  };
  const Case cases[] = {
      {EnumTextType::Damage, Color::FromBytes(253, 110, 110), Color::FromBytes(82, 0, 0), 60, true},
      {EnumTextType::Heal, Color::FromBytes(112, 253, 84), Color::FromBytes(6, 73, 23), 60, true},
      {EnumTextType::Mana, Color::FromBytes(237, 157, 247), Color::FromBytes(106, 36, 168), 40, false},
      {EnumTextType::Miss, Color::FromBytes(175, 175, 175), Color::FromBytes(93, 93, 93), 60, true},
      {EnumTextType::DamageWeakness, Color::FromBytes(253, 0, 0), Color::FromBytes(58, 0, 0), 70, true},
      {EnumTextType::Poison, Color::FromBytes(77, 181, 96), Color::FromBytes(49, 113, 89), 60, true},
  };
  runner.Step();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    world->SpawnDamageNumber("42", 1, 2, 3, c.kind);
    // Exactly one busy number is expected, which holds only because each pass runs until its
    // number has gone back to the pool.
    ASSERT_EQ(Busy().size(), 1u);
    DamageNumber& number = *Busy()[0];
    EXPECT_EQ(number.thisText->text, "42");
    EXPECT_EQ(number.TextShade->text, "42");
    EXPECT_EQ(number.thisText->color, c.text);
    EXPECT_EQ(number.thisOutline->color, c.outline);
    EXPECT_TRUE(number.thisOutline->enabled);
    EXPECT_EQ(number.thisText->fontSize, c.size);
    // The number starts 1.5 below the given height, at y = 0.5, and the depth of 3 is dropped to
    // 0.
    EXPECT_EQ(number.GetNode()->LocalPosition(), (Vec3{1, 2 - 1.5f, 0}));

    runner.RunFor(0.3f);
    EXPECT_FLOAT_EQ(number.thisText->color.a, 1.0f);
    runner.RunFor(0.3f);
    EXPECT_GT(number.thisText->color.a, 0.0f);
    EXPECT_LT(number.thisText->color.a, 1.0f);
    // The rise is linear, 1.2 units in 0.8 seconds. After 0.6 seconds it has covered 0.9, so y is
    // about 1.4, and the text is already partly faded.
    EXPECT_NEAR(number.GetNode()->LocalPosition().y, 0.5f + 1.2f * 0.6f / 0.8f, 0.05f);
    runner.RunFor(0.2f + 2 * kFrame);
    Vec3 end = number.GetNode()->LocalPosition();
    EXPECT_FLOAT_EQ(end.y, 2 - 1.5f + 1.2f);
    // Kinds that spread drift sideways by at most 2, from x = 1 to somewhere between -1 and 3.
    // Mana goes straight up, so its x must be exactly unchanged.
    if (c.spreads) {
      EXPECT_GE(end.x, -1.0f);
      EXPECT_LE(end.x, 3.0f);
    } else {
      EXPECT_EQ(end.x, 1.0f);
    }
    runner.Step(2);
    EXPECT_TRUE(number.isavailable);
    EXPECT_FALSE(number.GetNode()->ActiveSelf());
  }
}

// --- health bars ----------------------------------------------------------------

TEST_F(OverlayTest, AnUnhurtUnitShowsNoBarItsFirstHitShowsTheReducedFill) {
  struct Case {
    int side;
    Color fill;
  };
  for (const Case& c : {Case{0, Color::FromBytes(42, 217, 43)}, Case{1, Color::FromBytes(214, 56, 56)}}) {
    SCOPED_TRACE(c.side);
    Damageable& unit = HundredHP(c.side, {2, 0, 1});
    ASSERT_NE(unit.ThisBarHP, nullptr);
    BarMonsterHP& bar = *unit.ThisBarHP;
    EXPECT_EQ(bar.ThisObject, &unit);
    EXPECT_FLOAT_EQ(bar.width, 100);  // the box is one unit wide
    runner.Step(10);
    EXPECT_FALSE(bar.IsShown());
    EXPECT_FALSE(bar.bg->ActiveSelf());
    EXPECT_FALSE(bar.barhp->ActiveSelf());

    unit.TakeDamage(30, "");
    EXPECT_TRUE(bar.IsShown());
    // 70 of 100 HP are left. The fill is right at once, with no frame run in between, so the hit
    // itself refreshes the bar.
    EXPECT_FLOAT_EQ(Fill(bar), 0.7f);
    EXPECT_EQ(bar.barhp->Get<UIImage>()->color, c.fill);

    // It follows the unit after it moved: half its height and the overlay's
    // shift below it, raised by half its depth.
    unit.GetNode()->SetLocalPosition({-3, 0.5f, 2});
    runner.Step();
    // With the box 2 high, y is 1 - 1.5 + 0.5 + 1 = 1. The x is taken over unchanged and the bar's
    // own z stays 0.
    EXPECT_EQ(bar.GetNode()->LocalPosition(), (Vec3{-3, 1 - 1.5f + 0.5f + 0.5f * 2, 0}));

    // Healing past the maximum never overfills it.
    unit.ThisHP = 500;
    // The HP was written directly, without a hit or heal that could refresh the bar, so the
    // refresh is asked for by hand. 500 of 100 would be a fill of 5 and is cut to 1.
    world->RefreshBar(&bar);
    EXPECT_FLOAT_EQ(Fill(bar), 1.0f);
  }
}

TEST_F(OverlayTest, BarFadesAtDeathAndTheUnitStartedAgainGetsAFreshOne) {
  struct Case {
    const char* how;
    bool byHit;
  };
  // A unit can die from a hit, which refreshes the bar, or from KillUnit, which does not. Both
  // ways must end in the same fade.
  for (const Case& c : {Case{"hit", true}, Case{"killed", false}}) {
    SCOPED_TRACE(c.how);
    Damageable& unit = HundredHP(1, {4, 0, 0});
    BarMonsterHP* bar = unit.ThisBarHP;
    ASSERT_NE(bar, nullptr);
    unit.TakeDamage(40, "");
    if (c.byHit) {
      // Only 60 HP are left, so the hit overshoots by 440. The fill must stop at 0 and not turn
      // negative.
      unit.TakeDamage(500, "");
      EXPECT_TRUE(bar->IsShown());
      EXPECT_FLOAT_EQ(Fill(*bar), 0.0f);
      EXPECT_TRUE(bar->IsFading());
    } else {
      unit.KillUnit();  // no hit, no refresh: the bar still notices
    }
    // The fade is caught halfway: after 0.15 seconds the bar is fainter but still active. After
    // 0.4 seconds in all it is switched off and the unit no longer points to it.
    runner.RunFor(0.15f);
    EXPECT_TRUE(bar->GetNode()->ActiveSelf());
    EXPECT_LT(Alpha(bar->barhp), 1.0f);
    runner.RunFor(0.25f);
    EXPECT_FALSE(bar->GetNode()->ActiveSelf());
    EXPECT_EQ(unit.ThisBarHP, nullptr);

    // Started again, as a pooled unit is: a fresh, opaque, hidden bar.
    const size_t pool = world->ArrayBarHP.size();
    auto monster = MakeMonster("Fire Dragon", 10);
    monster->hp = 100;
    monster->growthhp = 0;
    unit.CtrDamageable(std::move(monster), 1);
    ASSERT_NE(unit.ThisBarHP, nullptr);
    EXPECT_EQ(world->ArrayBarHP.size(), pool);  // the faded bar is reused
    EXPECT_EQ(unit.ThisBarHP->ThisObject, &unit);
    EXPECT_TRUE(unit.ThisBarHP->GetNode()->ActiveSelf());
    EXPECT_FALSE(unit.ThisBarHP->IsShown());
    // The reused bar was faded out just before, so its alpha has to be restored. Otherwise the
    // restarted unit would have a bar that counts as shown but cannot be seen.
    EXPECT_FLOAT_EQ(Alpha(unit.ThisBarHP->barhp), 1.0f);
    EXPECT_FALSE(unit.ThisBarHP->IsFading());
    unit.TakeDamage(10, "");
    EXPECT_FLOAT_EQ(Fill(*unit.ThisBarHP), 0.9f);
    unit.KillUnit();
    // Gives this bar time to fade out as well, so the next case starts with no bar still in use.
    runner.RunFor(0.5f);
  }
}

TEST_F(OverlayTest, HidingTheOverlayHidesNumbersAndBarsTogether) {
  runner.Step();
  Damageable& unit = HundredHP(0, {1, 0, 0});
  // A second unit that is never hit, to show that bringing the overlay back does not reveal bars
  // that were hidden for their own reason.
  Damageable& untouched = HundredHP(1, {5, 0, 0});
  unit.TakeDamage(20, "");  // a bar and a number
  BarMonsterHP* bar = unit.ThisBarHP;
  ASSERT_EQ(Busy().size(), 1u);
  DamageNumber* number = Busy()[0];

  world->ToggleCanvasWorld(false, "pause");
  EXPECT_FALSE(bar->GetNode()->ActiveInHierarchy());
  EXPECT_FALSE(number->GetNode()->ActiveInHierarchy());
  // The unit moves while the overlay is hidden. One frame after the overlay returns, the bar must
  // be at the new x = 2 and not where it was when it vanished.
  unit.GetNode()->SetLocalPosition({2, 0, 0});
  runner.Step();

  world->ToggleCanvasWorld(true, "pause");
  EXPECT_TRUE(bar->GetNode()->ActiveInHierarchy());
  EXPECT_TRUE(bar->IsShown());
  EXPECT_FALSE(untouched.ThisBarHP->IsShown());  // still never hurt
  runner.Step();
  EXPECT_FLOAT_EQ(bar->GetNode()->LocalPosition().x, 2);
}

// --- tip banner ------------------------------------------------------------------

TEST_F(OverlayTest, TipBannerOpensShowsItsTextAndClosesElevenSecondsLater) {
  PopupBattleTips* tips = PopupBattleTips::SharedPopupBattleTips;
  ASSERT_NE(tips, nullptr);
  EXPECT_FALSE(tips->GetNode()->ActiveSelf());

  BattleServices::Popups().ShowBattleTips("Stage 9 Tips");
  EXPECT_TRUE(earlier.calls.empty());  // the scene's banner answers
  EXPECT_TRUE(tips->GetNode()->ActiveSelf());
  EXPECT_EQ(tips->TextTips->text, LanguageManager::GetString("Stage 9 Tips"));
  // The banner opens in two steps: the background widens from zero width, which takes about half a
  // second, and the text fades in to full alpha by one second.
  EXPECT_EQ(tips->bg->LocalScale(), (Vec3{0, 1, 1}));
  EXPECT_FLOAT_EQ(tips->TextTips->color.a, 0);

  runner.RunFor(0.25f);
  EXPECT_NEAR(tips->bg->LocalScale().x, 0.5f, 0.1f);
  runner.RunFor(0.35f);
  EXPECT_EQ(tips->bg->LocalScale(), (Vec3{1, 1, 1}));
  runner.RunFor(0.4f);
  EXPECT_FLOAT_EQ(tips->TextTips->color.a, 1);

  // It takes no taps: the point under it belongs to nobody.
  Vec2 screen;
  ASSERT_TRUE(engine.input.ScreenPointOf(tips->bg, &screen));
  // A null hit means the banner does not catch the tap, so whatever lies in the battle below it
  // stays usable while a tip is up.
  EXPECT_EQ(engine.input.HitTestUI(screen), nullptr);

  runner.RunFor(10.4f);  // 11.4 s after it was asked for
  EXPECT_TRUE(tips->GetNode()->ActiveSelf());
  EXPECT_EQ(tips->bg->LocalScale(), (Vec3{1, 1, 1}));
  // Now 11.9 seconds in. Closing runs in the reverse order of opening: the text is already gone
  // while the background is still narrowing in x only. At 12.7 seconds the node is off.
  runner.RunFor(0.5f);
  EXPECT_LT(tips->bg->LocalScale().x, 1.0f);
  EXPECT_FLOAT_EQ(tips->bg->LocalScale().y, 1.0f);
  EXPECT_FLOAT_EQ(tips->TextTips->color.a, 0);
  runner.RunFor(0.8f);
  EXPECT_FALSE(tips->GetNode()->ActiveSelf());
}

TEST_F(OverlayTest, ANewTipRestartsTheBannerButTheEarlierCloseStillComes) {
  PopupBattleTips* tips = PopupBattleTips::SharedPopupBattleTips;
  tips->ShowPopup("Stage 4 Tips");
  runner.RunFor(5);
  tips->ShowPopup("Ghost Tips");
  EXPECT_EQ(tips->TextTips->text, LanguageManager::GetString("Ghost Tips"));
  EXPECT_EQ(tips->bg->LocalScale(), (Vec3{0, 1, 1}));
  runner.RunFor(1);
  EXPECT_EQ(tips->bg->LocalScale(), (Vec3{1, 1, 1}));
  // The first tip's close (11 s after it opened) ends the second one early.
  runner.RunFor(5.3f);  // 11.3 s
  EXPECT_TRUE(tips->GetNode()->ActiveSelf());
  // Counted from its own opening at 5 seconds, the second tip would start to close only at 16.
  // Being gone at 12.7 can only come from the close that the first tip scheduled.
  runner.RunFor(1.4f);  // 12.7 s
  EXPECT_FALSE(tips->GetNode()->ActiveSelf());
}

// --- element tutorial --------------------------------------------------------------

TEST_F(OverlayTest, ElementTutorialFreezesTheBattleAndIgnoresTapsForASecond) {
  PopupTutorialElement* tutorial = PopupTutorialElement::SharedPopupTutorialElement;
  ASSERT_NE(tutorial, nullptr);
  runner.Step();
  BattleServices::Popups().ShowElementTutorial();
  EXPECT_TRUE(tutorial->IsOpen());
  EXPECT_EQ(engine.time.TimeScale(), 0);
  const double gameTime = engine.time.RunningTime();

  // Taps as fast as the frames allow, for most of the first second.
  int taps = 0;
  // The loop has to watch the unscaled clock, since the scaled one stands still at time scale 0.
  // Nothing but the taps themselves advances it here.
  while (engine.time.UnscaledRunningTime() < 0.9) {
    ASSERT_TRUE(runner.Tap("Blocker"));
    ++taps;
  }
  // Guards the loop above: with only a tap or two, the checks that follow would say little about
  // repeated tapping.
  EXPECT_GE(taps, 10);
  EXPECT_TRUE(tutorial->IsOpen());
  EXPECT_EQ(engine.time.TimeScale(), 0);
  EXPECT_TRUE(sound.played.empty());

  runner.PressBack();
  EXPECT_TRUE(tutorial->IsOpen());
  // Brings the unscaled clock to at least 1.1 seconds, past the second in which taps are ignored.
  // The game time must not have moved at all, hence the exact comparison.
  runner.RunFor(0.2f);
  EXPECT_EQ(engine.time.RunningTime(), gameTime);  // the battle stood still

  ASSERT_TRUE(runner.Tap("Blocker"));
  EXPECT_FALSE(tutorial->IsOpen());
  EXPECT_EQ(engine.time.TimeScale(), 1);
  // One sound in all: the accepted tap clicks, while the ignored ones and the back press stay
  // silent.
  EXPECT_EQ(sound.played, std::vector<std::string>{"SfxClick"});
}

// --- popups and services -------------------------------------------------------------

TEST_F(OverlayTest, ResultsGoToThePopupsInstalledBeforeAndTheSceneLeavesThemInPlace) {
  EXPECT_EQ(&BattleServices::Overlay(), world);
  BattleServices::Popups().ShowWin();
  BattleServices::Popups().ShowLose();
  BattleServices::Popups().LoadScene("Scenes/SceneMain");
  EXPECT_EQ(earlier.calls, (std::vector<std::string>{"win", "lose", "load Scenes/SceneMain"}));

  // Clearing the scene must undo what the overlays installed. The popups go back to the earlier
  // ones instead of null, and the overlay service and the three shared pointers are emptied.
  engine.tree.ClearScene();
  EXPECT_EQ(BattleServices::Current().popups, &earlier);
  EXPECT_EQ(BattleServices::Current().overlay, nullptr);
  EXPECT_EQ(CanvasWorld::SharedCanvasWorld, nullptr);
  EXPECT_EQ(PopupBattleTips::SharedPopupBattleTips, nullptr);
  EXPECT_EQ(PopupTutorialElement::SharedPopupTutorialElement, nullptr);
}

TEST_F(OverlayTest, WithTheResultsServiceInEitherOrderScenesComeAndGoWithoutLoopsOrLosses) {
  for (bool resultsFirst : {true, false}) {
    SCOPED_TRACE(resultsFirst ? "results first" : "overlays first");
    // The scene goes first, then the results service, and only then is the plain recorder put
    // back, so that each order starts from a chain with nothing left over in front of it.
    engine.tree.ClearScene();
    UninstallResultPopups();
    BattleServices::Current().popups = &earlier;
    earlier.calls.clear();
    // The results service is installed again for each scene without being removed in between.
    // Repeating it must not make the popups point back at themselves.
    for (int scene = 0; scene < 3; ++scene) {
      engine.tree.ClearScene();
      if (resultsFirst) InstallResultPopups();
      AddBattleOverlays(*engine.tree.SceneRoot());
      if (!resultsFirst) InstallResultPopups();

      BattleServices::Popups().ShowBattleTips("Stage 5 Tips");
      ASSERT_NE(PopupBattleTips::SharedPopupBattleTips, nullptr);
      EXPECT_TRUE(PopupBattleTips::SharedPopupBattleTips->GetNode()->ActiveSelf());
      BattleServices::Popups().LoadScene("Scenes/SceneMain");
    }
    // One entry for each of the three scenes: the call has to pass through both layers and arrive
    // exactly once. The tips are absent because the banner answered them.
    EXPECT_EQ(earlier.calls, std::vector<std::string>(3, "load Scenes/SceneMain"));
  }
  engine.tree.ClearScene();
  // The services outlive a single test, so the results popups are taken out again before the next
  // one runs.
  UninstallResultPopups();
}

}  // namespace
