#include "platform/Time.h"

#include <algorithm>
#include <cmath>

void Time::BeginFrame(float rawSeconds) {
  // A clock that jumps backwards or yields garbage counts as a zero frame.
  float raw = std::isfinite(rawSeconds) && rawSeconds > 0 ? rawSeconds : 0.0f;
  unscaledDeltaTime_ = raw;
  deltaTime_ = std::min(raw, maximumDeltaTime_) * timeScale_;
  unscaledRunningTime_ += raw;
  runningTime_ += deltaTime_;
  ++frameCount_;
}
