#pragma once
// The monster kinds' battle behaviour: the triggered abilities (on summon,
// death, kill, surviving hit, another monster's summon) and the entrance
// effects. Both are attached to the kinds through the roster's hooks, so an
// evolved kind keeps its earlier form's behaviour unless it has its own.
//
// The battle calls EnsureAbilitiesRegistered() when it sets up; it registers
// the hooks the first time (and again after ClearMonsterHooks).
//
// Which kind carries which ability is the table in Abilities.cpp; the
// entrance effects are the table in SpawnEffects.cpp.

// Attaches every ability and entrance effect to its kind.
void RegisterMonsterAbilities();
// RegisterMonsterAbilities unless the hooks are already in place.
void EnsureAbilitiesRegistered();
