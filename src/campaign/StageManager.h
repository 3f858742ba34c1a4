#pragma once
// The player's campaign progress: the stages unlocked so far, in unlocking
// order, with their state and stars. A stage is in the list only once it is
// unlocked. The whole list is one saved value ("StageManagerData", the JSON
// text of the list with each stage's class name), read back into the right
// stage classes at start.
#include "profile/ManagerList.h"
#include "profile/ManagerListLinks.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class _Stage;
class PlayerDatabase;

class StageManager : public GameManagerComponent, public IStageProgress {
 public:
  static thread_local StageManager* sharedStageManager;

  // Works on the game manager's live profile and asks it for the saves.
  StageManager();
  // Works on this profile and calls saveGame for a save (tools, tests).
  StageManager(PlayerDatabase& profile, std::function<void()> saveGame);
  ~StageManager() override;
  StageManager(const StageManager&) = delete;
  StageManager& operator=(const StageManager&) = delete;

  // Unlocked stages in the order they were added.
  std::vector<std::unique_ptr<_Stage>> arrstage;

  // Once per run after the profile is loaded: reads the saved list, or
  // unlocks the first stage of the selected dungeon on a new profile. Then
  // offers the star totals to the game manager.
  void Start() override;

  // The selected dungeon, 1 to 3 (absent counts as 1).
  int GetDungeonRank() const;
  // Selects a dungeon and saves the list.
  void SetDungeonRank(int what);
  // The selected dungeon's display name.
  std::string GetDungeonSelected() const;

  std::vector<_Stage*> GetAllStage() const;
  std::vector<_Stage*> GetAllStage(int _dungeonRank) const;

  // Unlocks stage n of the selected dungeon, or the first stage of the next
  // dungeon when this one has no stage n. Does not save.
  void CreateCanPlay(int _stageNumber);
  // Stages won at least once.
  int GetNumberStageCleared() const;
  // Writes the list into the profile and asks for a save.
  void SaveStageManager();

  // Star totals for the game manager.
  int GetStarTotal() const override;
  int GetStarTotal(int dungeonRank) const override;

  // The saved form of the list, and reading it back (replacing the list).
  // Entries of an unknown class are kept as they were and written back in
  // their place.
  std::string SerializeStageList() const;
  void LoadStageList(std::string_view text);

 private:
  struct KeptEntry {
    std::size_t position = 0;  // index in the saved array
    std::string json;
  };

  _Stage* Find(const std::string& family, int rank, int number) const;
  PlayerDatabase* Profile() const;
  void RequestSave() const;
  std::string DungeonFamily() const;

  PlayerDatabase* profile_ = nullptr;
  std::function<void()> saveGame_;
  std::vector<KeptEntry> kept_;
  bool linked_ = false;
};

// Binds the stage manager to its slot of the game manager's start-up table.
void BindStageManager();
