#include "battle/PrefabMonsterBattle.h"

#include "battle/EngineBattle.h"
#include "battle/PrefabMonsterSummon.h"
#include "battle/PrefabProjectile.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "rules/Evolution.h"
#include "rules/Misc.h"
#include "rules/Monster.h"
#include "rules/Tuning.h"

#include <cctype>
#include <cmath>
#include <string_view>

namespace {

constexpr std::string_view kBudAbility = "Bud Ability";
constexpr std::string_view kGustAbility = "Gust Ability";

// A unit right in front of an opponent acts almost at once; others walk in
// for their entrance time first.
constexpr float kQuickStart = 0.2f;
constexpr float kEntranceTime = 1.0f;
constexpr float kTargetSearchPause = 0.6f;
constexpr float kAbilityDelay = 0.3f;
constexpr float kRegenInterval = 3.0f;
constexpr float kGainAttackInterval = 5.0f;
constexpr float kBodyRemovalDelay = 2.0f;
// The wind-up before a blow lands; the player's side is a touch quicker.
constexpr float kImpactDelayEnemy = 0.25f;
constexpr float kImpactDelayPlayer = 0.23f;
constexpr float kLastGiftReach = 4.5f;
constexpr float kBossDropSpread = 2.0f;

EngineBattle* Engine() { return EngineBattle::SharedEngineBattle; }
bool Playing() { return Engine() && Engine()->IsPlaying; }

// The mana pick-up a boss leaves, by a roll of 0..99.
const char* BossDropKind(int roll) {
  if (roll < 15) return "Drop25Mana";
  if (roll < 45) return "Drop20Mana";
  return "Drop15Mana";
}

}  // namespace

const char* AnimationModeName(PrefabMonsterBattle::enumAnimationMode mode) {
  using Mode = PrefabMonsterBattle::enumAnimationMode;
  switch (mode) {
    case Mode::Moving: return "Moving";
    case Mode::UseAbility: return "UseAbility";
    case Mode::Attack: return "Attack";
    case Mode::Dead: return "Dead";
    case Mode::Win: return "Win";
    case Mode::Idle: return "Idle";
    case Mode::BossSpawn: return "BossSpawn";
    case Mode::BossAttack: return "BossAttack";
  }
  return "Idle";
}

// --- start -------------------------------------------------------------------------

void PrefabMonsterBattle::Ctr(std::unique_ptr<_Monster> what, int side) {
  Node* node = GetNode();
  if (!node) {
    Log::Warn("PrefabMonsterBattle::Ctr: the unit has no node");
    return;
  }
  node->SetActive(true);
  IsActive = false;  // entering: invisible to other units until StartAction
  CtrDamageable(std::move(what), side);
  if (!ThisMonster) return;
  const _Monster& monster = *ThisMonster;

  node->SetLocalScale(monster.GetPrefabScale());
  IsDummy = monster.HasTag(EnumTag::IsDummy);

  // What an impact needs, worked out now rather than at every blow.
  // Written into the kept text, so a pooled unit's restart builds none.
  projectileName.clear();
  for (char c : GetBaseMonsterName(monster.name)) {
    if (!std::isspace(static_cast<unsigned char>(c))) projectileName += c;
  }
  projectileName += "Projectile";
  shotsPerImpact = monster.ability == kBudAbility ? static_cast<int>(monster.abilityNumber) + 1 : 1;
  bouncesPerShot = monster.ability == kGustAbility ? monster.GetAbilityNumber() : 0;

  // One search now, so an opponent already on the field may take the
  // newcomer on at once.
  FindNewTarget();
  bool opponentInReach = EngagedEnemy && DistanceToTarget(EngagedEnemy) <= monster.GetRange();
  Invoke("StartAction", opponentInReach ? kQuickStart : monster.OffsetDelaySpawn + kEntranceTime,
         [this] { StartAction(); });

  // A pooled unit may come back mid-animation.
  ThisAnimator = node->Get<Animator>();
  if (ThisAnimator) ThisAnimator->Rebind();
  IsMoving = false;

  FillModifiersFromItems();
  ThisMspd = 0;

  if (RegenHP > 0) {
    InvokeRepeating("FuncRegenHP", kRegenInterval, kRegenInterval, [this] { FuncRegenHP(); });
  } else {
    CancelInvoke("FuncRegenHP");
  }
  if (GainAttack > 0) {
    InvokeRepeating("FuncGainAttack", kGainAttackInterval, kGainAttackInterval, [this] { FuncGainAttack(); });
  } else {
    CancelInvoke("FuncGainAttack");
  }
}

