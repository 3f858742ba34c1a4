#pragma once
// The profile's one save path: the debounce, the write of "Hollowmere_<slot>"
// in the persistent-data directory, the cloud copy every fifth write, and the
// start-up load. The game manager holds one, forwards its save requests to
// it and ticks it every frame with the real frame time.
#include "profile/ProfileFile.h"
#include "profile/SaveTimer.h"
#include "rules/Tuning.h"

#include <functional>
#include <string>

class PlayerDatabase;
class PlayServices;

class ProfileSaver {
 public:
  // directory: the persistent-data directory text, ending with its separator.
  explicit ProfileSaver(std::string directory);

  int activeSlot = 0;          // always 0
  int cloudCounter = 0;        // writes with cloud copies on since start or the last switch
  bool disableSaveGame = Tuning::disableSaveGame;
  SaveTimer timer;
  // Game minutes now (minutes since 1 January 2022, local time).
  std::function<int()> currentMinutes;
  // Where cloud copies go; none: no cloud copy is attempted.
  PlayServices* playServices = nullptr;

  // "Hollowmere_" + slot, and its full path.
  static std::string FileName(int slot);
  std::string FilePath() const;

  // A save request: the file is written 0.5 s of real time after the last one.
  void SaveGame();
  // The same, and the cloud counter starts again (the cloud option switched).
  void SaveGame(bool resetCounter);
  // Every frame, with the unscaled frame time; writes when the timer runs out.
  void Update(PlayerDatabase& profile, float unscaledSeconds);
  // Writes a pending save at once (focus loss, background, quit).
  void Flush(PlayerDatabase& profile);
  // The write itself: stamps "LastPlay", writes the file, maybe a cloud copy.
  // False when nothing was written (disabled, blocked or failed).
  bool DelayedSaveGame(PlayerDatabase& profile);

  // Start-up load of the slot into the live profile (which holds the
  // new-profile defaults). Without any readable file a save is requested so
  // the new profile is written soon. An unreadable file is moved aside first.
  ProfileLoadReport LoadGame(PlayerDatabase& live, int slot);

  // True after a start-up that could not move an unreadable file aside: the
  // profile is then never written in this run, so that file stays as it was.
  bool WritesBlocked() const { return writesBlocked_; }

 private:
  std::string directory_;
  bool writesBlocked_ = false;
};
