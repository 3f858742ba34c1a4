#pragma once
// The stag beetle boss: waits underground, rises, and then alternates
// between a guard that halves the damage of every attack and short charges
// of a few blows at the nearest player unit, after which it backs off to its
// place facing the player and guards again.
//
//   rising     6 s after it appears (a 0.5 s climb), then the guard
//   guard      0.8..1.3 x DefendTime (4.8..7.8 s), PercentageReduceDamage 0.5
//              (burn and poison ticks are not reduced)
//   charge     Misc::Random(3, 4) blows; each blow's impact lands 0.5 s after
//              it starts, then the attack recovery of an ordinary unit
//   back off   at 0.4 x its walking speed to finalPosition, facing -x
//   tip        "Stag Beetle Tips" 18 s after it appears
// It picks its own opponents: the nearest active player unit (no fallback to
// the base), and engagement requests from other units change nothing.
#include "battle/PrefabMonsterBattle.h"

class PrefabMonsterStagBeetleBoss : public PrefabMonsterBattle {
 public:
  Vec3 spawnPosition{7, -3, 0};
  Vec3 finalPosition{7, 0, 0};
  Vec3 movePositionTarget{0, 0, 0};
  float CountDefend = 0;  // time left in the guard
  int CountAttack = 0;    // blows left in the current charge
  float DefendTime = 6;
  Vec2 AttackTime{3, 4};  // range of blows per charge
  bool hasShowTips = false;

  void Ctr(std::unique_ptr<_Monster> what, int side) override;
  bool ForceEngage(Damageable* what) override;
  void FindNewTarget() override;
  void AttackTarget() override;
  void OnDead() override;
  void Update(float dt) override;

  // Enters (true) or leaves (false) the guard.
  void DefendState(bool state);

  // Scheduled steps.
  void Rising();
  void ShowTips();

 private:
  void DoneRising();
  // Backs off toward finalPosition; guards again once there.
  void MoveBack(float walk, float dt);
  void SetFlag(std::string_view name, bool value);
};
