#pragma once
// Steps the engine with a fixed frame time (1/30 s) for tests, the
// simulator and benchmarks, and taps nodes the way a player would.
//
//   Step(frames)           run that many frames
//   RunFor(seconds)        run frames until that much unscaled time passed
//   RunUntil(cond, max)    run until cond() holds (true) or max seconds passed
//   Find(nameOrPath)       an active node by name (depth first, scene before
//                          persistent root) or by path "Canvas/Popup/ButtonClose"
//   Tap(nameOrPath / node) press and release at the node's centre on screen,
//                          one frame each, through the normal hit test. True
//                          when the press landed on that node (or inside it);
//                          false, with a log line, when it is missing,
//                          off screen or covered by another node.
//   TapAt(screen)          press and release at a screen point
//   PressBack()            the back key, one frame
#include "platform/Engine.h"

#include <functional>
#include <memory>
#include <string_view>

class HeadlessRunner {
 public:
  // Runs its own engine.
  explicit HeadlessRunner(float step = Time::kFixedStep);
  // Drives an engine that someone else owns.
  explicit HeadlessRunner(Engine& engine, float step = Time::kFixedStep);

  Engine& GetEngine() { return *engine_; }
  float StepSeconds() const { return step_; }

  void Step(int frames = 1);
  void RunFor(float seconds);
  bool RunUntil(const std::function<bool()>& condition, float maxSeconds);

  Node* Find(std::string_view nameOrPath) const;
  bool Tap(std::string_view nameOrPath);
  bool Tap(Node* node);
  void TapAt(Vec2 screen);
  void PressBack();

 private:
  std::unique_ptr<Engine> owned_;
  Engine* engine_;
  float step_;
};
