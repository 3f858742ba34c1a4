/*
 * Drives the beetle through a loop of guard, charge and retreat, with CountDefend, CountAttack and
 * EngagedEnemy as the state. Ctr schedules Rising, whose move ends in DoneRising, and that
 * activates the beetle and starts the first guard. Update then checks in a fixed order: attack
 * recovery, guard time, a charge with blows left and a living opponent, and otherwise MoveBack,
 * which starts the next guard once home. The damage reduction holds only during the guard, so the
 * beetle takes full damage while charging and while backing off.
 */
#include "battle/bosses/PrefabMonsterStagBeetleBoss.h"

#include "battle/BattleServices.h"
#include "battle/EngineBattle.h"
#include "battle/bosses/BossCommon.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "rules/Misc.h"
#include "rules/Monster.h"
#include "rules/Tuning.h"

namespace {

constexpr float kRiseDelay = 6.0f;
constexpr float kRiseTime = 0.5f;
constexpr float kRiseEffectDelay = 0.3f;
constexpr float kTipDelay = 18.0f;
constexpr float kGuardReduction = 0.5f;
constexpr float kImpactDelay = 0.5f;
constexpr float kBackOffShare = 0.4f;
constexpr float kHomeReach = 0.5f;

}  // namespace

void PrefabMonsterStagBeetleBoss::Ctr(std::unique_ptr<_Monster> what, int side) {
  IsActive = false;
  IsBoss = true;
  CountDefend = 0;
  CountAttack = 0;
  PercentageReduceDamage = 0;
  PrefabMonsterBattle::Ctr(std::move(what), side);
  // The ordinary entrance, regeneration and attack gain are not the beetle's,
  // and it picks its first opponent only once it has risen.
  CancelInvoke();
  EngagedEnemy = nullptr;

  Node* node = GetNode();
  if (!node) return;
  node->SetLocalPosition(spawnPosition);  // underground
  Invoke("Rising", kRiseDelay, [this] { Rising(); });
  boss_detail::PlayBossEntrance("StagBeetleRoar");
  if (!hasShowTips) Invoke("ShowTips", kTipDelay, [this] { ShowTips(); });
}

void PrefabMonsterStagBeetleBoss::Rising() {
  Node* node = GetNode();
  if (!node) return;
  if (ThisAnimator) ThisAnimator->SetTrigger("Spawn");
  // Fires 0.3 s into the 0.5 s climb and reads the position at that moment, so the effect appears
  // where the beetle has got to.
  Invoke("RisingEffect", kRiseEffectDelay, [this] {
    Vec3 at = GetNode()->Position();
    at.y += 0.1f;
    BattleServices::Particles().Create("ParticleStagBeetleSpawn", at);
  });
  // Only x and y come from finalPosition; the node keeps its own depth.
  Vec3 target{finalPosition.x, finalPosition.y, node->LocalPosition().z};
  boss_detail::MoveLocal(node, target, kRiseTime, [this] { DoneRising(); });
}

void PrefabMonsterStagBeetleBoss::DoneRising() {
  // Killed on the way up (an ability can reach it): it stays down.
  if (!IsAlive()) return;
  IsActive = true;
  DefendState(true);
}

void PrefabMonsterStagBeetleBoss::ShowTips() {
  if (hasShowTips) return;
  hasShowTips = true;
  boss_detail::ShowBossTip("Stag Beetle Tips");
}

void PrefabMonsterStagBeetleBoss::DefendState(bool state) {
  // Entering and leaving both drop the opponent, so FindNewTarget has to run after this call, as
  // it does in Update.
  EngagedEnemy = nullptr;
  if (state) {
    PercentageReduceDamage = kGuardReduction;
    CountDefend = Random::Shared().RangeFloat(0.8f, 1.3f) * DefendTime;
  } else {
    PercentageReduceDamage = 0;
  }
  SetFlag("Defend", state);
}

bool PrefabMonsterStagBeetleBoss::ForceEngage(Damageable* /*what*/) {
  // The beetle chooses its own opponents.
  return true;
}

