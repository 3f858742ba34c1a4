/*
 * Resolves an effect name to the texture, tint and motion of its particle burst. Names are looked
 * up first among hand-tuned rows, then among spawn effects, whose tint comes from the creature
 * table and the element palette, and finally fall through to a default spark. The list of known
 * names is built from the same two tables, so an entry added to either shows up in both the lookup
 * and the list.
 */
#include "services/art/ParticleLooks.h"

#include "services/art/CreatureTable.h"
#include "services/art/Palette.h"

namespace {

// Rows are filled by position, and the last four fields are all floats, so swapping two values
// compiles without complaint. The order is lifetime, speed, size, gravity, the same as in
// ParticleLook.
struct Row {
  const char* effect;
  const char* texture;
  Colour tint;
  int count;
  float lifetime, speed, size, gravity;
};

// The table is built on the first call and shared afterwards. A negative gravity makes particles
// rise, as with the smoke of ParticleDead, while ParticleWinAds uses 3.0 so its coins fall.
const std::vector<Row>& Rows() {
  const Colour gold = Ink::Gold, white = Ink::White, smoke = Colour::Bytes(200, 196, 214, 0.8f);
  const Colour fire = Colour::Bytes(255, 150, 60), heal = Colour::Bytes(120, 240, 140), hurt = Colour::Bytes(255, 80, 90);
  static const std::vector<Row> rows = {
      {"ParticleGetHit", "Particle/Spark", Colour::Bytes(255, 240, 180), 6, 0.25f, 3.0f, 0.35f, 0},
      {"ParticleDead", "Particle/Smoke", smoke, 10, 0.7f, 1.2f, 0.7f, -1.0f},
      {"ParticleCastleGetHit", "Particle/Smoke", Colour::Bytes(180, 170, 160, 0.8f), 8, 0.5f, 2.0f, 0.6f, 2.0f},
      {"ParticleCastleLevelUP", "Particle/Star", gold, 14, 0.9f, 2.5f, 0.4f, -0.5f},
      {"ParticlePickMana", "Particle/Glow", Ink::Mana, 12, 0.5f, 2.0f, 0.4f, -1.5f},
      {"ParticleStar", "Particle/Star", gold, 10, 0.8f, 2.2f, 0.4f, 1.0f},
      {"ParticleEvolve", "Particle/Ring", gold, 3, 0.9f, 1.0f, 2.0f, 0},
      {"ParticleEquipItem", "Particle/Spark", gold, 10, 0.6f, 1.8f, 0.35f, -0.5f},
      {"ParticleGainAttack", "Particle/Spark", hurt, 8, 0.5f, 1.5f, 0.3f, -1.0f},
      {"ParticleLifesteal", "Particle/Heart", hurt, 5, 0.7f, 1.0f, 0.35f, -1.0f},
      {"ParticleBuffAngel", "Particle/Heart", heal, 6, 0.8f, 1.0f, 0.35f, -1.2f},
      {"ParticleFlora", "Particle/Leaf", Colour::Bytes(130, 210, 90), 10, 0.9f, 1.5f, 0.35f, 0.8f},
      {"ParticleBombExplode", "Particle/Flame", fire, 16, 0.5f, 4.0f, 0.8f, -0.5f},
      {"ParticleScorpioExplode", "Particle/Flame", fire, 14, 0.5f, 3.5f, 0.7f, -0.5f},
      {"ParticleFireBreathDragonBoss", "Particle/Flame", fire, 24, 0.8f, 6.0f, 0.9f, -0.3f},
      {"ParticleDeimosAbility", "Particle/Flame", fire, 8, 0.6f, 1.2f, 0.4f, -1.5f},
      {"ParticleGrimStalkerAbility", "Particle/Glow", Colour::Bytes(200, 100, 255), 10, 0.6f, 1.5f, 0.4f, -1.0f},
      {"ParticleBlitzStart", "Particle/Snow", Colour::Bytes(190, 240, 255), 10, 0.6f, 2.0f, 0.35f, 0.5f},
      {"ParticleDeliveryRobot", "Particle/Smoke", smoke, 8, 0.5f, 1.0f, 0.5f, -0.5f},
      {"ParticleWinAds", "Particle/Coin", white, 16, 1.0f, 3.0f, 0.5f, 3.0f},
      {"ProjectileGone", "Particle/Smoke", Colour::Bytes(240, 240, 250, 0.7f), 5, 0.3f, 1.0f, 0.3f, 0},
  };
  return rows;
}

// Spawn effects carry the colour of the monster they announce.
struct Spawn {
  const char* effect;
  const char* monster;
};
// The monster is spelled out because it can't always be derived from the effect name:
// ParticleGolemSpawn belongs to EarthGolem and ParticleTreantSpawn to TreantBoss.
constexpr Spawn kSpawns[] = {
    {"ParticleAimBotSpawn", "AimBot"},         {"ParticleAngelSpawn", "Angel"},
    {"ParticleBombSpawn", "Bomb"},             {"ParticleBreezeSpawn", "Breeze"},
    {"ParticleBudSpawn", "Bud"},               {"ParticleDeimosSpawn", "Deimos"},
    {"ParticleEarthwormSpawn", "Earthworm"},   {"ParticleFangsSpawn", "Fangs"},
    {"ParticleFireDragonSpawn", "FireDragon"}, {"ParticleFlameboarSpawn", "Flameboar"},
    {"ParticleFloraSpawn", "Flora"},           {"ParticleFlowerPotSpawn", "FlowerPot"},
    {"ParticleGolemSpawn", "EarthGolem"},      {"ParticleGrimStalkerSpawn", "GrimStalker"},
    {"ParticleHardshellSpawn", "Hardshell"},   {"ParticlePhantomSpawn", "Phantom"},
    {"ParticleSnakeletSpawn", "Snakelet"},     {"ParticleStagBeetleSpawn", "StagBeetleBoss"},
    {"ParticleTechRobotSpawn", "TechRobot"},   {"ParticleTreantSpawn", "TreantBoss"},
};

}  // namespace

