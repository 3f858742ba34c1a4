#pragma once
// The save debounce. A save request starts (or restarts) a 0.5 s countdown of
// real time; the write happens once when it runs out, so a burst of requests
// causes one write. Driven by unscaled time: a paused game still saves.
class SaveTimer {
 public:
  static constexpr float kDelaySeconds = 0.5f;

  // Seconds until the pending write; 0 or less means none is pending.
  float timerSaveGame = 0.0f;

  void Request() { timerSaveGame = kDelaySeconds; }
  bool Pending() const { return timerSaveGame > 0.0f; }
  // Counts down by the real seconds since the last frame; true exactly once,
  // in the frame where a pending countdown runs out.
  bool Tick(float unscaledSeconds);
  // Ends the countdown at once (focus loss, quit); true when one was pending.
  bool Flush();
};
