#pragma once
// A homing shot from a ranged unit, a base or an ability to one target. It
// delivers a full attack (the attack pipeline) or a fixed damage figure, and
// may bounce on to nearby combatants of the target's side.
#include "platform/Component.h"
#include "platform/Math.h"

#include <string>

class Damageable;

class PrefabProjectile : public Behaviour {
 public:
  float speed = 50;  // tenths of a scene unit per second
  Vec3 OffsetPosition;
  Damageable* Attacker = nullptr;
  Damageable* Target = nullptr;
  int SavedDamage = 0;  // > 0: a fixed figure; otherwise a full attack
  bool IsActive = true;
  std::string sfxOnImpact;
  int Bounces = 0;
  float multiplierDamage = 0;
  bool DontRotate = false;
  float SpeedModifier = 0;

  void Ctr(Damageable* attacker, Damageable* target);
  void Ctr(Damageable* attacker, int damage, Damageable* target);
  void SetDamage(int dmg) { SavedDamage = dmg; }
  void AddMultiplierDamage(float mult) { multiplierDamage += mult; }
  void DisableThis();
  void FuncAbilityBounce();

  void Update(float dt) override;
};
