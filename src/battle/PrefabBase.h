#pragma once
// A castle: stands still, shoots the nearest enemy in reach with a fixed
// damage, and ends the battle when it falls.
#include "battle/Damageable.h"

class PrefabBase : public Damageable {
 public:
  int ThisDamage = 0;
  float BaseAttackRange = 6.5f;
  float BaseAttackAspd = 4.2f;
  float delayedFindTarget = 0;

  void CtrBase(int side, int hp, int dmg);
  void StartAction() { IsActive = true; }

  void Start() override;
  void Update(float dt) override;
};
