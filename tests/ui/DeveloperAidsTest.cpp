/*
 * Checks the on-screen frame-time readout and the two helpers that hide or delete a list's sample
 * rows. The widgets do their work when a frame runs, so the tests set the switches first, step the
 * runner, and then look at the text or the nodes. The expected readout follows from a running
 * average that starts at zero, which is why early values lie below the true frame time.
 */
#include "WidgetFixture.h"

#include "ui/widgets/FPSDisplay.h"
#include "ui/widgets/TreeHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class DeveloperAidsTest : public WidgetFixture {
 protected:
  // AlwaysShow is set before a frame has run, in time for the first step, where a readout that may
  // not show hides its own node.
  FPSDisplay* Readout(bool alwaysShow) {
    Node* node = screen->CreateChild("FPS");
    node->Add<UIText>();
    auto* fps = node->Add<FPSDisplay>();
    fps->AlwaysShow = alwaysShow;
    return fps;
  }
  // The smoothed frame time after n frames of `frame` seconds from 0.
  static double Smoothed(int n, double frame) { return frame * (1 - std::pow(0.9, n)); }
};

TEST_F(DeveloperAidsTest, TheReadoutHidesOutsideDebugBuildsUnlessAskedToShow) {
  ASSERT_FALSE(FPSDisplay::DebugBuild);
  FPSDisplay* hidden = Readout(false);
  FPSDisplay* shown = Readout(true);
  runner.Step();
  EXPECT_FALSE(hidden->GetNode()->ActiveSelf());
  EXPECT_TRUE(shown->GetNode()->ActiveSelf());
}

TEST_F(DeveloperAidsTest, EveryThirtiethFrameShowsTheSmoothedFrameTimeAndRate) {
  FPSDisplay* fps = Readout(true);
  UIText* text = fps->GetNode()->Get<UIText>();
  // The text stays untouched for 29 frames and is written on the 30th. Between two updates it
  // keeps the old value, as the next 29 steps show.
  runner.Step(29);
  EXPECT_EQ(text->text, "");
  runner.Step();
  // 30 frames of 1/30 s from nothing: 31.9 ms, 31 fps.
  const double ms = Smoothed(30, 1.0 / 30) * 1000;
  ASSERT_NEAR(ms, 31.92, 0.01);
  EXPECT_EQ(text->text, "31.9 ms\n(31 fps)");
  runner.Step(29);
  EXPECT_EQ(text->text, "31.9 ms\n(31 fps)");
  runner.Step();
  EXPECT_EQ(text->text, "33.3 ms\n(30 fps)");  // 60 frames in: 33.27 ms
}

TEST_F(DeveloperAidsTest, ThePauseDoesNotStopTheReadout) {
  FPSDisplay* fps = Readout(true);
  // With game time stopped, the 60 frames still give the same text as in the running case, so the
  // readout measures real frame time.
  engine.time.SetTimeScale(0);
  runner.Step(60);
  EXPECT_EQ(fps->GetNode()->Get<UIText>()->text, "33.3 ms\n(30 fps)");
}

TEST_F(DeveloperAidsTest, ReadoutFormat) {
  struct Case {
    float seconds;
    const char* text;
  };
  // Milliseconds keep one decimal and the rate is rounded to a whole number: 1 / 0.0123 is 81.3,
  // shown as 81.
  const Case cases[] = {{1.0f / 60, "16.7 ms\n(60 fps)"}, {0.1f, "100.0 ms\n(10 fps)"}, {0.0123f, "12.3 ms\n(81 fps)"}};
  for (const Case& c : cases) EXPECT_EQ(FPSDisplay::FormatReadout(c.seconds), c.text);
}

TEST_F(DeveloperAidsTest, HideAllChildHidesTheDirectChildrenWhenSwitchedOn) {
  for (bool activate : {true, false}) {
    SCOPED_TRACE(activate);
    Node* list = screen->CreateChild("List");
    Node* a = list->CreateChild("RowSample");
    Node* b = list->CreateChild("RowSample2");
    Node* inner = a->CreateChild("Label");
    list->Add<HideAllChild>()->Activate = activate;
    runner.Step();
    EXPECT_EQ(a->ActiveSelf(), !activate);
    EXPECT_EQ(b->ActiveSelf(), !activate);
    // Hiding a parent leaves the child's own flag alone, so this would fail if the helper also
    // went down to grandchildren.
    EXPECT_TRUE(inner->ActiveSelf());
    list->Destroy();
  }
}

TEST_F(DeveloperAidsTest, DeleteAllChildClearsTheSampleRows) {
  Node* list = screen->CreateChild("List");
  // NodeRef can still be asked whether its node is alive after the deletion, which a plain pointer
  // could not.
  const NodeRef a = list->CreateChild("RowSample");
  const NodeRef b = list->CreateChild("RowSample2");
  list->Add<DeleteAllChild>()->Activate = true;
  Node* kept = screen->CreateChild("Other");
  const NodeRef c = kept->CreateChild("Row");
  // Activate is left at its default here, so this list has to keep its row.
  kept->Add<DeleteAllChild>();
  runner.Step();
  EXPECT_FALSE(a.IsAlive());
  EXPECT_FALSE(b.IsAlive());
  EXPECT_EQ(list->ChildCount(), 0);
  EXPECT_TRUE(c.IsAlive());
  // Rows added later are the list's own.
  list->CreateChild("Row1");
  // The clearing happens once; a helper that ran on later frames too would delete Row1.
  runner.Step();
  EXPECT_EQ(list->ChildCount(), 1);
}

}  // namespace
