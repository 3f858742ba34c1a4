#pragma once
// Frame time of the game. One loop owns it (Engine::Step): the desktop loop
// feeds the measured frame time, the headless runner a fixed 1/30 s.
//
//   DeltaTime()           scaled frame time: min(raw, MaximumDeltaTime) * TimeScale.
//                         Every game timer, tween and delayed call runs on it,
//                         so a time scale of 0 (pause) freezes them all.
//   UnscaledDeltaTime()   the raw frame time, uncapped and unscaled (save
//                         debounce, tooltips, press-and-hold).
//   RunningTime()         sum of scaled frame times since start (seconds).
//   UnscaledRunningTime() sum of raw frame times since start.
//   TimeScale()/SetTimeScale(s)   s < 0 is treated as 0.
//   MaximumDeltaTime()    the cap on one scaled step: a stalled frame must
//                         not teleport units. Default 1/3 s.
//   FrameCount()          frames begun so far (the first frame is 1).
#include <cstdint>

class Time {
 public:
  static constexpr float kFixedStep = 1.0f / 30.0f;
  static constexpr float kDefaultMaximumDeltaTime = 1.0f / 3.0f;

  float DeltaTime() const { return deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  double RunningTime() const { return runningTime_; }
  double UnscaledRunningTime() const { return unscaledRunningTime_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }
  float MaximumDeltaTime() const { return maximumDeltaTime_; }
  void SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds > 0 ? seconds : kDefaultMaximumDeltaTime; }
  uint64_t FrameCount() const { return frameCount_; }

  // Starts a frame that lasted rawSeconds of real time.
  void BeginFrame(float rawSeconds);

 private:
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double runningTime_ = 0;
  double unscaledRunningTime_ = 0;
  float timeScale_ = 1;
  float maximumDeltaTime_ = kDefaultMaximumDeltaTime;
  uint64_t frameCount_ = 0;
};
