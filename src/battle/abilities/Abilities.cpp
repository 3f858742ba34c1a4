#include "battle/abilities/Abilities.h"

#include "battle/abilities/AbilityList.h"
#include "rules/MonsterRoster.h"

namespace {

using AbilityFunction = void (*)(_Monster&, Damageable*, std::string_view);

struct AbilityRow {
  const char* kind;  // class name; its evolutions inherit the ability
  AbilityFunction ability;
};

// Which kind fires which ability. When it fires is told by the monster's
// tag (summon, death, kill, surviving hit, another's summon).
constexpr AbilityRow kAbilities[] = {
    {"AimBot", abilities::AimBotShot},               // Aim Bot, on another's summon
    {"Angel", abilities::AngelBlessing},             // on summon
    {"Bee", abilities::BeeSummon},                   // Bee, Bumble, Queen Bee, on summon
    {"Blaze", abilities::BlazeIgnite},               // Blaze (number 0), Blaze Kid, on summon
    {"Blitz", abilities::BlitzRush},                 // on summon
    {"Bomb", abilities::BombExplosion},              // on death
    {"SnowBomb", abilities::SnowBombExplosion},      // on death
    {"DeliveryRobot", abilities::DeliveryRobotCarry},// on summon
    {"FireDragon", abilities::DragonBurn},           // Fire Dragon (number 0), Flaming, Inferno; on hit
    {"IceDragon", abilities::DragonBurn},            // number 0; on hit
    {"Flora", abilities::FloraBloom},                // Flora, Sunflora, on death
    {"Frostcone", abilities::FrostconeChill},        // on hit
    {"GrimStalker", abilities::GrimStalkerHarvest},  // Grim Stalker, Grim Reaper, on kill
    {"Minotos", abilities::MinotosDebut},            // on summon
    {"Phantom", abilities::PhantomHaste},            // on kill
    {"Scorpio", abilities::ScorpioSplash},           // on kill
    {"Spison", abilities::SpisonVenom},              // on hit
    {"Tamago", abilities::TamagoHatch},              // on death
};

}  // namespace

void RegisterMonsterAbilities() {
  for (const AbilityRow& row : kAbilities) SetAbilityTriggerHook(row.kind, row.ability);
  abilities::RegisterSpawnEffects();
}

void EnsureAbilitiesRegistered() {
  // Every row is registered together, so one ability and one entrance tell
  // whether they are in place (a test may have cleared the hooks).
  const MonsterKindRow* angel = FindMonsterKind("Angel");
  if (angel && FindAbilityTriggerHook(*angel) && FindParticleOnSpawnHook(*angel)) return;
  RegisterMonsterAbilities();
}