void PrefabMonsterBattle::StartAction() {
  // A unit still entering when the battle stopped never joins in.
  if (!Playing()) return;
  IsActive = true;
  if (ThisMonster && ThisMonster->HasTag(EnumTag::AbilitySummon)) {
    ChangeAnimation(enumAnimationMode::UseAbility);
    Invoke("DelayedAbilityTrigger", kAbilityDelay, [this] { DelayedAbilityTrigger(); });
  }
}

void PrefabMonsterBattle::DelayedAbilityTrigger() {
  if (ThisMonster) ThisMonster->AbilityTrigger(this);
}

void PrefabMonsterBattle::FuncRegenHP() {
  if (ThisHP < ThisMaxHP) GetHeal(RegenHP, this);
}

void PrefabMonsterBattle::FuncGainAttack() {
  AttackBuff += GainAttack;
  Vec3 at = GetNode() ? GetNode()->Position() : Vec3{};
  at.z += 0.5f;
  BattleServices::Particles().Create("ParticleGainAttack", at);
  BattleServices::Trace().OnBuff(*this, "GainAttack", static_cast<float>(GainAttack));
}

// --- every frame --------------------------------------------------------------------

float PrefabMonsterBattle::GetMoveSpeed(float dt) {
  if (ThisMspd == 0 && ThisMonster) ThisMspd = ThisMonster->GetMove();
  float v = ThisMspd + BlitzMovePlus;
  if (SlowDebuff > 0) v = v - v * SlowDebuff;
  return dt * v / 10 * Tuning::BattleGameSpeed;
}

void PrefabMonsterBattle::Update(float dt) {
  if (!Playing() || !IsActive || !IsAlive() || IsDummy || !ThisMonster) return;

  // Recovering from a blow: no walking, no attacking.
  if (DelayAttack > 0) {
    DelayAttack -= dt;
    return;
  }

  if (!EngagedEnemy || !EngagedEnemy->IsAlive()) {
    EngagedEnemy = nullptr;
    FindNewTarget();
  }
  if (!EngagedEnemy || !EngagedEnemy->GetNode()) return;

  if (DistanceToTarget(EngagedEnemy) <= ThisMonster->GetRange()) {
    AttackTarget();
    return;
  }

  float step = GetMoveSpeed(dt);
  if (step <= 0) return;
  Node* node = GetNode();
  Vec3 from = node->Position();
  Vec3 to = EngagedEnemy->GetNode()->Position();
  // Units walk up to a base along their own depth line.
  if (EngagedEnemy->IsBase) to.z = from.z;
  Vec3 next = Vec3::MoveTowards(from, to, step);
  node->SetPosition(next);
  ChangeAnimation(enumAnimationMode::Moving);
  TurnToward(next - from, dt);
}

void PrefabMonsterBattle::TurnToward(Vec3 direction, float dt) {
  direction.y = 0;
  if (direction.SqrLength() < 1e-12f) return;
  Node* node = GetNode();
  node->SetRotation(Quat::Slerp(node->Rotation(), Quat::LookRotation(direction), dt * 10));
}

// --- targets ---------------------------------------------------------------------------

void PrefabMonsterBattle::FindNewTarget() {
  if (!IsAlive() || IsBoss || IsDummy) return;
  if (EngagedEnemy && !EngagedEnemy->IsBaseOrDummy()) return;
  EngineBattle* engine = Engine();
  if (!engine) return;

  Damageable* previous = EngagedEnemy;
  Damageable* fallback = nullptr;
  bool foundUnit = false;
  float best = 999;
  for (Damageable* other : engine->ArrayDamageable) {
    if (!other || other == this || !other->IsActive || !other->IsAlive() || other->ThisSide == ThisSide) continue;
    if (other->IsBaseOrDummy()) {
      fallback = other;  // the last one in the list stands
      continue;
    }
    // Equal distances: the later unit wins. A unit already fighting
    // another unit is taken.
    float distance = DistanceToTarget(other);
    if (distance <= best && other->CanEngage(this)) {
      EngagedEnemy = other;
      best = distance;
      foundUnit = true;
    }
  }

  if (!foundUnit && !previous) {
    EngagedEnemy = fallback;
  } else if (EngagedEnemy) {
    // The two fight each other.
    EngagedEnemy->ForceEngage(this);
  }

  if (!EngagedEnemy || EngagedEnemy->IsBaseOrDummy()) {
    Invoke("FindNewTarget", kTargetSearchPause, [this] { FindNewTarget(); });
  }
}

void PrefabMonsterBattle::AttackTarget() {
  ChangeAnimation(enumAnimationMode::Attack);
  DelayAttack = ThisMonster->GetAspd() / Tuning::BattleGameSpeed;
  float windUp = ThisMonster->GetOffsetAttackImpact() + (ThisSide == 1 ? kImpactDelayEnemy : kImpactDelayPlayer);
  Invoke("DelayedImpact", windUp, [this] { DelayedImpact(); });
}

