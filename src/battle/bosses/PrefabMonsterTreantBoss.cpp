/*
 * Runs the treant as a slow walker that harms by nearness: nothing in its Update starts an attack.
 * Ctr schedules Falling, whose move ends in Landing, and Landing activates the treant and fixes
 * the point it walks to. Update then alternates walks timed by CounterMove with pauses timed by
 * DelayAttack, which serves here as the idle clock. PoisonCloud runs on its own repeating timer,
 * independent of IsActive and isLanded, until OnDead cancels it.
 */
#include "battle/bosses/PrefabMonsterTreantBoss.h"

#include "battle/BattleServices.h"
#include "battle/Buffs.h"
#include "battle/EngineBattle.h"
#include "battle/bosses/BossCommon.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "rules/Monster.h"

#include <cmath>

namespace {

constexpr float kFallDelay = 6.0f;
constexpr float kFallTime = 1.0f;
constexpr float kTipDelay = 18.0f;
constexpr float kCloudInterval = 0.5f;
constexpr float kWalkDistance = 12.0f;

}  // namespace

void PrefabMonsterTreantBoss::Ctr(std::unique_ptr<_Monster> what, int side) {
  IsActive = false;
  IsBoss = true;
  isLanded = false;
  PrefabMonsterBattle::Ctr(std::move(what), side);
  // The ordinary entrance, regeneration and attack gain are not the treant's.
  CancelInvoke();

  Node* node = GetNode();
  if (!node) return;
  SetFlag("BossSpawn", false);
  node->SetLocalPosition(spawnPosition);  // high above the lane
  Invoke("Falling", kFallDelay, [this] { Falling(); });
  boss_detail::PlayBossEntrance("TreantRoar");
  if (!hasShowTips) Invoke("ShowTips", kTipDelay, [this] { ShowTips(); });
  // The cloud is there from the start, before it has even landed.
  InvokeRepeating("PoisonCloud", kCloudInterval, kCloudInterval, [this] { PoisonCloud(); });
}

void PrefabMonsterTreantBoss::Falling() {
  Node* node = GetNode();
  if (!node) return;
  // The fall keeps the node's own depth and takes only x and y from finalPosition.
  Vec3 target{finalPosition.x, finalPosition.y, node->LocalPosition().z};
  boss_detail::MoveLocal(node, target, kFallTime, [this] { Landing(); });
}

void PrefabMonsterTreantBoss::Landing() {
  // Killed in the air (an ability can reach it): it never walks.
  if (!IsAlive()) return;
  isLanded = true;
  IsActive = true;
  CounterMove = Random::Shared().RangeFloat(0.8f, 1.3f) * MoveBreakTime;
  Node* node = GetNode();
  Vec3 at = node->Position();
  BattleServices::Particles().Create("ParticleTreantSpawn", Vec3{at.x, at.y + 0.2f, at.z});
  // A world position, unlike the local finalPosition, and fixed at landing: from x = 5 the target
  // is -7, and the treant goes no further.
  movePositionTarget = Vec3{at.x - kWalkDistance, at.y, at.z};
}

void PrefabMonsterTreantBoss::Update(float dt) {
  if (!boss_detail::BattlePlaying() || !IsActive || !IsAlive() || !isLanded || !ThisMonster) return;

  // An idle pause between two walks.
  if (DelayAttack > 0) {
    // CounterMove stands still during the pause, so it measures walking time only.
    DelayAttack -= dt;
    return;
  }

  // Its walk has no battle-speed factor, unlike an ordinary unit's.
  float walk = dt * (ThisMonster->GetMove() + BlitzMovePlus) * (1 - SlowDebuff) / 10;
  Node* node = GetNode();
  Vec3 from = node->Position();
  Vec3 next = Vec3::MoveTowards(from, movePositionTarget, walk);
  node->SetPosition(next);
  ChangeAnimation(enumAnimationMode::Moving);
  // Once the treant stands on its target this direction is zero and TurnToward leaves its facing
  // alone.
  boss_detail::TurnToward(node, movePositionTarget - from, dt * 10);

  CounterMove -= dt;
  if (CounterMove <= 0) {
    CounterMove = Random::Shared().RangeFloat(0.8f, 1.3f) * MoveBreakTime;
    DelayAttack = Random::Shared().RangeFloat(0.9f, 1.3f) * IdleBreak;
    IsMoving = false;
    SetFlag("Moving", false);
  }
}

void PrefabMonsterTreantBoss::PoisonCloud() {
  EngineBattle* engine = EngineBattle::SharedEngineBattle;
  Node* node = GetNode();
  if (!engine || !engine->IsPlaying || !node || !ThisMonster || !IsAlive()) return;
  // Only the distance along the lane counts, so height does not matter and the cloud reaches units
  // below while the treant is still in the air.
  const float here = node->LocalPosition().x;
  const int perTick = ThisMonster->GetAbilityNumber();
  for (Damageable* other : engine->ArrayDamageable) {
    if (!other || other->ThisSide == 1 || !other->IsAlive() || !other->GetNode()) continue;
    // A unit exactly at PoisonCloudRange is still poisoned.
    if (std::fabs(other->GetNode()->LocalPosition().x - here) > PoisonCloudRange) continue;
    ApplyPoison(*other, perTick);
  }
}

void PrefabMonsterTreantBoss::ShowTips() {
  if (hasShowTips) return;
  hasShowTips = true;
  boss_detail::ShowBossTip("Stage 40 Tips");
}

void PrefabMonsterTreantBoss::OnDead() {
  // The cloud goes with it.
  CancelInvoke();
  // Called after the cancelling, so anything the ordinary death schedules stays scheduled.
  PrefabMonsterBattle::OnDead();
}

void PrefabMonsterTreantBoss::SetFlag(std::string_view name, bool value) {
  if (ThisAnimator) ThisAnimator->SetBool(name, value);
}
