/*
 * Gives the ability functions lookups into the running battle and short calls for sounds and
 * effects. The lookups read the shared engine afresh on each call and return null when there is
 * none, so callers check the result before use.
 */
#include "battle/abilities/AbilityKit.h"

#include "battle/BattleServices.h"
#include "battle/EngineBattle.h"
#include "battle/PrefabBase.h"
#include "battle/PrefabMonsterBattle.h"
#include "platform/Log.h"
#include "rules/Monster.h"

namespace abilities {

EngineBattle* Battle(std::string_view who) {
  EngineBattle* engine = EngineBattle::SharedEngineBattle;
  if (!engine) Log::Debug("{}: no battle running", who);
  return engine;
}

// Matches by address, not by content, so the deck's own record or a further copy finds no unit.
Damageable* UnitOf(const _Monster& monster) {
  EngineBattle* engine = EngineBattle::SharedEngineBattle;
  if (!engine) return nullptr;
  for (Damageable* unit : engine->ArrayDamageable) {
    if (unit && unit->ThisMonster.get() == &monster) return unit;
  }
  return nullptr;
}

PrefabBase* BaseOfSide(int side) {
  EngineBattle* engine = EngineBattle::SharedEngineBattle;
  if (!engine) return nullptr;
  // Any side other than 0 counts as the enemy.
  return side == 0 ? engine->PlayerBase : engine->EnemyBase;
}

bool IsLivingUnit(const Damageable* what) { return what && !what->IsBase && what->IsAlive(); }

PrefabMonsterBattle* AsUnit(Damageable* what) { return dynamic_cast<PrefabMonsterBattle*>(what); }

int RawAbilityNumber(const _Monster& monster) { return static_cast<int>(monster.abilityNumber); }

void PlaySound(std::string_view name) { BattleServices::Sound().playAudio(name); }

Node* PlayEffect(std::string_view name, Vec3 worldPosition) {
  return BattleServices::Particles().Create(name, worldPosition);
}

}  // namespace abilities
