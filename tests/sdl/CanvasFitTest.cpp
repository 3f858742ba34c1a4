// Fitting the 1280 x 720 design canvas to screens of other shapes.
#include "platform/Engine.h"
#include "platform/sdl/CanvasFit.h"

#include <gtest/gtest.h>

namespace {

TEST(CanvasFitTest, TheWholeDesignFitsAtTheLargestScale) {
  struct Case {
    Vec2 screen;
    float scale;
  };
  const Case cases[] = {
      {{1280, 720}, 1.0f},   {{1920, 1080}, 1.5f}, {{2340, 1080}, 1.5f},  // wider: full height
      {{1024, 768}, 0.8f},   {{640, 360}, 0.5f},   {{720, 1280}, 0.5625f},  // narrower: full width
      {{0, 0}, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(CanvasFit::Scale(c.screen), c.scale) << c.screen.x << "x" << c.screen.y;
  }
}

// A canvas laid out at the design size, with a corner badge and a bar
// stretched along the bottom.
struct Layout {
  Engine engine;
  Node* canvas;
  Node* corner;
  Node* bar;

  Layout() {
    canvas = engine.tree.SceneRoot()->CreateChild("Canvas");
    canvas->Add<Canvas>();
    canvas->Add<RectTransform>()->sizeDelta = {1280, 720};
    corner = canvas->CreateChild("Corner");
    RectTransform* cornerRect = corner->Add<RectTransform>();
    cornerRect->anchorMin = cornerRect->anchorMax = cornerRect->pivot = {1, 1};
    cornerRect->sizeDelta = {80, 80};
    cornerRect->SetAnchoredPosition({-20, -20});
    bar = canvas->CreateChild("Bar");
    RectTransform* barRect = bar->Add<RectTransform>();
    barRect->anchorMin = {0, 0};
    barRect->anchorMax = {1, 0};
    barRect->pivot = {0.5f, 0};
    barRect->sizeDelta = {-40, 100};
    barRect->SetAnchoredPosition({0, 10});
  }

  // The world (screen) rectangle of a node as drawn.
  static Rect ScreenRect(Node* node) {
    Rect local = node->Get<RectTransform>()->LocalRect();
    Vec3 lo = node->TransformPoint({local.x, local.y, 0});
    Vec3 hi = node->TransformPoint({local.x + local.width, local.y + local.height, 0});
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
};

void ExpectRect(Rect actual, Rect expected) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f);
  EXPECT_NEAR(actual.y, expected.y, 0.01f);
  EXPECT_NEAR(actual.width, expected.width, 0.01f);
  EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

TEST(CanvasFitTest, TheCanvasCoversTheScreenAndTheLayoutFollowsItsAnchors) {
  Layout layout;
  CanvasFit::FitAll(layout.engine.tree, {2340, 1080});
  // Scale 1.5: the canvas is 1560 x 720 units, covering 2340 x 1080.
  ExpectRect(Layout::ScreenRect(layout.canvas), {0, 0, 2340, 1080});
  // 20 units in from the upper right corner, 80 units square.
  ExpectRect(Layout::ScreenRect(layout.corner), {2340 - 30 - 120, 1080 - 30 - 120, 120, 120});
  // Stretched along the bottom with 20 units free at each side.
  ExpectRect(Layout::ScreenRect(layout.bar), {30, 15, 2340 - 60, 150});

  // Resizing the window again keeps the layout attached to its edges.
  CanvasFit::FitAll(layout.engine.tree, {1024, 768});
  ExpectRect(Layout::ScreenRect(layout.canvas), {0, 0, 1024, 768});
  ExpectRect(Layout::ScreenRect(layout.corner), {1024 - 16 - 64, 768 - 16 - 64, 64, 64});
  ExpectRect(Layout::ScreenRect(layout.bar), {16, 8, 1024 - 32, 80});
}

TEST(CanvasFitTest, OnlyRootCanvasesAreFitted) {
  Layout layout;
  Node* inner = layout.corner->CreateChild("InnerCanvas");
  inner->Add<Canvas>();
  inner->Add<RectTransform>()->sizeDelta = {10, 10};
  CanvasFit::FitAll(layout.engine.tree, {1920, 1080});
  EXPECT_EQ(inner->Get<RectTransform>()->sizeDelta, (Vec2{10, 10}));
  EXPECT_EQ(inner->LocalScale(), Vec3::One());
}

}  // namespace