// Both tables are scanned in order and the first exact, case-sensitive match wins, so a name
// present in both would use its hand-tuned row. The result is a fresh value that the caller may
// change without touching the tables.
ParticleLook ParticleLookFor(std::string_view effect) {
  for (const Row& row : Rows()) {
    if (effect == row.effect) return {row.texture, row.tint, row.count, row.lifetime, row.speed, row.size, row.gravity};
  }
  for (const Spawn& spawn : kSpawns) {
    if (effect != spawn.effect) continue;
    const CreatureKind* kind = FindCreatureKind(spawn.monster);
    // A monster missing from the creature table still gets a burst, in white and at the ordinary
    // size. Otherwise the tint is the light shade of its first element, so recolouring an element
    // in the palette also recolours its spawn effects.
    const Colour tint = kind != nullptr ? ColoursOf(kind->element1).light : Ink::White;
    const bool big = kind != nullptr && kind->boss;
    // Bosses get 20 larger, faster particles instead of 12; lifetime and upward drift are the same
    // for both.
    return {"Particle/Glow", tint, big ? 20 : 12, 0.6f, big ? 3.0f : 2.0f, big ? 0.8f : 0.45f, -1.0f};
  }
  return {"Particle/Spark", Ink::White, 8, 0.4f, 2.0f, 0.35f, 0.0f};
}

// Hand-tuned rows come first, then spawn effects, each in table order and without removing
// duplicates. The default look has no name here, so a name absent from this list is one that would
// get the plain white spark.
const std::vector<std::string>& KnownParticleEffects() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const Row& row : Rows()) all.emplace_back(row.effect);
    for (const Spawn& spawn : kSpawns) all.emplace_back(spawn.effect);
    return all;
  }();
  return names;
}
