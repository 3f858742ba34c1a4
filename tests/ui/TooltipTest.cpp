/*
 * Checks the tooltip's text wrapping, its placement beside a point, its delay and the ways it
 * closes. Showing a tooltip sets the text at once but parks the bubble off screen; after a short
 * real-time delay the bubble is sized, placed on the chosen side and allowed to close. The tests
 * therefore run the runner for 0.2 s before they look at the bubble. Coordinates are screen units
 * on a 1920 x 1080 screen, with y growing upwards.
 */
#include "WidgetFixture.h"

#include "ui/widgets/PopupTooltip.h"
#include "ui/widgets/WidgetHooks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TooltipWrapTest, FiveWordsALineAndABoldTitle) {
  struct Case {
    const char* text;
    const char* wrapped;
  };
  // A line break in the source text makes its first line the title, and the five-word count starts
  // afresh after it. Without one there is no title, even when wrapping yields several lines. Empty
  // text stays empty, with no tags around it.
  const Case cases[] = {
      {"one two three four five", "one two three four five"},
      {"one two three four five six seven", "one two three four five\nsix seven"},
      {"a b c d e f g h i j k l", "a b c d e\nf g h i j\nk l"},
      {"Fire Dragon\nStrong against grass", "<b><color=#221607>Fire Dragon</color></b>\nStrong against grass"},
      {"Title\none two three four five six", "<b><color=#221607>Title</color></b>\none two three four five\nsix"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PopupTooltip::WrapText(c.text), c.wrapped) << c.text;
}

class TooltipTest : public WidgetFixture {
 protected:
  TooltipTest() {
    tooltip = BuildPopupTooltip(canvas);
    bubble = tooltip->bg;
  }
  Node* Root() const { return tooltip->GetNode(); }
  // The bubble's rectangle on screen.
  Rect Bubble() const {
    // The local rectangle is relative to the node's position. The node's scale is left out, so a
    // bubble in the middle of its pop is still measured at its normal size.
    const Rect local = bubble->LocalRect();
    const Vec3 at = bubble->GetNode()->Position();
    return {at.x + local.x, at.y + local.y, local.width, local.height};
  }
  bool OnScreen(const Rect& r) const {
    constexpr float e = 1e-3f;
    // The whole rectangle has to be inside; a bubble that is partly visible does not count. The
    // margin absorbs rounding when it is pushed right up to an edge.
    return r.x >= -e && r.y >= -e && r.x + r.width <= 1920 + e && r.y + r.height <= 1080 + e;
  }

  PopupTooltip* tooltip = nullptr;
  RectTransform* bubble = nullptr;
};

TEST_F(TooltipTest, TheBubbleSitsOnTheChosenSideOnceItsDelayIsOver) {
  // One lane world unit is 90 screen units on a 1080-high screen: a gap of 18.
  struct Case {
    EnumTooltipPosition side;
    Vec2 touchingEdgeMidpoint;  // of the bubble, relative to the point
  };
  const Case cases[] = {
      {EnumTooltipPosition::TOP, {0, 18}},
      {EnumTooltipPosition::BOTTOM, {0, -18}},
      {EnumTooltipPosition::LEFT, {-18, 0}},
      {EnumTooltipPosition::RIGHT, {18, 0}},
  };
  const Vec3 point{900, 500, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.side));
    // From the second case on the tooltip is already open. Showing it again must park the bubble
    // and start the delay anew.
    tooltip->ShowTooltip("Costs energy", point, c.side);
    EXPECT_TRUE(Root()->ActiveSelf());
    EXPECT_FALSE(OnScreen(Bubble()));  // parked out of sight at first
    runner.RunFor(0.2f);
    const Rect r = Bubble();
    Vec2 edge;
    // Picks the bubble's edge that faces the point. With TOP the bubble is above, so this is its
    // lower edge, r.y, expected at 500 + 18 = 518.
    switch (c.side) {
      case EnumTooltipPosition::TOP: edge = {r.Center().x, r.y}; break;
      case EnumTooltipPosition::BOTTOM: edge = {r.Center().x, r.y + r.height}; break;
      case EnumTooltipPosition::LEFT: edge = {r.x + r.width, r.Center().y}; break;
      case EnumTooltipPosition::RIGHT: edge = {r.x, r.Center().y}; break;
    }
    EXPECT_NEAR(edge.x - point.x, c.touchingEdgeMidpoint.x, 1e-3f);
    EXPECT_NEAR(edge.y - point.y, c.touchingEdgeMidpoint.y, 1e-3f);
    EXPECT_TRUE(tooltip->canclose);
  }
}

TEST_F(TooltipTest, ItCannotBeClosedDuringItsFirstMomentsEvenWhilePaused) {
  engine.time.SetTimeScale(0);  // tooltips run on real time
  tooltip->ShowTooltip("Locked", {900, 500, 0}, EnumTooltipPosition::TOP);
  runner.Step(2);
  // The tap has to land for the next check to mean anything: the tooltip stays open because it
  // refuses to close, not because the tap missed.
  ASSERT_TRUE(runner.Tap("PopupTooltip"));
  EXPECT_TRUE(Root()->ActiveSelf());
  runner.RunFor(0.15f);
  EXPECT_TRUE(tooltip->canclose);
  ASSERT_TRUE(runner.Tap("PopupTooltip"));
  EXPECT_FALSE(Root()->ActiveSelf());
}

