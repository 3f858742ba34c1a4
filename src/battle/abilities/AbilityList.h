#pragma once
// Every triggered ability, one function each, in the shape of the roster's
// ability hook. `unit` is what the firing point passes: the monster's own
// unit (summon, death, another's summon) or the other combatant (the victim
// of a kill, the defender of a surviving hit). Abilities.cpp attaches them
// to their kinds.
#include <string_view>

class _Monster;
class Damageable;

namespace abilities {

// --- when the unit enters (and when the player summons another monster) ---
void AimBotShot(_Monster& self, Damageable* unit, std::string_view info);
void AngelBlessing(_Monster& self, Damageable* unit, std::string_view info);
void BeeSummon(_Monster& self, Damageable* unit, std::string_view info);
void BlazeIgnite(_Monster& self, Damageable* unit, std::string_view info);
void BlitzRush(_Monster& self, Damageable* unit, std::string_view info);
void DeliveryRobotCarry(_Monster& self, Damageable* unit, std::string_view info);
void MinotosDebut(_Monster& self, Damageable* unit, std::string_view info);

// --- when an attack of the monster hits and the defender lives ---
void DragonBurn(_Monster& self, Damageable* defender, std::string_view info);
void FrostconeChill(_Monster& self, Damageable* defender, std::string_view info);
void SpisonVenom(_Monster& self, Damageable* defender, std::string_view info);

// --- when an attack of the monster kills ---
void GrimStalkerHarvest(_Monster& self, Damageable* victim, std::string_view info);
void PhantomHaste(_Monster& self, Damageable* victim, std::string_view info);
void ScorpioSplash(_Monster& self, Damageable* victim, std::string_view info);

// --- when the unit dies ---
void BombExplosion(_Monster& self, Damageable* unit, std::string_view info);
void SnowBombExplosion(_Monster& self, Damageable* unit, std::string_view info);
void FloraBloom(_Monster& self, Damageable* unit, std::string_view info);
void TamagoHatch(_Monster& self, Damageable* unit, std::string_view info);

// The entrance effects (SpawnEffects.cpp).
void RegisterSpawnEffects();

}  // namespace abilities
