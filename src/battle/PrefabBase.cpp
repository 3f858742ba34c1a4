#include "battle/PrefabBase.h"

#include "battle/EngineBattle.h"
#include "battle/PrefabProjectile.h"
#include "platform/Node.h"

#include <limits>

namespace {
constexpr float kTargetSearchPause = 0.6f;
}  // namespace

void PrefabBase::CtrBase(int side, int hp, int dmg) {
  ThisDamage = dmg;
  CtrDamageableBase(side, hp);
}

void PrefabBase::Start() {
  // A base takes part from its very first frame.
  IsActive = false;
  StartAction();
}

void PrefabBase::Update(float dt) {
  EngineBattle* engine = EngineBattle::SharedEngineBattle;
  if (!engine || !engine->IsPlaying || !IsActive || !IsAlive()) return;

  if (DelayAttack > 0) {
    DelayAttack -= dt;
    return;
  }
  if (delayedFindTarget > 0) {
    delayedFindTarget -= dt;
    return;
  }

  // The nearest living enemy in reach, whether it has finished entering or
  // not; of equal distances the first in the list stays.
  EngagedEnemy = nullptr;
  delayedFindTarget = kTargetSearchPause;
  float best = std::numeric_limits<float>::max();
  for (Damageable* other : engine->ArrayDamageable) {
    if (!other || other->ThisSide == ThisSide || !other->IsAlive()) continue;
    float distance = DistanceToTarget(other);
    if (distance <= BaseAttackRange && distance < best) {
      EngagedEnemy = other;
      best = distance;
    }
  }
  if (!EngagedEnemy) return;

  DelayAttack = BaseAttackAspd;
  PrefabProjectile* shot = engine->GetProjectile("BaseProjectile1");
  if (shot && shot->GetNode()) {
    shot->Ctr(this, ThisDamage, EngagedEnemy);
    shot->sfxOnImpact = "BaseAttackImpact";
    // Placed after the start, so the shot leaves from the castle's middle.
    shot->GetNode()->SetPosition(GetCenterPosition());
  }
  BattleServices::Sound().playAudio("BaseAttack");
}
