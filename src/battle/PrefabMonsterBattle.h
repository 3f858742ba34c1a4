#pragma once
// A monster unit on the lane: enters, walks toward an opponent, engages it
// one to one, attacks in melee or with projectiles on a fixed rhythm, and on
// death fires its last effects, leaves a drop and goes back to the pool.
// Boss units derive from it and replace the per-frame behaviour.
#include "battle/Damageable.h"

#include <memory>
#include <string>

class Animator;

class PrefabMonsterBattle : public Damageable {
 public:
  enum class enumAnimationMode : int {
    Moving = 0, UseAbility = 1, Attack = 2, Dead = 3, Win = 4, Idle = 5, BossSpawn = 6, BossAttack = 7,
  };

  float ThisMspd = 0;  // walking value read once from GetMove (0 = not read yet)
  Animator* ThisAnimator = nullptr;
  bool IsMoving = false;

  // Starts a new or pooled unit for its own copy of a monster.
  virtual void Ctr(std::unique_ptr<_Monster> what, int side);
  virtual void ChangeAnimation(enumAnimationMode whatMode);
  virtual void FindNewTarget();
  virtual void AttackTarget();
  void OnTakeDamage() override {}
  void OnDead() override;

  // Delayed steps, by the names the scheduler knows them.
  void StartAction();
  void DelayedAbilityTrigger();
  void FuncRegenHP();
  void FuncGainAttack();
  void DelayedImpact();
  void DisableThis();

  // Distance to walk this frame.
  float GetMoveSpeed(float dt);

  void Update(float dt) override;

 protected:
  // Worked out once per start, so an impact neither builds text nor compares
  // ability names: the projectile template shared by the monster's line,
  // the shots per impact and the bounces each shot gets.
  std::string projectileName;
  int shotsPerImpact = 1;
  int bouncesPerShot = 0;

 private:
  // Turns toward a flat direction, a share of the way each frame.
  void TurnToward(Vec3 direction, float dt);
};

const char* AnimationModeName(PrefabMonsterBattle::enumAnimationMode mode);
