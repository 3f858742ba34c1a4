// Abilities that fire as the unit enters the fight, and the aim bot's shot
// at each other monster the player summons.
#include "battle/BattleServices.h"
#include "battle/Buffs.h"
#include "battle/EngineBattle.h"
#include "battle/PrefabBase.h"
#include "battle/PrefabMonsterBattle.h"
#include "battle/PrefabProjectile.h"
#include "battle/abilities/AbilityKit.h"
#include "battle/abilities/AbilityList.h"
#include "platform/Node.h"
#include "rules/MonsterRoster.h"

namespace abilities {

namespace {
constexpr float kAimBotShotSpeed = 40;
}  // namespace

// A fixed-damage shot at a random enemy unit, for player units only.
void AimBotShot(_Monster& self, Damageable* unit, std::string_view) {
  if (!unit || !unit->IsAlive() || !unit->IsPlayerUnit()) return;
  EngineBattle* engine = Battle("Aim Bot Ability");
  if (!engine) return;
  Damageable* target = engine->GetRandomEnemy();
  if (!target || !target->IsAlive()) return;

  if (PrefabMonsterBattle* bot = AsUnit(unit)) bot->ChangeAnimation(PrefabMonsterBattle::enumAnimationMode::UseAbility);
  if (PrefabProjectile* shot = engine->GetProjectile("AimBotProjectile")) {
    if (Node* node = shot->GetNode()) node->SetPosition(unit->GetCenterPosition());
    shot->Ctr(unit, self.GetAbilityNumber(), target);
    shot->speed = kAimBotShotSpeed;
  }
  unit->DelayAttack = 0.5f;
  PlaySound("AimBotAbility");
}

// More maximum HP for every other ally on the field, entering ones too.
void AngelBlessing(_Monster& self, Damageable* unit, std::string_view) {
  if (!unit || !unit->IsAlive()) return;
  EngineBattle* engine = Battle("Angel Ability");
  if (!engine) return;
  const int bonus = self.GetAbilityNumber();
  for (Damageable* ally : engine->ArrayDamageable) {
    // The angel's own record tells it apart from other angels.
    if (!IsLivingUnit(ally) || ally->ThisSide != unit->ThisSide || ally->ThisMonster.get() == &self) continue;
    ally->IncreaseMaxHP(bonus);
    BattleServices::Trace().OnBuff(*ally, "maxhp", static_cast<float>(bonus));
    PlayEffect("ParticleBuffAngel", ally->GetCenterPosition());
  }
  unit->DelayAttack = 0.8f;
  PlaySound("AngelBuff");
}

// Plain bees at the summoner's level. They carry no ability text and no
// summon tag, so they summon nothing themselves.
void BeeSummon(_Monster& self, Damageable* unit, std::string_view) {
  if (self.ability.empty() || !unit || !unit->IsAlive()) return;
  EngineBattle* engine = Battle("Bee Ability");
  if (!engine) return;
  std::unique_ptr<_Monster> bee = CreateMonster("Bee");
  if (!bee) return;
  bee->level = self.level;
  bee->ability.clear();
  bee->RemoveTag(EnumTag::AbilitySummon);
  const int side = unit->ThisSide;
  for (int i = 0, count = RawAbilityNumber(self); i < count; ++i) engine->SpawnUnit(*bee, side);
  unit->DelayAttack = 0.6f;
  PlaySound("sfxBeeSummon");
}

// Sets every enemy unit on the field burning.
void BlazeIgnite(_Monster& self, Damageable* unit, std::string_view) {
  const int burn = self.GetAbilityNumber();
  if (burn <= 0 || !unit || !unit->IsAlive()) return;
  EngineBattle* engine = Battle("Blaze Ability");
  if (!engine) return;
  unit->DelayAttack = 0.9f;
  for (Damageable* enemy : engine->ArrayDamageable) {
    if (IsLivingUnit(enemy) && enemy->ThisSide != unit->ThisSide) ApplyBurn(*enemy, burn);
  }
}

// A burst of walking speed.
void BlitzRush(_Monster& self, Damageable* unit, std::string_view) {
  if (!unit || !unit->IsAlive()) return;
  ApplyBlitz(*unit, static_cast<float>(self.GetAbilityNumber()));
  unit->DelayAttack = 0.3f;
  if (Node* node = unit->GetNode()) PlayEffect("ParticleBlitzStart", node->Position() + Vec3{0, 0.1f, 0});
  PlaySound("BlitzAbility");
}

// The entrance costs the monster's own base some HP.
void MinotosDebut(_Monster& self, Damageable* unit, std::string_view) {
  if (!unit) return;
  PrefabBase* base = BaseOfSide(unit->ThisSide);
  if (!base || !base->IsAlive()) return;
  base->TakeDamage(self.GetAbilityNumber(), "", DamageSource::Ability, unit);
}

}  // namespace abilities
