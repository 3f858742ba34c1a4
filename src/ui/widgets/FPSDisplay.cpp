/*
 * Averages the real frame time and turns it into a text readout at intervals. Update feeds
 * AddFrame, which lets Smooth update the average and formats it only when due.
 */
#include "ui/widgets/FPSDisplay.h"

#include "platform/Engine.h"
#include "platform/Node.h"

#include <cmath>
#include <cstdio>

bool FPSDisplay::DebugBuild = false;

void FPSDisplay::Start() {
  if (thisText == nullptr) thisText = GetNode()->Get<UIText>();
  // DebugBuild and AlwaysShow are read only here, so they must be set before Start.
  if (!DebugBuild && !AlwaysShow) GetNode()->SetActive(false);
}

void FPSDisplay::Update(float dt) {
  Engine* engine = Engine::Shared();
  AddFrame(engine != nullptr ? engine->time.UnscaledDeltaTime() : dt);
}

bool FPSDisplay::Smooth(float seconds, float& smoothed, int& count) {
  smoothed += (seconds - smoothed) * kSmoothing;
  if (++count < kRefreshEvery) return false;
  count = 0;
  return true;
}

void FPSDisplay::AddFrame(float seconds) {
  // Smooth comes first so that the average and count advance even without a text.
  if (Smooth(seconds, deltaTime, cnt) && thisText != nullptr) thisText->text = FormatReadout(deltaTime);
}

std::string FPSDisplay::FormatReadout(float smoothedSeconds) {
  // An average of 0.02 gives "20.0 ms" and "50 fps"; zero gives 0 fps instead of a division by
  // zero.
  const float fps = smoothedSeconds > 0 ? 1.0f / smoothedSeconds : 0.0f;
  char text[64];
  std::snprintf(text, sizeof text, "%.1f ms\n(%ld fps)", smoothedSeconds * 1000.0f, std::lround(fps));
  return text;
}
