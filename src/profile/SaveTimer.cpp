/*
 * Counts a pending save down or ends it early; zeroing the countdown before returning true keeps
 * Tick and Flush from both reporting it.
 */
#include "profile/SaveTimer.h"

bool SaveTimer::Tick(float unscaledSeconds) {
  if (timerSaveGame <= 0.0f) return false;
  if (unscaledSeconds > 0.0f) timerSaveGame -= unscaledSeconds;
  if (timerSaveGame > 0.0f) return false;
  timerSaveGame = 0.0f;
  return true;
}

bool SaveTimer::Flush() {
  if (timerSaveGame <= 0.0f) return false;
  timerSaveGame = 0.0f;
  return true;
}
