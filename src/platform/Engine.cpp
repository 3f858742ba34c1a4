#include "platform/Engine.h"

#include "platform/Log.h"

namespace {
thread_local Engine* sharedEngine = nullptr;
}

Engine* Engine::Shared() { return sharedEngine; }

Engine::Engine() {
  if (sharedEngine) Log::Warn("a second engine replaces the shared one");
  sharedEngine = this;
  Scheduler::SetShared(&scheduler);
}

Engine::~Engine() {
  if (sharedEngine == this) sharedEngine = nullptr;
  // The scheduler stays shared until the nodes are gone (members are
  // destroyed after this body), so their components can still cancel.
}

void Engine::Step(float rawSeconds) {
  if (inFrame_) {
    Log::Error("Engine::Step called from inside a frame; ignored");
    return;
  }
  inFrame_ = true;
  tree.SetInFrame(true);
  time.BeginFrame(rawSeconds);
  scheduler.BeginFrame(time.FrameCount(), time.RunningTime(), time.UnscaledRunningTime());
  input.BeginFrame();
  tree.RunUpdate(time.DeltaTime());
  scheduler.FireDue();
  tree.RunLateUpdate(time.DeltaTime());
  tree.FlushDestroyed();
  tree.SetInFrame(false);
  inFrame_ = false;
  scenes.ApplyPendingLoad();
}
