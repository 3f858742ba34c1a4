/*
 * Turns a roster row into a live monster. Identity is gathered from the whole derivation path at
 * construction, while ResetVariable reads only the kind's own row, so statistics are not
 * inherited. Battle calls go through the hook lookup each time, so a hook set later also reaches
 * monsters that already exist.
 */
#include "rules/monsters/MonsterKind.h"

#include <vector>

// Keeps a pointer to the row, which must outlive the monster and its clones.
MonsterKind::MonsterKind(const MonsterKindRow& kind) : kind_(&kind), className_(kind.className) {
  // Constructors run from the root of the derivation path down.
  std::vector<const MonsterKindRow*> path;
  for (const MonsterKindRow* row = &kind; row != nullptr; row = row->parent) path.push_back(row);
  // The path was collected from the kind upwards, so it is walked backwards to let later forms
  // overwrite earlier ones.
  for (auto it = path.rbegin(); it != path.rend(); ++it) ApplyIdentity(**it);
  // Every class on the path ends with Ctr; running it once at the end gives
  // the same monster.
  Ctr();
}

void MonsterKind::ApplyIdentity(const MonsterKindRow& row) {
  name = row.name;
  ThisRarity = row.rarity;
  // Has to precede the insert, or the row's own elements would be dropped too.
  if ((row.flags & MonsterKindRow::kClearsElements) != 0) element.clear();
  element.insert(element.end(), row.elements.begin(), row.elements.end());
  for (EnumTag tag : row.tags) addTag(tag);
  if (row.ability != nullptr && (row.flags & MonsterKindRow::kAbilityOnReset) == 0) ability = row.ability;
}

void MonsterKind::ResetVariable() {
  const MonsterStatsRow& s = kind_->stats;
  cost = s.cost;
  hp = s.hp;
  atk = s.atk;
  luck = s.luck;
  growthhp = s.growthhp;
  growthatk = s.growthatk;
  growthluck = s.growthluck;
  aspd = s.aspd;
  move = s.move;
  range = s.range;
  cooldown = s.cooldown;
  abilityNumber = s.abilityNumber;
  abilityGrowth = s.abilityGrowth;
  PrefabScale = s.PrefabScale;
  OffsetAttackImpact = s.OffsetAttackImpact;
  OffsetDelaySpawn = s.OffsetDelaySpawn;
  sfxAttack = kind_->sfxAttack;
  sfxAttackImpact = kind_->sfxAttackImpact;
  if ((kind_->flags & MonsterKindRow::kAbilityOnReset) != 0 && kind_->ability != nullptr) ability = kind_->ability;
}

// Uses new because the copy constructor is protected and std::make_unique could not reach it.
std::unique_ptr<_Monster> MonsterKind::Clone() const { return std::unique_ptr<_Monster>(new MonsterKind(*this)); }

void MonsterKind::AbilityTrigger(Damageable* unitBattle, std::string_view info) {
  if (const AbilityTriggerHook* hook = FindAbilityTriggerHook(*kind_)) (*hook)(*this, unitBattle, info);
}

void MonsterKind::ParticleOnSpawn(Damageable* unitBattle) {
  if (const ParticleOnSpawnHook* hook = FindParticleOnSpawnHook(*kind_)) (*hook)(*this, unitBattle);
}
