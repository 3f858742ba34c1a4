#pragma once
// Timed status effects on a combatant, one component of each kind per
// combatant: the first application adds it, later ones restart it.
//   Burn         BurnDamage every 2 s for 10 s ("burn" ticks)
//   PoisonDebuff PoisonDebuffDamage every 1 s for 3 s ("poison" ticks);
//                poison-element combatants are immune
//   SlowDebuff   walking speed reduced by a fraction for 3 s; cancels haste
//   BlitzBuff    walking value raised for 6 s
// Apply with the helpers at the bottom (ApplyBurn ...), which take the
// existing component or add one.
#include "platform/Component.h"

#include <string_view>

class Damageable;
class Node;

class _Buff : public Behaviour {
 public:
  float Duration = 0;
  bool IsActive = false;
  Node* ParticleEff = nullptr;  // the looping visual on the combatant, if any
  Damageable* ThisDamageable = nullptr;

  void CtrBuff();
  // The effect node, created on first use under the combatant.
  Node* GetParticleSystem(std::string_view what);
  void CheckDuration(float dt);
  virtual void ClearBuff();
  void RemoveBuff();

  void Update(float dt) override;

 protected:
  virtual void Tick(float /*dt*/) {}
};

class Burn : public _Buff {
 public:
  float ctrBurn = 0;
  int BurnDamage = 0;
  void Ctr(int damage);

 protected:
  void Tick(float dt) override;
};

class PoisonDebuff : public _Buff {
 public:
  float ctrPoisonDebuff = 0;
  int PoisonDebuffDamage = 0;
  void Ctr(int damage);

 protected:
  void Tick(float dt) override;
};

class SlowDebuff : public _Buff {
 public:
  float SlowDebuffMove = 0;
  void Ctr(float slowpower);
  void ClearBuff() override;
};

class BlitzBuff : public _Buff {
 public:
  float BlitzBuffMove = 0;
  void Ctr(float msbuff);
  float GetMoveBuff() const { return IsActive ? BlitzBuffMove : 0; }
  void ClearBuff() override;
};

// Applying an effect: the combatant's component of that kind, or a new one.
void ApplyBurn(Damageable& target, int damage);
void ApplyPoison(Damageable& target, int damage);
void ApplySlow(Damageable& target, float slowPercent);
void ApplyBlitz(Damageable& target, float moveBonus);