void PrefabMonsterBattle::DelayedImpact() {
  Damageable* target = EngagedEnemy;
  // An opponent that died or left during the wind-up: no blow, no sound.
  if (!target || !target->IsAlive() || !target->GetNode() || !target->GetNode()->ActiveInHierarchy() ||
      !ThisMonster) {
    return;
  }
  const _Monster& monster = *ThisMonster;

  if (monster.IsMelee()) {
    // Reach is not tested again: a blow in the air still lands.
    target->TakeDamage(this, 0.0f, DamageSource::Attack);
  } else if (EngineBattle* engine = Engine()) {
    Vec3 center = GetCenterPosition();
    for (int i = 0; i < shotsPerImpact; ++i) {
      PrefabProjectile* shot = engine->GetProjectile(projectileName);
      if (!shot || !shot->GetNode()) continue;  // the engine has logged the missing template
      shot->GetNode()->SetPosition(center);
      shot->Ctr(this, target);
      shot->sfxOnImpact = monster.sfxAttackImpact;
      if (i >= 1) {
        // Later shots of a volley are weaker and slower.
        shot->AddMultiplierDamage(-0.5f);
        shot->SpeedModifier = static_cast<float>(i) * -8.0f;
      }
      if (bouncesPerShot > 0) shot->Bounces = bouncesPerShot;
    }
  }

  if (!monster.sfxAttack.empty()) BattleServices::Sound().playAudio(monster.sfxAttack);
  if (!target->IsAlive()) EngagedEnemy = nullptr;
}

// --- animation ----------------------------------------------------------------------

void PrefabMonsterBattle::ChangeAnimation(enumAnimationMode whatMode) {
  if (whatMode == enumAnimationMode::Moving) {
    if (IsMoving) return;
    IsMoving = true;
    if (ThisAnimator) ThisAnimator->SetBool("Moving", true);
    return;
  }
  IsMoving = false;
  if (ThisAnimator) {
    ThisAnimator->SetBool("Moving", false);
    ThisAnimator->SetTrigger(AnimationModeName(whatMode));
  }
}

// --- death ----------------------------------------------------------------------------

void PrefabMonsterBattle::OnDead() {
  ChangeAnimation(enumAnimationMode::Dead);
  IsActive = false;
  EngineBattle* engine = Engine();

  if (ThisMonster && ThisMonster->HasTag(EnumTag::AbilityDead)) ThisMonster->AbilityTrigger(this);

  if (engine && IsPlayerUnit()) {
    for (PrefabMonsterSummon* button : engine->ArrayPrefabMonsterSummon) {
      if (button) button->AbilityOnAllyDead(this);
    }
  }

  // The last gift: nearby allies grow stronger by the unit's healing items.
  int gift = SumItemStat(EnumItemStats::DeadHealing);
  if (gift > 0 && engine) {
    for (Damageable* ally : engine->ArrayDamageable) {
      if (!ally || ally == this || ally->ThisSide != ThisSide || !ally->IsAlive() || ally->IsBase) continue;
      if (ally->DistanceToTarget(this) > kLastGiftReach) continue;
      ally->IncreaseMaxHP(gift);
      BattleServices::Particles().Create("ParticleBuffAngel", ally->GetCenterPosition());
      BattleServices::Trace().OnBuff(*ally, "DeadHealing", static_cast<float>(gift));
    }
  }

  if (ThisSide == 1) BattleServices::Quests().IncrementQuestProgress(enumQuestObjective::DefeatEnemies, 1, "");

  Invoke("DisableThis", kBodyRemovalDelay, [this] { DisableThis(); });
}

void PrefabMonsterBattle::DisableThis() {
  CancelInvoke();
  Node* node = GetNode();
  if (!node) return;
  Vec3 center = GetCenterPosition();
  node->SetActive(false);  // free for the next spawn of this kind
  BattleServices::Particles().Create("ParticleDead", center);

  EngineBattle* engine = Engine();
  if (IsBoss) {
    // A boss always leaves three mana pick-ups around where it fell.
    for (int i = 0; i < 3; ++i) {
      float dx = Random::Shared().RangeFloat(-kBossDropSpread, kBossDropSpread);
      float dz = Random::Shared().RangeFloat(-kBossDropSpread, kBossDropSpread);
      const char* kind = BossDropKind(Misc::Random());
      if (engine) engine->CreateItemDrop(kind, center.x + dx, center.y, center.z + dz);
      BattleServices::Trace().OnDrop(*this, kind);
    }
  } else if (!DropItemOnDead.empty()) {
    if (engine) engine->CreateItemDrop(DropItemOnDead, center.x, center.y, center.z);
    BattleServices::Trace().OnDrop(*this, DropItemOnDead);
  }
  DropItemOnDead.clear();
}
