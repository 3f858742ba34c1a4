#pragma once
// One fight of the campaign. A stage is both a progress record (saved in the
// stage list: locked, playable or won, best stars, reward amounts) and the
// script of its battle: StartBattle sets up the enemy side and FuncBattle is
// called again and again, deciding which enemy enters the lane and when.
// The stage owns no timer: it reaches its battle only through a StageHost and
// writes back the wait before its next call.
#include "rules/EnumText.h"

#include <memory>
#include <string>
#include <vector>

class _Monster;
class _Item;
class StageHost;

// How the enemy side of a battle is driven.
enum class EnumStageAI : int {
  Manual = 0,  // only the script spawns
  Auto = 1,    // only the automatic spawner draws from the pool
  Both = 2,
};

template <>
struct EnumTraits<EnumStageAI> {
  static constexpr std::pair<EnumStageAI, const char*> names[] = {
      {EnumStageAI::Manual, "Manual"},
      {EnumStageAI::Auto, "Auto"},
      {EnumStageAI::Both, "Both"},
  };
};

class _Stage {
 public:
  using EnumStageAI = ::EnumStageAI;
  using MonsterList = std::vector<std::unique_ptr<_Monster>>;
  using ItemList = std::vector<std::unique_ptr<_Item>>;

  _Stage();
  virtual ~_Stage();
  _Stage(const _Stage&) = delete;
  _Stage& operator=(const _Stage&) = delete;

  // Saved with the stage list.
  std::string ThisDungeonName;
  int ThisDungeonRank = 0;
  int ThisStageNumber = 0;
  int ThisSaveState = 0;  // 0 locked, 1 playable, 2 won at least once
  int ThisStar = 0;
  int FirstTimeRewardCoin = 0;
  int FirstTimeRewardEXP = 0;
  int DailyRewardCoin = 0;
  int DailyRewardEXP = 0;
  int EnergyReq = 2;

  // Filled anew for every battle by StartBattle and ResetTemporaryVariables.
  int BaseHP = 0;
  int BaseDamage = 0;
  int NoRewardAds = 0;
  std::string BackgroundName;
  std::string StringMusic;
  std::string EnemyBase;  // empty: "EnemyCastle"
  float ManaPerSecond = 3;
  EnumStageAI StageAI = EnumStageAI::Auto;
  MonsterList ArrayMonster;        // the automatic spawner's pool
  MonsterList DangerTimeMonsters;  // empty in every stage of the campaign
  float ChanceDropItemFirstTime = 0;
  float ChanceDropItemDaily = 0;

  // The class this stage is created from by name, e.g. "Stage1_05".
  virtual std::string GetClassName() const;

  // The battle this stage talks to; set before StartBattle.
  void Bind(StageHost* host) { Host = host; }
  StageHost* GetHost() const { return Host; }

  // Progress record.
  bool IsLocked() const { return ThisSaveState == 0; }
  bool GetCanPlay() const { return ThisSaveState > 0; }
  bool HasWinBefore() const { return ThisSaveState == 2; }
  int GetStar() const { return ThisStar; }
  void SetCanPlay();
  void SetStar(int what);
  void SetHasWin() { ThisSaveState = 2; }
  void SetFirstTimeReward(int _coin, int _exp);
  void SetDailyReward(int _coin, int _exp);
  int GetCoinReward() const;
  int GetEXPReward() const;
  int GetEnergyReq() const { return EnergyReq; }
  // Localised: "Silent Forest 1 - 5" (dungeon, shown area + 1, stage).
  std::string GetName() const;
  // Not localised: "Stage 1-5".
  std::string GetOriginalName() const;

  // Battle script, as the battle calls it.
  virtual void ResetTemporaryVariables();
  virtual std::unique_ptr<_Item> GetItemReward();
  virtual void StartBattle() = 0;
  virtual void FuncBattle(int what) = 0;

  // A deep copy of a random pool entry; nothing (with a log line) when the
  // pool is empty.
  std::unique_ptr<_Monster> GetRandomMonster() const;
  // A danger-time entry when the stage has any, otherwise an Inferno Dragon
  // at the player's level.
  std::unique_ptr<_Monster> GetDangerTimeMonster() const;

 protected:
  void Ctr() { ThisStar = 0; }

  // The wait before the next FuncBattle call; 0 ends the script.
  void DelayedFunctions(float wkt);
  // Sets the level, puts on the items in order and spawns on the enemy side.
  void SpawnMonster(std::unique_ptr<_Monster> what, int lvl);
  void SpawnMonster(std::unique_ptr<_Monster> what, int lvl, ItemList _equipment);
  // The same, but into the spawner's pool; the entry keeps its items.
  void AddMonsterAuto(std::unique_ptr<_Monster> what, int lvl);
  void AddMonsterAuto(std::unique_ptr<_Monster> what, int lvl, ItemList _equipment);

  StageHost* Host = nullptr;
};
