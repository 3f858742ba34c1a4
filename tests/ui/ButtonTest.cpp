/*
 * Presses, drags, holds and releases a simulated pointer over a GenericButtonBehaviour and checks
 * the scale, clicks and colours that follow. A test builds its button, aims at the centre of node,
 * and lets frames pass so that the shrink and the repeats can advance. Clicks arrive by button
 * name in owner->clicks, with their real times in owner->times. That record lasts for the whole
 * test, so a loop either clears it or expects it to stay empty, and it destroys its button and
 * runs a frame before building the next one in the same place.
 */
#include "WidgetFixture.h"

#include "platform/Log.h"
#include "ui/ClickableGenericButton.h"

#include <gtest/gtest.h>

namespace {

class ButtonTest : public WidgetFixture {
 protected:
  // Replaces node, so Scale() and CentreOf(node) refer to the newest button. The name matters
  // because it is the text the owner records for a click.
  GenericButtonBehaviour* MakeButton(const char* name = "ButtonBuy") {
    node = Panel(screen, name, 0, 0);
    return node->Add<GenericButtonBehaviour>();
  }
  float Scale() const { return node->LocalScale().x; }
  Node* node = nullptr;
};

TEST_F(ButtonTest, PressShrinksToNineTenthsAndReleaseGrowsBack) {
  MakeButton();
  const Vec2 at = CentreOf(node);
  // The scale has already begun to move when Press returns, which is why it can be checked before
  // any further frames are run.
  Press(at);
  EXPECT_LT(Scale(), 1.0f);
  EXPECT_GT(Scale(), 0.9f);   // on its way, not there at once
  runner.RunFor(0.2f);
  EXPECT_FLOAT_EQ(Scale(), 0.9f);
  Release(at);
  runner.RunFor(0.2f);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(ButtonTest, ClicksOnReleaseOrOnPressAsTheLayoutSays) {
  for (bool onRelease : {true, false}) {
    SCOPED_TRACE(onRelease ? "click on release" : "click on press");
    owner->clicks.clear();
    auto* button = MakeButton();
    // With true the press must leave the list empty and the release adds the one click; with false
    // the press adds it and the release must not add a second.
    button->clickOnMouseUp = onRelease;
    const Vec2 at = CentreOf(node);
    Press(at);
    EXPECT_EQ(owner->clicks.size(), onRelease ? 0u : 1u);
    Release(at);
    ASSERT_EQ(owner->clicks.size(), 1u);
    EXPECT_EQ(owner->clicks[0], "ButtonBuy");
    node->Destroy();
    runner.Step();
  }
}

TEST_F(ButtonTest, ADragIsNotAClick) {
  struct Case {
    Vec2 moved;
    bool clicks;
  };
  // The limit lies between 4.4 and 4.5 units. {3, 4} has both parts under 4.4 but a length of 5,
  // so the two axes count together rather than one by one.
  const Case cases[] = {{{0, 0}, true},   {{4.4f, 0}, true},  {{0, -4.4f}, true},
                        {{4.5f, 0}, false}, {{3, 4}, false},   {{-60, 0}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.moved.x << ", " << c.moved.y);
    owner->clicks.clear();
    MakeButton();
    const Vec2 at = CentreOf(node);
    Press(at);
    MovePointer(at + c.moved);
    Release(at + c.moved);
    EXPECT_EQ(owner->clicks.size(), c.clicks ? 1u : 0u);
    node->Destroy();
    runner.Step();
  }
}

// Covers both click modes, and also FuncClick called directly, which has to respect buttonActive
// without any pointer event. The click list is not cleared between the rounds because it must stay
// empty throughout.
TEST_F(ButtonTest, ADisabledButtonNeitherShrinksNorClicks) {
  for (bool onRelease : {true, false}) {
    auto* button = MakeButton();
    button->clickOnMouseUp = onRelease;
    button->buttonActive = false;
    const Vec2 at = CentreOf(node);
    Press(at);
    runner.RunFor(0.2f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    Release(at);
    EXPECT_TRUE(owner->clicks.empty());
    button->FuncClick();
    EXPECT_TRUE(owner->clicks.empty());
    node->Destroy();
    runner.Step();
  }
}

TEST_F(ButtonTest, WithoutScaleAnimationThePressLeavesTheScaleAlone) {
  auto* button = MakeButton();
  button->disableScaleAnimation = true;
  // An unusual scale shows that nothing resets it: a release that grew the button back to 1 would
  // fail here, although the click still has to come through.
  node->SetLocalScale(1.3f);
  const Vec2 at = CentreOf(node);
  Press(at);
  runner.RunFor(0.2f);
  Release(at);
  runner.RunFor(0.2f);
  EXPECT_FLOAT_EQ(Scale(), 1.3f);
  EXPECT_EQ(owner->clicks.size(), 1u);
}

TEST_F(ButtonTest, ShowingAgainClearsAHeldPressAndTheShrink) {
  auto* button = MakeButton();
  button->canHoldDownMouse = true;
  Press(CentreOf(node));
  // The hold is shorter than the 0.4 s before a first repeat. A click found after the later full
  // second could therefore only come from a hold that outlived the hiding.
  runner.RunFor(0.2f);
  node->SetActive(false);
  node->SetActive(true);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(button->isHoldingDownMouse);
  runner.RunFor(1);
  EXPECT_TRUE(owner->clicks.empty());
}

TEST_F(ButtonTest, TheOwnerSetOnTheButtonWinsOverTheOneAbove) {
  Node* other = canvas->CreateChild("Other");
  auto* second = other->Add<RecordingOwner>();
  auto* button = MakeButton("ButtonClose");
  // An owner set directly takes the click alone; the fixture's owner, which would otherwise be
  // found further up the tree, must hear nothing.
  button->clickable = second;
  button->FuncClick();
  EXPECT_TRUE(owner->clicks.empty());
  ASSERT_EQ(second->clicks.size(), 1u);
  EXPECT_EQ(second->clicks[0], "ButtonClose");
}

TEST_F(ButtonTest, HoldingRepeatsOnRealTimeEvenWhilePaused) {
  auto* button = MakeButton("ButtonPlus");
  button->canHoldDownMouse = true;
  button->clickOnMouseUp = false;
  engine.time.SetTimeScale(0);
  const Vec2 at = CentreOf(node);
  Press(at);
  const double pressed = RealNow();
  ASSERT_EQ(owner->clicks.size(), 1u);  // the press itself
  // Brackets the first repeat: at 0.3 s it is not yet due, at 0.45 s it has come. The exact 0.4 s
  // is then checked to within one frame.
  runner.RunFor(0.3f);
  EXPECT_EQ(owner->clicks.size(), 1u);
  runner.RunFor(0.15f);
  ASSERT_EQ(owner->clicks.size(), 2u);
  EXPECT_NEAR(owner->times[1] - pressed, 0.4, Time::kFixedStep + 1e-4);
  Release(at);
  // Counted after the release, so the test fails just for repeats that go on once the pointer is
  // up.
  const size_t atRelease = owner->clicks.size();
  runner.RunFor(2);
  EXPECT_EQ(owner->clicks.size(), atRelease);
}

// By default a button clicks on release and does not repeat, so three seconds of holding add
// nothing.
TEST_F(ButtonTest, HoldingWithoutRepeatClicksOnce) {
  MakeButton();
  const Vec2 at = CentreOf(node);
  Press(at);
  runner.RunFor(3);
  EXPECT_TRUE(owner->clicks.empty());
  Release(at);
  EXPECT_EQ(owner->clicks.size(), 1u);
}

TEST_F(ButtonTest, RepeatsComeFasterDownToOneEveryTwentiethOfASecond) {
  // A finer frame, so that the fastest repeat (0.05 s) can be seen.
  HeadlessRunner fine(engine, 1.0f / 240.0f);
  stepper = &fine;
  auto* button = MakeButton("ButtonPlus");
  button->canHoldDownMouse = true;
  button->clickOnMouseUp = false;
  Press(CentreOf(node));
  fine.RunFor(12);
  const std::vector<double>& t = owner->times;
  // Stops the test before the indexing below, which reaches back to t[last - 11].
  ASSERT_GT(t.size(), 80u);
  const double step = fine.StepSeconds();
  // The first repeat after 0.4 s, the next after 0.4 / 1.1 s, then ever sooner.
  EXPECT_NEAR(t[1] - t[0], 0.4, step + 1e-4);
  EXPECT_NEAR(t[2] - t[1], 0.4 / 1.1, step + 1e-4);
  // Starts by comparing t[3] - t[2] with t[2] - t[1]. Equal gaps are allowed, since at the cap
  // they no longer shrink.
  for (size_t i = 2; i + 1 < t.size(); ++i) EXPECT_LE(t[i + 1] - t[i], t[i] - t[i - 1] + 1e-6) << i;
  // Held long enough, the speed stays at its cap of 8.
  const size_t last = t.size() - 1;
  // The gap is 0.4 s divided by the speed: 0.4 at speed 1, about 0.364 at 1.1, and 0.4 / 8 = 0.05
  // at the cap. The same gap ten repeats earlier shows that the speed had levelled off and was not
  // just passing through.
  EXPECT_NEAR(t[last] - t[last - 1], 0.05, step + 1e-4);
  EXPECT_NEAR(t[last - 10] - t[last - 11], 0.05, step + 1e-4);
}

TEST_F(ButtonTest, ARepeatingButtonSwitchesItsScrollViewOffWhileHeld) {
  struct ScrollView : Behaviour {};
  auto* scroll = screen->Add<ScrollView>();
  auto* button = MakeButton("ButtonPlus");
  button->canHoldDownMouse = true;
  button->scrollRect = scroll;
  const Vec2 at = CentreOf(node);
  Press(at);
  EXPECT_FALSE(scroll->Enabled());
  Release(at);
  EXPECT_TRUE(scroll->Enabled());
  // Hidden while held: the scroll view must not stay off.
  Press(at);
  node->SetActive(false);
  EXPECT_TRUE(scroll->Enabled());
}

TEST_F(ButtonTest, GreyedStateAndBackAgain) {
  node = Panel(screen, "ButtonUpgrade", 0, 0);
  auto* image = node->Get<UIImage>();
  // The colour is in place before the button is added and first greyed, so it counts as the
  // default to come back to.
  image->color = Color::FromBytes(128, 128, 128, 1);  // a grey the layout chose
  auto* button = node->Add<GenericButtonBehaviour>();
  Node* label = node->CreateChild("Text");
  auto* text = label->Add<UIText>();
  Node* lock = node->CreateChild("LockImage");
  auto* lockImage = lock->Add<UIImage>();
  Node* deeper = label->CreateChild("Icon");
  auto* deeperImage = deeper->Add<UIImage>();

  button->SetButtonState(false);
  EXPECT_EQ(image->color, Color::FromBytes(104, 104, 104, 1));
  // SetButtonState fades the child's text to half but leaves the child's image opaque, while
  // SetButtonStateEditAlpha below takes the button's image, the text and the child image all down
  // to 0.2.
  EXPECT_FLOAT_EQ(text->color.a, 0.5f);
  EXPECT_FLOAT_EQ(lockImage->color.a, 1.0f);
  EXPECT_FLOAT_EQ(deeperImage->color.a, 1.0f);  // direct children only

  button->SetButtonState(true);
  EXPECT_EQ(image->color, Color::White());  // a grey default becomes white
  EXPECT_FLOAT_EQ(text->color.a, 1.0f);

  button->SetButtonStateEditAlpha(false);
  EXPECT_FLOAT_EQ(image->color.a, 0.2f);
  EXPECT_FLOAT_EQ(text->color.a, 0.2f);
  EXPECT_FLOAT_EQ(lockImage->color.a, 0.2f);
}

// The counterpart of the grey default: a real colour comes back as it was instead of turning
// white.
TEST_F(ButtonTest, AColouredDefaultSurvivesGreyingOut) {
  node = Panel(screen, "ButtonGreen", 0, 0);
  const Color green = Color::FromBytes(40, 200, 90, 1);
  node->Get<UIImage>()->color = green;
  auto* button = node->Add<GenericButtonBehaviour>();
  button->SetButtonState(false);
  button->SetButtonState(true);
  EXPECT_EQ(node->Get<UIImage>()->color, green);
}

TEST_F(ButtonTest, InvokeNextFrameRunsOneFrameLaterOrLogs) {
  int ran = 0;
  owner->InvokeNextFrame("Refresh", [&] { ++ran; });
  EXPECT_EQ(ran, 0);
  runner.Step();
  EXPECT_EQ(ran, 1);
  Log::Capture capture;
  // An empty function is reported at once under the given name, so no frame has to run before the
  // log is checked.
  owner->InvokeNextFrame("Missing", nullptr);
  EXPECT_TRUE(capture.Contains("Trying to invoke Missing but it doesnt seem to exist"));
}

}  // namespace
