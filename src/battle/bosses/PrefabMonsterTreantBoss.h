#pragma once
// The treant boss: drops from the sky onto the lane, then lumbers toward the
// player's base in stages (a walk, a long idle pause, a walk ...) and poisons
// everything of the player's side that stands near it. It never attacks
// otherwise.
//
//   fall          6 s after it appears, a 1 s drop to finalPosition
//   walk          0.8..1.3 x MoveBreakTime (4.8..7.8 s) toward its landing
//                 point moved 12 units toward the player's base
//   idle pause    0.9..1.3 x IdleBreak (9..13 s) after each walk
//   poison cloud  every 0.5 s from 0.5 s after it appears (also while it
//                 falls): every living combatant not on side 1 within
//                 PoisonCloudRange (3.5) in local x gets a poison of the
//                 treant's ability number per tick
//   tip           "Stage 40 Tips" 18 s after it appears
#include "battle/PrefabMonsterBattle.h"

class PrefabMonsterTreantBoss : public PrefabMonsterBattle {
 public:
  Vec3 spawnPosition{7, 18, 0};
  Vec3 finalPosition{7, 0, 0};
  Vec3 movePositionTarget;  // the walking goal (world), set on landing
  float PoisonCloudRange = 3.5f;
  bool isLanded = false;
  float MoveBreakTime = 6;
  float IdleBreak = 10;
  float CounterMove = 0;  // walking time left
  bool hasShowTips = false;

  void Ctr(std::unique_ptr<_Monster> what, int side) override;
  void OnDead() override;
  void Update(float dt) override;

  // Scheduled steps.
  void Falling();
  void Landing();
  void PoisonCloud();
  void ShowTips();

 private:
  void SetFlag(std::string_view name, bool value);
};
