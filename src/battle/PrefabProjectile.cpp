/*
 * Flies a shot at its target and settles the hit. Each Update of an active shot does one of three
 * things: retires it if the target is gone, moves it a step, or lands the blow and then bounces or
 * retires. Ctr leaves Bounces, multiplierDamage and SpeedModifier alone; DisableThis clears them,
 * so a reused shot does not carry over the last flight's extras.
 */
#include "battle/PrefabProjectile.h"

#include "battle/Damageable.h"
#include "battle/EngineBattle.h"
#include "platform/Node.h"

#include <cmath>
#include <limits>

namespace {
// A shot lands once it reaches its target's x, whatever its height or depth.
constexpr float kHitReach = 0.8f;
constexpr float kBounceReach = 3.0f;

bool Gone(const Damageable* what) {
  return !what || !what->IsAlive() || !what->GetNode() || !what->GetNode()->ActiveInHierarchy();
}
}  // namespace

// Zero SavedDamage makes Update run the full attack on impact.
void PrefabProjectile::Ctr(Damageable* attacker, Damageable* target) {
  Ctr(attacker, 0, target);
  SavedDamage = 0;
}

void PrefabProjectile::Ctr(Damageable* attacker, int damage, Damageable* target) {
  Node* node = GetNode();
  if (node) node->SetActive(true);
  Attacker = attacker;
  SavedDamage = damage;
  Target = target;
  IsActive = true;
  // The caller has placed the shot already; the template's offset moves it
  // from there.
  if (node) node->SetPosition(node->Position() + OffsetPosition);
}

void PrefabProjectile::DisableThis() {
  IsActive = false;
  if (Node* node = GetNode()) node->SetActive(false);
  Bounces = 0;
  multiplierDamage = 0;
  SpeedModifier = 0;
}

void PrefabProjectile::Update(float dt) {
  EngineBattle* engine = EngineBattle::SharedEngineBattle;
  if (!engine || !engine->IsPlaying || !IsActive) return;
  Node* node = GetNode();

  if (Gone(Target)) {
    BattleServices::Particles().Create("ProjectileGone", node->Position());
    DisableThis();
    return;
  }

  Vec3 position = node->Position();
  if (std::fabs(position.x - Target->GetNode()->Position().x) > kHitReach) {
    Vec3 aim = Target->GetCenterPosition();
    // speed is in tenths, hence the division: 50 at a dt of 0.02 moves 0.1 units.
    Vec3 next = Vec3::MoveTowards(position, aim, (speed + SpeedModifier) * dt / 10);
    node->SetPosition(next);
    if (!DontRotate) {
      Vec3 facing = aim - next;
      // A zero-length vector has no direction to look along, so the old rotation stays.
      if (facing.SqrLength() > 1e-12f) node->SetRotation(Quat::LookRotation(facing));
    }
    return;
  }

  // multiplierDamage matters just for a full attack; a fixed figure ignores it.
  if (SavedDamage <= 0) {
    Target->TakeDamage(Attacker, multiplierDamage, DamageSource::Projectile);
  } else {
    // A fixed figure: a castle's shot, or an ability's.
    DamageSource source = Attacker && Attacker->IsBase ? DamageSource::Base : DamageSource::Ability;
    Target->TakeDamage(SavedDamage, "", source, Attacker);
  }
  if (!sfxOnImpact.empty()) BattleServices::Sound().playAudio(sfxOnImpact);

  if (Bounces > 0) {
    FuncAbilityBounce();
  } else {
    DisableThis();
  }
}

// Retargets the shot in place, leaving it active so the next Update flies on from here. The target
// just hit may have died; its side and node name are still read to pick the next.
void PrefabProjectile::FuncAbilityBounce() {
  EngineBattle* engine = EngineBattle::SharedEngineBattle;
  Node* node = GetNode();
  if (!engine || !node || !Target || !Target->GetNode()) {
    DisableThis();
    return;
  }
  // Never straight back to the one just hit; of equal distances the later
  // in the list wins.
  const int side = Target->ThisSide;
  const std::string& justHit = Target->GetNode()->Name();
  const float x = node->Position().x;
  Damageable* next = nullptr;
  float best = std::numeric_limits<float>::max();
  for (Damageable* other : engine->ArrayDamageable) {
    if (!other || other->ThisSide != side || !other->IsAlive() || !other->GetNode()) continue;
    if (other->GetNode()->Name() == justHit) continue;
    float distance = std::fabs(other->GetNode()->Position().x - x);
    if (distance <= kBounceReach && distance <= best) {
      next = other;
      best = distance;
    }
  }
  if (!next) {
    DisableThis();
    return;
  }
  --Bounces;
  // Each bounce lowers the multiplier: two bounces starting from 0 hit at 0, -0.5 and -1.
  multiplierDamage -= 0.5f;
  Target = next;
}
