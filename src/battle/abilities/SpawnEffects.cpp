// The entrance effects: each kind's effect where its unit appears, timed to
// the model's entrance animation. Kinds not listed inherit their earlier
// form's entrance; kinds on no row (and no ancestor's) have none.
#include "battle/BattleServices.h"
#include "battle/Damageable.h"
#include "battle/abilities/AbilityKit.h"
#include "battle/abilities/AbilityList.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "rules/Monster.h"
#include "rules/MonsterRoster.h"
#include "ui/TweenManager.h"

namespace abilities {

namespace {

enum class SpawnExtra {
  None,
  AheadOfCentre,  // at the unit's centre, a little ahead of it along the lane
  DelayByName,    // the flaming dragon's model enters sooner than its line's others
  RiseFromGround, // the unit climbs out of the ground
};

struct SpawnEffectRow {
  const char* kind;    // class name
  const char* effect;  // particle effect name
  float raise;         // added to the unit's y
  float startDelay;    // seconds before the effect starts; 0 = at once
  SpawnExtra extra;
};

constexpr float kAheadOfCentre = 0.45f;
constexpr const char* kQuickDragonName = "Flaming Dragon";
constexpr float kQuickDragonDelay = 0.5f;
constexpr float kRiseDepth = -3;
constexpr float kRiseSeconds = 0.3f;

constexpr SpawnEffectRow kSpawnEffects[] = {
    {"AimBot", "ParticleAimBotSpawn", 1.76f, 1.0f / 6, SpawnExtra::None},
    {"Angel", "ParticleAngelSpawn", 1.17f, 1.0f / 3, SpawnExtra::None},
    {"Blaze", "ParticleBombSpawn", 0, 0.2f, SpawnExtra::None},
    {"Bomb", "ParticleBombSpawn", 0, 0.2f, SpawnExtra::None},
    {"SnowBomb", "ParticleBombSpawn", 0, 0.2f, SpawnExtra::None},
    {"Bud", "ParticleBudSpawn", 0, 0, SpawnExtra::None},
    {"Bloom", "ParticleBudSpawn", 0, 0, SpawnExtra::None},
    {"Blossom", "ParticleBudSpawn", 0, 0, SpawnExtra::None},
    {"BossGolem", "ParticleGolemSpawn", 0.07f, 13.0f / 30, SpawnExtra::None},
    {"EarthGolem", "ParticleGolemSpawn", 0.07f, 13.0f / 30, SpawnExtra::None},
    {"IceGolem", "ParticleGolemSpawn", 0.07f, 13.0f / 30, SpawnExtra::None},
    {"MagmaGolem", "ParticleGolemSpawn", 0.07f, 13.0f / 30, SpawnExtra::None},
    {"Breeze", "ParticleBreezeSpawn", 0, 0, SpawnExtra::None},
    {"Darkworm", "ParticleEarthwormSpawn", 0.07f, 1.0f / 6, SpawnExtra::None},
    {"Earthworm", "ParticleEarthwormSpawn", 0.07f, 1.0f / 6, SpawnExtra::None},
    {"Deimos", "ParticleDeimosSpawn", -1.0f, 0, SpawnExtra::None},
    {"Fangs", "ParticleFangsSpawn", 0, 0.3f, SpawnExtra::AheadOfCentre},
    {"FireDragon", "ParticleFireDragonSpawn", 0.11f, 2.0f / 3, SpawnExtra::DelayByName},
    {"IceDragon", "ParticleFireDragonSpawn", 0.11f, 2.0f / 3, SpawnExtra::DelayByName},
    {"Firefly", "ParticleFlameboarSpawn", 0.05f, 0, SpawnExtra::RiseFromGround},
    {"Flameboar", "ParticleFlameboarSpawn", 0.05f, 0, SpawnExtra::RiseFromGround},
    {"Tamago", "ParticleFlameboarSpawn", 0.05f, 0, SpawnExtra::RiseFromGround},
    {"Minotos", "ParticleFlameboarSpawn", 0.05f, 0, SpawnExtra::RiseFromGround},
    {"Flora", "ParticleFloraSpawn", 0.11f, 0, SpawnExtra::None},
    {"FlowerPot", "ParticleFlowerPotSpawn", 0, 0, SpawnExtra::None},
    {"GrimStalker", "ParticleGrimStalkerSpawn", 0, 0, SpawnExtra::None},
    {"Hardshell", "ParticleHardshellSpawn", 0, 0, SpawnExtra::None},
    {"Phantom", "ParticlePhantomSpawn", 0, 0, SpawnExtra::None},
    {"Snakelet", "ParticleSnakeletSpawn", 0.1f, 0, SpawnExtra::None},
    {"Hydralet", "ParticleSnakeletSpawn", 0.1f, 0, SpawnExtra::None},
    {"TechRobot", "ParticleTechRobotSpawn", 0, 0.2f, SpawnExtra::None},
};

// The unit is set 3 below its place and climbs back in 0.3 s.
void RiseFromGround(Node* node) {
  const Vec3 place = node->LocalPosition();
  node->SetLocalPosition(Vec3{place.x, kRiseDepth, place.z});
  if (!TweenManager::CreateTween(node, TweenEnum::MOVE, place, kRiseSeconds, nullptr)) {
    // Without the tween engine the unit must not stay underground.
    node->SetLocalPosition(place);
  }
}

void PlaySpawnEffect(const SpawnEffectRow& row, const _Monster& monster, Damageable* unit) {
  Node* node = unit ? unit->GetNode() : nullptr;
  if (!node) return;
  Vec3 at = node->Position() + Vec3{0, row.raise, 0};
  float delay = row.startDelay;
  switch (row.extra) {
    case SpawnExtra::None:
    case SpawnExtra::RiseFromGround:
      break;
    case SpawnExtra::AheadOfCentre:
      at = unit->GetCenterPosition() + Vec3{unit->ThisSide == 0 ? kAheadOfCentre : -kAheadOfCentre, row.raise, 0};
      break;
    case SpawnExtra::DelayByName:
      if (monster.name == kQuickDragonName) delay = kQuickDragonDelay;
      break;
  }
  if (delay > 0) {
    BattleServices::Particles().CreateDelayed(row.effect, at, delay);
  } else {
    BattleServices::Particles().Create(row.effect, at);
  }
  if (row.extra == SpawnExtra::RiseFromGround) RiseFromGround(node);
}

}  // namespace

void RegisterSpawnEffects() {
  for (const SpawnEffectRow& row : kSpawnEffects) {
    const SpawnEffectRow* entry = &row;
    SetParticleOnSpawnHook(row.kind,
                           [entry](_Monster& self, Damageable* unit) { PlaySpawnEffect(*entry, self, unit); });
  }
}

}  // namespace abilities
