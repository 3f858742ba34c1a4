#pragma once
// The frame-rate readout for developers. It hides itself unless the build
// is a debug one (DebugBuild, set from the game's tuning) or AlwaysShow is
// set (the game's --fps). It smooths the real frame time (new = old +
// (frame - old) * 0.1) and every 30th frame writes
// "<ms with one decimal> ms\n(<whole fps> fps)" into its text.
#include "platform/Component.h"

#include <string>

class UIText;

class FPSDisplay : public Behaviour {
 public:
  static constexpr int kRefreshEvery = 30;
  static constexpr float kSmoothing = 0.1f;
  static bool DebugBuild;

  float deltaTime = 0;
  int cnt = 0;
  UIText* thisText = nullptr;  // empty: the node's text
  bool AlwaysShow = false;

  void Start() override;
  void Update(float dt) override;
  // Feeds one frame of that many real seconds.
  void AddFrame(float seconds);
  static std::string FormatReadout(float smoothedSeconds);
  // The readout's arithmetic (the desktop window's own readout uses it
  // too): smooths one frame into `smoothed`; true on every kRefreshEvery-th
  // frame, when the text is due.
  static bool Smooth(float seconds, float& smoothed, int& count);
};
