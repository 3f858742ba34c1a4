#include "services/art/CreatureTable.h"

namespace {
using F = CreatureFamily;
using E = enumElement;
}  // namespace

const std::vector<CreatureKind>& CreatureKinds() {
  static const std::vector<CreatureKind> kinds = {
      // Dragons: 0 hatchling, 1 winged, 2 grown; bosses are grown and fierce.
      {"FireDragon", F::Dragon, 0, E::Fire, E::None, false},
      {"FlamingDragon", F::Dragon, 1, E::Fire, E::Flying, false},
      {"InfernoDragon", F::Dragon, 2, E::Fire, E::Flying, false},
      {"IceDragon", F::Dragon, 1, E::Ice, E::None, false},
      {"DragonBoss", F::Dragon, 2, E::Fire, E::None, true},
      // Golems: 0 rock, 1 magma, 2 ice, 3 iron boss.
      {"EarthGolem", F::Golem, 0, E::Earth, E::None, false},
      {"MagmaGolem", F::Golem, 1, E::Fire, E::None, false},
      {"IceGolem", F::Golem, 2, E::Ice, E::None, false},
      {"BossGolem", F::Golem, 3, E::Robot, E::None, true},
      // Worms: 0 earthworm, 1 giant, 2 dark.
      {"Earthworm", F::Worm, 0, E::Earth, E::None, false},
      {"Giantworm", F::Worm, 1, E::Earth, E::None, false},
      {"Darkworm", F::Worm, 2, E::Dark, E::None, false},
      // Bees: 0 bee, 1 bumble, 2 queen, 3 firefly.
      {"Bee", F::Bee, 0, E::Flying, E::None, false},
      {"Bumble", F::Bee, 1, E::Flying, E::Poison, false},
      {"QueenBee", F::Bee, 2, E::Flying, E::None, false},
      {"Firefly", F::Bee, 3, E::Fire, E::None, false},
      // Plants: 0 bud, 1 bloom, 2 blossom, 3 flora, 4 sunflora, 5 flower pot.
      {"Bud", F::Plant, 0, E::Nature, E::None, false},
      {"Bloom", F::Plant, 1, E::Nature, E::Fighting, false},
      {"Blossom", F::Plant, 2, E::Nature, E::Fighting, false},
      {"Flora", F::Plant, 3, E::Nature, E::None, false},
      {"Sunflora", F::Plant, 4, E::Nature, E::Magic, false},
      {"FlowerPot", F::Plant, 5, E::Nature, E::None, false},
      // Shells: 0 smooth, 1 spiked.
      {"Hardshell", F::Shell, 0, E::Water, E::None, false},
      {"Spikeshell", F::Shell, 1, E::Water, E::Fighting, false},
      // Ghosts: 0 ghost, 1 spooky, 2 phantom.
      {"Ghost", F::Ghost, 0, E::Dark, E::None, false},
      {"Spooky", F::Ghost, 1, E::Dark, E::None, false},
      {"Phantom", F::Ghost, 2, E::Dark, E::None, false},
      // Hooded reapers: 0 stalker, 1 winged reaper.
      {"GrimStalker", F::Reaper, 0, E::Dark, E::None, false},
      {"GrimReaper", F::Reaper, 1, E::Dark, E::Flying, false},
      // Robots: 0 turret, 1 delivery, 2 tech, 3 metal, 4 tanker.
      {"AimBot", F::Robot, 0, E::Robot, E::None, false},
      {"DeliveryRobot", F::Robot, 1, E::Robot, E::None, false},
      {"TechRobot", F::Robot, 2, E::Robot, E::None, false},
      {"MetalRobot", F::Robot, 3, E::Robot, E::None, false},
      {"TankerRobot", F::Robot, 4, E::Robot, E::None, false},
      // Bombs: 0 fire bomb, 1 snow bomb.
      {"Bomb", F::Bomb, 0, E::Fire, E::None, false},
      {"SnowBomb", F::Bomb, 1, E::Ice, E::None, false},
      // Living flames: 0 blaze, 1 blaze kid (with a wizard hat).
      {"Blaze", F::Flame, 0, E::Fire, E::None, false},
      {"BlazeKid", F::Flame, 1, E::Fire, E::Magic, false},
      // Wind clouds: 0 breeze, 1 gust.
      {"Breeze", F::Cloud, 0, E::Wind, E::None, false},
      {"Gust", F::Cloud, 1, E::Wind, E::Water, false},
      {"Frostcone", F::Cone, 0, E::Ice, E::None, false},
      // Four-legged beasts: 0 snow hare, 1 boar, 2 bull.
      {"Blitz", F::Beast, 0, E::Ice, E::None, false},
      {"Flameboar", F::Beast, 1, E::Fire, E::None, false},
      {"Minotos", F::Beast, 2, E::Fire, E::None, false},
      // Bats: 0 fangs, 1 vesper.
      {"Fangs", F::Bat, 0, E::Dark, E::None, false},
      {"Vesper", F::Bat, 1, E::Dark, E::Magic, false},
      // Snakes: 0 one head, 1 three heads.
      {"Snakelet", F::Snake, 0, E::Fire, E::None, false},
      {"Hydralet", F::Snake, 1, E::Fire, E::Poison, false},
      // Bugs: 0 scorpion, 1 spider, 2 stag beetle.
      {"Scorpio", F::Bug, 0, E::Fire, E::None, false},
      {"Spison", F::Bug, 1, E::Poison, E::None, false},
      {"StagBeetleBoss", F::Bug, 2, E::Fighting, E::Earth, true},
      {"Angel", F::Angel, 0, E::Holy, E::None, false},
      // Imps: 0 deimos, 1 deivalos.
      {"Deimos", F::Imp, 0, E::Fire, E::None, false},
      {"Deivalos", F::Imp, 1, E::Fire, E::Dark, false},
      {"Tamago", F::Egg, 0, E::Fire, E::None, false},
      {"PracticeDummy", F::Dummy, 0, E::Earth, E::None, false},
      {"TreantBoss", F::Treant, 0, E::Nature, E::Earth, true},
  };
  return kinds;
}

const CreatureKind* FindCreatureKind(std::string_view prefabName) {
  for (const CreatureKind& kind : CreatureKinds()) {
    if (prefabName == kind.prefabName) return &kind;
  }
  return nullptr;
}
