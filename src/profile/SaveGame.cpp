/*
 * Turns save requests into delayed writes of the profile. A request just restarts the timer;
 * Update when the countdown ends, or Flush when it is cut short, then calls DelayedSaveGame, which
 * does the work. LoadGame sets the slot and the write block that later saves depend on, so it
 * belongs before the first save.
 */
#include "profile/SaveGame.h"

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/services/PlayServices.h"
#include "profile/PlayerDatabase.h"

ProfileSaver::ProfileSaver(std::string directory) : directory_(std::move(directory)) {}

std::string ProfileSaver::FileName(int slot) { return "Hollowmere_" + std::to_string(slot); }

std::string ProfileSaver::FilePath() const { return directory_ + FileName(activeSlot); }

void ProfileSaver::SaveGame() { timer.Request(); }

void ProfileSaver::SaveGame(bool resetCounter) {
  if (resetCounter) cloudCounter = 0;
  timer.Request();
}

void ProfileSaver::Update(PlayerDatabase& profile, float unscaledSeconds) {
  if (timer.Tick(unscaledSeconds)) DelayedSaveGame(profile);
}

void ProfileSaver::Flush(PlayerDatabase& profile) {
  if (timer.Flush()) DelayedSaveGame(profile);
}

bool ProfileSaver::DelayedSaveGame(PlayerDatabase& profile) {
  // Stamped before the write so that the file contains it; the record in memory changes even when
  // saving is disabled or blocked.
  if (currentMinutes) {
    profile.SetSaveObject("LastPlay", currentMinutes(), enumCategory::PlayerProgress);
  } else {
    Log::Debug("save: no clock; \"LastPlay\" left as it was");
  }
  if (disableSaveGame) return false;
  if (writesBlocked_) {
    Log::Warn("save: skipped; an unreadable profile file could not be moved aside this run");
    return false;
  }
  bool written = SaveLoad::SaveGame(profile, FilePath());

  if (profile.GetIntSaveObject("CloudSave") != 1) return written;
  // True at 0, 5, 10 and so on, so a counter reset to 0 makes the next write attempt a copy.
  if (cloudCounter % 5 == 0) {
    int hex = profile.GetIntSaveObject("HexSaveCloud");
    // 0 means no number has been chosen yet. The chosen one is kept in the profile, so later
    // copies open the same name.
    if (hex == 0) {
      hex = Random::Shared().Range(1001, 9999);
      profile.SetSaveObject("HexSaveCloud", hex, enumCategory::PlayerProgress);
    }
    PlayServices* services = playServices != nullptr ? playServices : sharedPlayServices;
    if (services != nullptr) {
      services->OpenSavedGame("Pebblekin_" + std::to_string(hex));
    } else {
      Log::Debug("save: no play services; cloud copy skipped");
    }
  }
  ++cloudCounter;
  return written;
}

ProfileLoadReport ProfileSaver::LoadGame(PlayerDatabase& live, int slot) {
  activeSlot = slot;
  PlayerDatabase loaded;
  ProfileLoadReport report = SaveLoad::LoadAtStartup(FilePath(), loaded);
  // Set before the early return, because a new profile can come with a block too.
  writesBlocked_ = report.writesBlocked;
  if (report.source == ProfileLoadReport::Source::NewProfile) {
    // No readable profile: the new one is written half a second from now.
    SaveGame();
    return report;
  }
  live.LoadPlayerDatabase(std::move(loaded));
  live.ResetTemporaryVariables();
  return report;
}
