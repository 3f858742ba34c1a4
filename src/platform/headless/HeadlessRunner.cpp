/*
 * Drives an engine in frames of one fixed length, so game time depends on the number of frames and
 * not on the machine's speed. Taps and the back key are queued on the engine's input, then frames
 * are stepped to process them. The engine is owned or borrowed but reached through the same
 * pointer, and a borrowed one must outlive the runner.
 */
#include "platform/headless/HeadlessRunner.h"

#include "platform/Log.h"

#include <cmath>

// owned_ is declared before engine_, so the engine exists when its pointer is taken.
HeadlessRunner::HeadlessRunner(float step)
    : owned_(std::make_unique<Engine>()), engine_(owned_.get()), step_(step > 0 ? step : Time::kFixedStep) {}

HeadlessRunner::HeadlessRunner(Engine& engine, float step)
    : engine_(&engine), step_(step > 0 ? step : Time::kFixedStep) {}

void HeadlessRunner::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Step(step_);
}

void HeadlessRunner::RunFor(float seconds) {
  // Rounded so that 1 s at 1/30 s is exactly 30 frames, not 31.
  int frames = static_cast<int>(std::ceil(seconds / step_ - 1e-4f));
  Step(frames);
}

// The condition is tested before each frame and once after the last, so one that already holds
// costs no frame. A limit of 0.05 s at 1/30 s is 1.5 frames and rounds up to 2.
bool HeadlessRunner::RunUntil(const std::function<bool()>& condition, float maxSeconds) {
  int frames = static_cast<int>(std::ceil(maxSeconds / step_ - 1e-4f));
  for (int i = 0; i < frames; ++i) {
    if (condition()) return true;
    Step();
  }
  return condition();
}

Node* HeadlessRunner::Find(std::string_view nameOrPath) const { return engine_->tree.Find(nameOrPath); }

bool HeadlessRunner::Tap(std::string_view nameOrPath) {
  Node* node = Find(nameOrPath);
  if (!node) {
    Log::Warn("tap: no active node '{}'", nameOrPath);
    return false;
  }
  return Tap(node);
}

bool HeadlessRunner::Tap(Node* node) {
  if (!node || !node->ActiveInHierarchy()) {
    Log::Warn("tap: node '{}' is not active", node ? node->Name() : std::string("(none)"));
    return false;
  }
  Vec2 screen;
  if (!engine_->input.ScreenPointOf(node, &screen)) {
    Log::Warn("tap: cannot place '{}' on screen", node->Path());
    return false;
  }
  // Judged before the press, because the two frames TapAt runs may change the tree. The press is
  // sent even when another node covers this one.
  Node* hit = engine_->input.HitTest(screen);
  bool landed = hit && hit->IsChildOf(node);
  if (!landed) {
    Log::Warn("tap: '{}' is covered by '{}'", node->Path(), hit ? hit->Path() : std::string("nothing"));
  }
  TapAt(screen);
  return landed;
}

void HeadlessRunner::TapAt(Vec2 screen) {
  engine_->input.PushPointerMove(screen);
  engine_->input.PushPointerDown(screen);
  Step();
  engine_->input.PushPointerUp(screen);
  Step();
}

void HeadlessRunner::PressBack() {
  engine_->input.PushBack();
  Step();
}