void PrefabMonsterStagBeetleBoss::FindNewTarget() {
  if (EngagedEnemy && EngagedEnemy->IsAlive()) return;
  EngagedEnemy = nullptr;
  EngineBattle* engine = EngineBattle::SharedEngineBattle;
  Node* node = GetNode();
  if (!engine || !node) return;
  const Vec3 here = node->LocalPosition();
  // This 0 is not compared with the first candidate, which is taken because EngagedEnemy is still
  // null.
  float best = 0;
  for (Damageable* other : engine->ArrayDamageable) {
    if (!other || !other->IsActive || !other->IsAlive() || other->IsBase || other->ThisSide == ThisSide) continue;
    if (!other->GetNode()) continue;
    float distance = Vec3::Distance(here, other->GetNode()->LocalPosition());
    // Equal distances: the later one in the list.
    if (!EngagedEnemy || distance <= best) {
      EngagedEnemy = other;
      best = distance;
    }
  }
}

void PrefabMonsterStagBeetleBoss::Update(float dt) {
  if (!boss_detail::BattlePlaying() || !IsActive || !IsAlive() || !ThisMonster) return;

  // Recovery holds up everything below it, so after the last blow the beetle also waits this out
  // before it backs off.
  if (DelayAttack > 0) {
    DelayAttack -= dt;
    return;
  }

  if (CountDefend > 0) {
    CountDefend -= dt;
    if (CountDefend <= 0) {
      DefendState(false);
      CountAttack = Misc::Random(static_cast<int>(AttackTime.x), static_cast<int>(AttackTime.y));
      FindNewTarget();
    }
    return;
  }

  const bool opponentAlive = EngagedEnemy && EngagedEnemy->IsAlive();
  // With no blows left no opponent is sought, so a player unit coming near does not break off a
  // retreat.
  if (!opponentAlive && CountAttack > 0) FindNewTarget();

  // Haste does not speed the beetle up; a slow does.
  const float walk = dt * ThisMonster->GetMove() * (1 - SlowDebuff) / 10;
  Damageable* target = EngagedEnemy;
  if (target && target->IsAlive() && !target->IsBase && CountAttack > 0 && target->GetNode()) {
    if (DistanceToTarget(target) <= ThisMonster->GetRange()) {
      AttackTarget();
      return;
    }
    Node* node = GetNode();
    Vec3 from = node->Position();
    Vec3 next = Vec3::MoveTowards(from, target->GetNode()->Position(), walk);
    node->SetPosition(next);
    ChangeAnimation(enumAnimationMode::Moving);
    boss_detail::TurnToward(node, next - from, dt * 10);
    return;
  }

  MoveBack(walk, dt);
}

void PrefabMonsterStagBeetleBoss::MoveBack(float walk, float dt) {
  // Also reached when no opponent is found in mid-charge. Dropping the remaining blows commits the
  // beetle to the retreat until the next guard has ended.
  CountAttack = 0;
  IsMoving = false;
  SetFlag("Moving", false);
  SetFlag("Moving Back", true);
  Node* node = GetNode();
  // With a move of 10, no slow and a dt of 0.1, walk is 0.1 and this step 0.04.
  node->SetLocalPosition(Vec3::MoveTowards(node->LocalPosition(), finalPosition, walk * kBackOffShare));
  // It backs away facing the player.
  boss_detail::TurnToward(node, Vec3{-1, 0, 0}, dt * 20);
  if (Vec3::Distance(node->LocalPosition(), finalPosition) <= kHomeReach) {
    SetFlag("Moving Back", false);
    DefendState(true);
  }
}

void PrefabMonsterStagBeetleBoss::AttackTarget() {
  // The roll picks only the animation; the impact delay, the recovery and the blow count are the
  // same for both.
  if (Misc::Random() >= 50) {
    ChangeAnimation(enumAnimationMode::Attack);
  } else {
    IsMoving = false;
    SetFlag("Moving", false);
    if (ThisAnimator) ThisAnimator->SetTrigger("Attack Smash");
  }
  Invoke("DelayedImpact", kImpactDelay, [this] { DelayedImpact(); });
  DelayAttack = ThisMonster->GetAspd() / Tuning::BattleGameSpeed;
  // A blow is counted as it starts, not when its impact lands.
  --CountAttack;
}

void PrefabMonsterStagBeetleBoss::OnDead() {
  // Drops a blow whose impact is still pending, as well as a rise or tip not yet due.
  CancelInvoke();
  PrefabMonsterBattle::OnDead();
}

void PrefabMonsterStagBeetleBoss::SetFlag(std::string_view name, bool value) {
  if (ThisAnimator) ThisAnimator->SetBool(name, value);
}
