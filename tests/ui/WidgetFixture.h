#pragma once
// A headless engine with the tween engine running and a 1920 x 1080
// interface canvas, for the widget tests.
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/headless/HeadlessRunner.h"
#include "ui/ClickableGenericButton.h"
#include "ui/TweenManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// An owner of buttons that writes down every click with the real time it came.
struct RecordingOwner : ClickableGenericButton {
  std::vector<std::string> clicks;
  std::vector<double> times;
  void ButtonClick(std::string_view what) override {
    clicks.emplace_back(what);
    Engine* engine = Engine::Shared();
    times.push_back(engine != nullptr ? engine->time.UnscaledRunningTime() : 0.0);
  }
};

class WidgetFixture : public ::testing::Test {
 protected:
  explicit WidgetFixture(float step = Time::kFixedStep) : runner(step), engine(runner.GetEngine()) {
    engine.tree.PersistentRoot()->CreateChild("Tweens")->Add<TweenManager>();
    canvas = engine.tree.SceneRoot()->CreateChild("Canvas");
    canvas->Add<Canvas>();
    canvas->Add<RectTransform>()->sizeDelta = {1920, 1080};
    canvas->SetLocalPosition({960, 540, 0});
    screen = canvas->CreateChild("Screen");
    screen->Add<RectTransform>()->StretchOverParent();
    owner = screen->Add<RecordingOwner>();
  }

  // A pressable image of w x h centred at (x, y) from the screen's centre.
  Node* Panel(Node* parent, const char* name, float x, float y, float w = 200, float h = 100) {
    Node* node = parent->CreateChild(name);
    auto* rect = node->Add<RectTransform>();
    rect->sizeDelta = {w, h};
    rect->SetAnchoredPosition({x, y});
    node->Add<UIImage>();
    return node;
  }
  Vec2 CentreOf(const Node* node) {
    Vec2 at;
    EXPECT_TRUE(engine.input.ScreenPointOf(node, &at));
    return at;
  }
  void Press(Vec2 at) {
    engine.input.PushPointerMove(at);
    engine.input.PushPointerDown(at);
    stepper->Step();
  }
  void Release(Vec2 at) {
    engine.input.PushPointerMove(at);
    engine.input.PushPointerUp(at);
    stepper->Step();
  }
  void MovePointer(Vec2 at) {
    engine.input.PushPointerMove(at);
    stepper->Step();
  }
  double RealNow() const { return engine.time.UnscaledRunningTime(); }
  double GameNow() const { return engine.time.RunningTime(); }

  HeadlessRunner runner;
  Engine& engine;
  Node* canvas = nullptr;
  Node* screen = nullptr;
  RecordingOwner* owner = nullptr;
  // What Press, Release and MovePointer step with (a test may drive the same
  // engine with a finer frame).
  HeadlessRunner* stepper = &runner;
};