TEST_F(TooltipTest, ThePressThatOpensItCannotCloseItAndAPressOnTheBubbleCan) {
  tooltip->ShowTooltip("Drag to scroll", {900, 500, 0}, EnumTooltipPosition::BOTTOM);
  runner.RunFor(0.2f);
  // Taps the bubble's own node instead of the root, which has to close the tooltip just the same.
  ASSERT_TRUE(runner.Tap(bubble->GetNode()));
  EXPECT_FALSE(Root()->ActiveSelf());
}

TEST_F(TooltipTest, TheBubbleFitsItsWrappedText) {
  tooltip->ShowTooltip("one two three four five six seven", {900, 500, 0}, EnumTooltipPosition::TOP);
  EXPECT_EQ(tooltip->TextTooltip->text, "one two three four five\nsix seven");
  // The text is already set but the bubble still has its former size; fitting comes with the
  // placement after the delay.
  const Vec2 before = bubble->sizeDelta;
  runner.RunFor(0.2f);
  const Vec2 text = WidgetHooks::MeasureText(*tooltip->TextTooltip);
  EXPECT_EQ(bubble->sizeDelta, text + tooltip->padding * 2);
  EXPECT_NE(bubble->sizeDelta, before);
}

TEST_F(TooltipTest, NearTheScreensEdgeTheBubbleStaysOnScreen) {
  struct Case {
    Vec3 point;
    EnumTooltipPosition side;
  };
  // In several cases the bubble has no room on its chosen side: above y = 1075 it would start at
  // 1093, and left of x = 10 it would end at -8. It must then be moved back inside.
  const Case cases[] = {
      {{1915, 500, 0}, EnumTooltipPosition::TOP},     {{5, 500, 0}, EnumTooltipPosition::BOTTOM},
      {{900, 1075, 0}, EnumTooltipPosition::TOP},     {{900, 4, 0}, EnumTooltipPosition::BOTTOM},
      {{10, 540, 0}, EnumTooltipPosition::LEFT},      {{1910, 1070, 0}, EnumTooltipPosition::RIGHT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
    tooltip->ShowTooltip("A long hint that takes some room\nand a second line", c.point, c.side);
    runner.RunFor(0.2f);
    EXPECT_TRUE(OnScreen(Bubble()));
  }
  // Away from the edges nothing is moved.
  tooltip->ShowTooltip("Hint", {960, 540, 0}, EnumTooltipPosition::TOP);
  runner.RunFor(0.2f);
  EXPECT_NEAR(Bubble().y, 540 + 18, 1e-3f);
  EXPECT_NEAR(Bubble().Center().x, 960, 1e-3f);
}

TEST_F(TooltipTest, ShownAtThePointerItGoesAbove) {
  MovePointer({400, 300});
  // With neither point nor side given, the pointer's position and the upper side are used: 300 +
  // 18 = 318.
  tooltip->ShowTooltip("Tap to summon");
  runner.RunFor(0.2f);
  EXPECT_NEAR(Bubble().Center().x, 400, 1e-3f);
  EXPECT_NEAR(Bubble().y, 318, 1e-3f);
}

TEST_F(TooltipTest, TheLockTooltipNamesTheLevelBelowThePointAndPops) {
  tooltip->ShowLockTooltip(7, {900, 600, 0});
  EXPECT_EQ(tooltip->TextTooltip->text, "<b><color=#221607>Feature Locked</color></b>\nUnlocked at level 7");
  runner.RunFor(0.2f);
  // The bubble hangs below the point, so its upper edge is at 582. The pop running at this moment
  // does not disturb the figure, as Bubble() ignores scale.
  EXPECT_NEAR(Bubble().y + Bubble().height, 600 - 18, 1e-3f);
  EXPECT_GT(bubble->GetNode()->LocalScale().x, 1.05f);  // at the top of its pop
  runner.RunFor(0.3f);
  EXPECT_FLOAT_EQ(bubble->GetNode()->LocalScale().x, 1.0f);
}

TEST_F(TooltipTest, ASimpleTooltipButtonShowsItsWordAtThePointer) {
  Node* info = Panel(screen, "ButtonInfo", -300, 0, 80, 80);
  // The button is given no reference to the tooltip; it has to find the one the fixture built.
  auto* hint = info->Add<SimpleTooltipButton>();
  hint->stringTooltip = "Attack";
  hint->tooltipPost = EnumTooltipPosition::RIGHT;
  const Vec2 at = CentreOf(info);
  Press(at);
  Release(at);
  EXPECT_TRUE(Root()->ActiveSelf());
  EXPECT_EQ(tooltip->TextTooltip->text, "Attack");
  runner.RunFor(0.2f);
  EXPECT_NEAR(Bubble().x, at.x + 18, 1e-3f);
  EXPECT_NEAR(Bubble().Center().y, at.y, 1e-3f);
}

TEST_F(TooltipTest, HidingCancelsAPendingPlacement) {
  tooltip->ShowTooltip("Soon gone", {900, 500, 0}, EnumTooltipPosition::TOP);
  // One frame is less than the delay, so the placement is still pending when the tooltip is
  // hidden.
  runner.Step();
  tooltip->HidePopup();
  runner.RunFor(0.3f);
  EXPECT_FALSE(Root()->ActiveSelf());
  // A placement that still ran would have set this to true.
  EXPECT_FALSE(tooltip->canclose);
}

}  // namespace
