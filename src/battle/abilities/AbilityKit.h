#pragma once
// Small helpers the ability code shares: the running battle, the unit that
// carries a monster record, a side's base, sounds and effects by name.
#include "platform/Math.h"

#include <string_view>

class _Monster;
class Damageable;
class EngineBattle;
class Node;
class PrefabBase;
class PrefabMonsterBattle;

namespace abilities {

// The running battle, or nothing (with a log line naming the ability).
EngineBattle* Battle(std::string_view who);

// The combatant whose monster record is `monster` (each unit owns its own
// copy, so the record tells the unit), or nothing.
Damageable* UnitOf(const _Monster& monster);

// The base of a side, or nothing.
PrefabBase* BaseOfSide(int side);

// A unit (not a base) that is still alive.
bool IsLivingUnit(const Damageable* what);

// The unit behaviour of a combatant, when it is one.
PrefabMonsterBattle* AsUnit(Damageable* what);

// The monster's ability number without level growth, truncated.
int RawAbilityNumber(const _Monster& monster);

void PlaySound(std::string_view name);
Node* PlayEffect(std::string_view name, Vec3 worldPosition);

}  // namespace abilities
