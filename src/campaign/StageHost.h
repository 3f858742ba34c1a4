#pragma once
// What a stage script may ask of the battle it runs in. The battle engine
// implements it; tests use a recording host, so a stage's schedule can be
// checked call by call without a battle.
#include <string>

class _Monster;

class StageHost {
 public:
  virtual ~StageHost() = default;

  // Spawns a copy of `monster` on `side` (stage scripts always use side 1).
  virtual void SpawnMonster(const _Monster& monster, int side) = 0;
  // The wait before the next scripted call (0 stops the script).
  virtual void SetDelayedFunc(float seconds) = 0;

  // Tutorial steps of the first stages.
  virtual int GetCurrentMana() const = 0;
  virtual void SetCurrentMana(int mana) = 0;
  virtual void RefreshMana() = 0;
  virtual void ReduceSummonCooldown(int buttonIndex, float seconds) = 0;
  virtual void ShowTutorialArrowOverButton(int buttonIndex) = 0;
  virtual void ShowBattleTips(const std::string& key) = 0;
  virtual void ShowElementTutorial() = 0;

  // The player's level, for the danger-time monster.
  virtual int GetPlayerLevel() const = 0;
};
