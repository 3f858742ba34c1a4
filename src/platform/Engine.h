#pragma once
// The engine core in one place, and the frame loop. One Engine exists while
// the game (or a test, or the simulator) runs; Engine::Shared() reaches it.
//
//   time       frame time and time scale
//   scheduler  the one timer mechanism (also Scheduler::Shared())
//   tree       the scene tree: scene root and persistent root
//   templates  object templates by resource path
//   scenes     scene builders by name
//   input      pointer and back key
//
// Step(rawSeconds) runs one frame:
//   1. time advances (scaled step capped at Time::MaximumDeltaTime)
//   2. queued input is dispatched
//   3. Start / Update(dt) of every behaviour taking part
//   4. due delayed calls fire
//   5. LateUpdate(dt)
//   6. nodes destroyed during the frame are freed
//   7. a requested scene load happens
// The desktop loop passes the measured frame time, the headless runner and
// benchmarks Time::kFixedStep.
#include "platform/Input.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "platform/Scheduler.h"
#include "platform/Templates.h"
#include "platform/Time.h"

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Shared();

  void Step(float rawSeconds);
  bool InFrame() const { return inFrame_; }

  // Declaration order matters: the tree's nodes cancel their delayed calls
  // on the scheduler when they go, so the scheduler is built first and
  // destroyed last.
  Time time;
  Scheduler scheduler;
  SceneTree tree;
  TemplateRegistry templates;
  SceneManager scenes{tree};
  Input input{tree};

 private:
  bool inFrame_ = false;
};
