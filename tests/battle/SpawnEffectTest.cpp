// The entrance effects as units are spawned: which effect, where, when, and
// the fire family climbing out of the ground.
#include "battle/AbilityFixture.h"
#include "platform/Node.h"

#include <string_view>

namespace ability_test {
namespace {

// Spawns units through the real battle and checks what the effect recorder captured for each
// entrance. Enter creates a monster of a kind, has the battle spawn it on a side and hands back
// the unit with its position at that moment. EntrancesSince then picks out the entrance effects
// recorded after a mark, so a test must read effects.effects.size() before it calls Enter. The
// recorder keeps growing through a test's loop, and the mark is what separates one kind's effects
// from those of the kinds before it.
class SpawnEffectTest : public AbilityFixture {
 protected:
  // The entrance effects recorded since `from`.
  std::vector<EffectRecorder::Effect> EntrancesSince(size_t from) const {
    std::vector<EffectRecorder::Effect> found;
    for (size_t i = from; i < effects.effects.size(); ++i) {
      // Other effects may be recorded in the same span, so only names with this ending count as
      // entrances.
      if (effects.effects[i].name.ends_with("Spawn")) found.push_back(effects.effects[i]);
    }
    return found;
  }
  // Spawns through the battle and returns the unit and where it appeared.
  PrefabMonsterBattle& Enter(std::string_view kind, int side, Vec3* at) {
    std::unique_ptr<_Monster> monster = CreateMonster(kind);
    // Thrown rather than asserted, because the fatal test assertions need a function that returns
    // void and this one returns a reference. The exception still fails the test.
    if (!monster) throw std::runtime_error("no monster kind " + std::string(kind));
    PrefabMonsterBattle* unit = Battle().SpawnUnit(*monster, side);
    if (!unit) throw std::runtime_error("no unit for " + std::string(kind));
    *at = unit->GetNode()->Position();
    return *unit;
  }
};

TEST_F(SpawnEffectTest, EachKindPlaysItsEntranceRaisedAndDelayedAsItsModelEnters) {
  struct Case {
    const char* kind;
    const char* effect;
    float raise;
    float delay;  // 0: at once
  };
  // Delays written as fractions keep a float operand: 13.0f / 30 is about 0.433, while 13 / 30
  // would be integer division and give 0.
  const Case cases[] = {
      {"AimBot", "ParticleAimBotSpawn", 1.76f, 1.0f / 6},
      {"Angel", "ParticleAngelSpawn", 1.17f, 1.0f / 3},
      {"BlazeKid", "ParticleBombSpawn", 0, 0.2f},  // as Blaze
      {"SnowBomb", "ParticleBombSpawn", 0, 0.2f},
      {"Blossom", "ParticleBudSpawn", 0, 0},
      {"BossGolem", "ParticleGolemSpawn", 0.07f, 13.0f / 30},
      {"MagmaGolem", "ParticleGolemSpawn", 0.07f, 13.0f / 30},
      {"Gust", "ParticleBreezeSpawn", 0, 0},  // as Breeze
      {"Giantworm", "ParticleEarthwormSpawn", 0.07f, 1.0f / 6},  // as Earthworm
      {"Darkworm", "ParticleEarthwormSpawn", 0.07f, 1.0f / 6},
      {"Deivalos", "ParticleDeimosSpawn", -1.0f, 0},  // as Deimos
      {"FireDragon", "ParticleFireDragonSpawn", 0.11f, 2.0f / 3},
      {"FlamingDragon", "ParticleFireDragonSpawn", 0.11f, 0.5f},  // its model enters sooner
      {"InfernoDragon", "ParticleFireDragonSpawn", 0.11f, 2.0f / 3},
      {"IceDragon", "ParticleFireDragonSpawn", 0.11f, 2.0f / 3},
      {"Sunflora", "ParticleFloraSpawn", 0.11f, 0},  // as Flora
      {"FlowerPot", "ParticleFlowerPotSpawn", 0, 0},
      {"GrimReaper", "ParticleGrimStalkerSpawn", 0, 0},  // as Grim Stalker
      {"Spikeshell", "ParticleHardshellSpawn", 0, 0},    // as Hardshell
      {"Phantom", "ParticlePhantomSpawn", 0, 0},
      {"Hydralet", "ParticleSnakeletSpawn", 0.1f, 0},
      {"TankerRobot", "ParticleTechRobotSpawn", 0, 0.2f},  // as Tech Robot
  };
  int side = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Alternates the sides, starting with side 1, so AimBot enters on side 1 and Angel on side 0.
    // The expected offsets do not depend on the side.
    side = 1 - side;
    const size_t from = effects.effects.size();
    Vec3 at;
    Enter(c.kind, side, &at);
    std::vector<EffectRecorder::Effect> entrances = EntrancesSince(from);
    // Fatal, since entrances[0] is read next. A failure here ends the whole test, so the kinds
    // further down the table go unchecked.
    ASSERT_EQ(entrances.size(), 1u);
    EXPECT_EQ(entrances[0].name, c.effect);
    EXPECT_FLOAT_EQ(entrances[0].at.x, at.x);
    // The raise is measured from the unit's own position, so a negative one puts the effect lower:
    // Deivalos at height 0 would show it at -1.
    EXPECT_FLOAT_EQ(entrances[0].at.y, at.y + c.raise);
    EXPECT_FLOAT_EQ(entrances[0].at.z, at.z);
    EXPECT_FLOAT_EQ(entrances[0].delay, c.delay);
  }
}

TEST_F(SpawnEffectTest, KindsWithoutAnEntranceShowNone) {
  for (const char* kind : {"Bee", "QueenBee", "Blitz", "DeliveryRobot", "Frostcone", "Ghost", "Spooky",
                           "PracticeDummy", "Scorpio", "Spison"}) {
    SCOPED_TRACE(kind);
    const size_t from = effects.effects.size();
    Vec3 at;
    Enter(kind, 1, &at);
    EXPECT_TRUE(EntrancesSince(from).empty());
  }
}

TEST_F(SpawnEffectTest, FangsEntranceStandsAheadOfItsCentreOnEitherSide) {
  for (const char* kind : {"Fangs", "Vesper"}) {
    for (int side : {0, 1}) {
      SCOPED_TRACE(std::string(kind) + " side " + std::to_string(side));
      const size_t from = effects.effects.size();
      Vec3 at;
      PrefabMonsterBattle& unit = Enter(kind, side, &at);
      std::vector<EffectRecorder::Effect> entrances = EntrancesSince(from);
      ASSERT_EQ(entrances.size(), 1u);
      const Vec3 centre = unit.GetCenterPosition();
      EXPECT_EQ(entrances[0].name, "ParticleFangsSpawn");
      // Ahead means towards higher x for side 0 and lower x for side 1. With the centre at x = 2
      // the effect stands at 2.45 or 1.55.
      EXPECT_FLOAT_EQ(entrances[0].at.x, centre.x + (side == 0 ? 0.45f : -0.45f));
      EXPECT_FLOAT_EQ(entrances[0].at.y, centre.y);
      EXPECT_GT(centre.y, at.y);  // the centre, not the feet
      EXPECT_FLOAT_EQ(entrances[0].delay, 0.3f);
    }
  }
}

TEST_F(SpawnEffectTest, TheFireFamilyClimbsOutOfTheGround) {
  for (const char* kind : {"Flameboar", "Firefly", "Tamago", "Minotos"}) {
    SCOPED_TRACE(kind);
    const size_t from = effects.effects.size();
    Vec3 at;
    PrefabMonsterBattle& unit = Enter(kind, 1, &at);
    Node* node = unit.GetNode();
    const float ground = Battle().UnitStartPosition.y;  // where units enter
    // The unit itself is spawned at a height of -3, and the climb checked below starts from there.
    EXPECT_FLOAT_EQ(at.y, -3);
    std::vector<EffectRecorder::Effect> entrances = EntrancesSince(from);
    ASSERT_EQ(entrances.size(), 1u);
    EXPECT_EQ(entrances[0].name, "ParticleFlameboarSpawn");
    EXPECT_FLOAT_EQ(entrances[0].at.y, ground + 0.05f);  // where it will stand, not underground

    RunSeconds(0.15f);
    // After 0.15 s the unit must be strictly between its starting depth and the ground, which
    // rules out both a jump straight to the top and a climb that has not begun.
    EXPECT_GT(node->LocalPosition().y, -3);
    EXPECT_LT(node->LocalPosition().y, ground);
    RunSeconds(0.25f);
    // By now 0.4 s have passed in all, and the climb must have ended exactly on the ground without
    // drifting sideways.
    EXPECT_FLOAT_EQ(node->LocalPosition().y, ground);
    EXPECT_FLOAT_EQ(node->LocalPosition().x, at.x);
  }
}

}  // namespace
}  // namespace ability_test
