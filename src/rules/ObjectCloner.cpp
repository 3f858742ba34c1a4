/*
 * Copies a record in full and then, for monsters, wipes the fields that are not saved, so the
 * result matches what loading from the profile would give before ResetVariable runs.
 */
#include "rules/ObjectCloner.h"

namespace {

// The statistics a monster does not save, back at their zero values.
void ClearUnsavedData(_Monster& monster) {
  monster.hp = 0;
  monster.atk = 0;
  monster.luck = 0;
  monster.growthhp = 0;
  monster.growthatk = 0;
  monster.growthluck = 0;
  monster.aspd = 0;
  monster.move = 0;
  monster.range = 0;
  monster.cooldown = 0;
  monster.abilityNumber = 0;
  monster.abilityGrowth = 0;
  monster.sfxAttack.clear();
  monster.sfxAttackImpact.clear();
  // Zero, not the member's default of 1, so a clone has no size until ResetVariable runs. The cost
  // is left alone because it is saved.
  monster.PrefabScale = 0;
  monster.OffsetAttackImpact = 0;
  monster.OffsetDelaySpawn = 0;
  monster.tempPrefab = nullptr;
  monster.thismonster = nullptr;
  monster.draggedMonster = nullptr;
}

}  // namespace

std::unique_ptr<_Monster> ObjectCloner::CloneMonster(const _Monster* source) {
  if (source == nullptr) return nullptr;
  std::unique_ptr<_Monster> copy = source->Clone();
  ClearUnsavedData(*copy);
  return copy;
}

std::unique_ptr<_Item> ObjectCloner::CloneItem(const _Item* source) {
  if (source == nullptr) return nullptr;
  return source->Clone();
}
