// Abilities that fire from the attack pipeline: on a hit the defender
// survives, and on a kill.
#include "battle/BattleServices.h"
#include "battle/Buffs.h"
#include "battle/Damageable.h"
#include "battle/EngineBattle.h"
#include "battle/PrefabMonsterSummon.h"
#include "battle/abilities/AbilityKit.h"
#include "battle/abilities/AbilityList.h"
#include "platform/Node.h"
#include "rules/Misc.h"
#include "rules/Monster.h"

#include <vector>

namespace abilities {

namespace {
constexpr float kScorpioSplashReach = 3.5f;
}  // namespace

// --- on a surviving hit -------------------------------------------------------

// The dragon line burns what it hits once its ability number is above 0
// (the first forms have none).
void DragonBurn(_Monster& self, Damageable* defender, std::string_view) {
  const int burn = self.GetAbilityNumber();
  if (burn > 0 && defender && defender->IsAlive()) ApplyBurn(*defender, burn);
}

void FrostconeChill(_Monster& self, Damageable* defender, std::string_view) {
  if (defender && defender->IsAlive()) ApplySlow(*defender, static_cast<float>(self.GetAbilityNumber()));
}

void SpisonVenom(_Monster& self, Damageable* defender, std::string_view) {
  if (defender && defender->IsAlive()) ApplyPoison(*defender, self.GetAbilityNumber());
}

// --- on a kill --------------------------------------------------------------------

// Mana for the player from each enemy it reaps: the plain ability number,
// whatever the level.
void GrimStalkerHarvest(_Monster& self, Damageable* victim, std::string_view) {
  if (!victim || victim->IsPlayerUnit()) return;
  EngineBattle* engine = Battle("Grim Stalker Ability");
  if (!engine) return;
  if (Node* node = victim->GetNode()) {
    if (Node* effect = PlayEffect("ParticleGrimStalkerAbility", node->Position())) effect->SetLocalScale(1);
  }
  engine->GainMana(static_cast<float>(RawAbilityNumber(self)));
}

// Each enemy it kills shortens the cooldown of one random cooling summon
// button.
void PhantomHaste(_Monster& self, Damageable* victim, std::string_view) {
  if (!victim || victim->IsPlayerUnit()) return;
  EngineBattle* engine = Battle("Phantom Ability");
  if (!engine) return;
  // Kept between kills so a kill does not allocate.
  static thread_local std::vector<PrefabMonsterSummon*> cooling;
  cooling.clear();
  for (PrefabMonsterSummon* button : engine->ArrayPrefabMonsterSummon) {
    if (button && button->IsOnCooldown()) cooling.push_back(button);
  }
  if (cooling.empty()) return;
  Misc::Shuffle(cooling);
  cooling.front()->ReduceCooldown(static_cast<float>(self.GetAbilityNumber()));
}

// The victim bursts: every living combatant of its side close to it, bases
// included, takes a fixed blow.
void ScorpioSplash(_Monster& self, Damageable* victim, std::string_view) {
  if (!victim) return;
  EngineBattle* engine = Battle("Scorpio Ability");
  if (!engine) return;
  const int damage = self.GetAbilityNumber();
  const Damageable* scorpio = UnitOf(self);
  // By index: a blow may end the battle or kill a unit whose own death
  // effects run before this loop goes on.
  for (size_t i = 0; i < engine->ArrayDamageable.size(); ++i) {
    Damageable* other = engine->ArrayDamageable[i];
    if (!other || other == victim || !other->IsAlive() || other->ThisSide != victim->ThisSide) continue;
    if (victim->DistanceToTarget(other) > kScorpioSplashReach) continue;
    other->TakeDamage(damage, "", DamageSource::Ability, scorpio);
  }
  PlayEffect("ParticleScorpioExplode", victim->GetCenterPosition());
}

}  // namespace abilities
