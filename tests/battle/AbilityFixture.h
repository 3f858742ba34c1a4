#pragma once
// A quiet battle for ability and entrance tests: the real battle scene on a
// fresh profile, playing, but with the stage's enemy drivers never started,
// so only the units a test spawns are on the lane. Effects are recorded
// (name, place, start delay) and come back as nodes, so a flying effect can
// be followed.
#include "battle/BattleFixture.h"
#include "battle/PrefabBase.h"
#include "rules/Monster.h"
#include "rules/MonsterRoster.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ability_test {

struct EffectRecorder : IParticleService {
  struct Effect {
    std::string name;
    Vec3 at;
    float delay;  // 0: at once
    Node* node;   // null for delayed ones
  };
  Node* holder = nullptr;
  std::vector<Effect> effects;

  Node* Create(std::string_view name, Vec3 at) override {
    Node* node = holder ? holder->CreateChild(name) : nullptr;
    if (node) node->SetPosition(at);
    effects.push_back({std::string(name), at, 0, node});
    return node;
  }
  void CreateDelayed(std::string_view name, Vec3 at, float seconds) override {
    effects.push_back({std::string(name), at, seconds, nullptr});
  }
  int Count(std::string_view name) const {
    int n = 0;
    for (const auto& e : effects) n += e.name == name ? 1 : 0;
    return n;
  }
  const Effect* Last(std::string_view name) const {
    for (auto it = effects.rbegin(); it != effects.rend(); ++it) {
      if (it->name == name) return &*it;
    }
    return nullptr;
  }
};

class AbilityFixture : public battle_test::BattleFixture {
 protected:
  EffectRecorder effects;

  void SetUp() override { StartQuietBattle(); }
  void TearDown() override {
    harness.reset();
    BattleServices::Current().particles = nullptr;
  }

  void StartQuietBattle(std::vector<DeckEntry> deck = {}) {
    StartBattle("1-4", std::move(deck));
    // Playing at once, without the stage's script or spawner.
    Battle().CancelInvoke("StartGame");
    Battle().IsPlaying = true;
    // The castles hold their fire, so only abilities change anyone's HP.
    Base(0).DelayAttack = Base(1).DelayAttack = 1e9f;
    effects.holder = harness->GetEngine().tree.SceneRoot()->CreateChild("Effects");
    BattleServices::Current().particles = &effects;
  }

  // A unit of `kind` at `level` on `side`, moved to (x, 0, z). An inert unit
  // never leaves its entrance (it neither walks nor attacks) but is on the
  // field for everything else.
  PrefabMonsterBattle& Spawn(std::string_view kind, int side, float x, int level = 1, bool inert = true,
                             float z = 0) {
    std::unique_ptr<_Monster> monster = CreateMonster(kind);
    if (!monster) throw std::runtime_error("no monster kind " + std::string(kind));
    monster->level = level;
    return SpawnCopy(*monster, side, x, inert, z);
  }
  PrefabMonsterBattle& SpawnCopy(const _Monster& monster, int side, float x, bool inert = true, float z = 0) {
    PrefabMonsterBattle* unit = Battle().SpawnUnit(monster, side);
    if (!unit) throw std::runtime_error("no unit for " + monster.name);
    unit->GetNode()->SetPosition({x, 0, z});
    if (inert) unit->CancelInvoke("StartAction");
    return *unit;
  }
  // Gives a combatant plenty of HP, so blows are counted, not fatal.
  static void Sturdy(Damageable& what, int hp = 5000) { what.ThisHP = what.ThisMaxHP = hp; }

  PrefabBase& Base(int side) { return side == 0 ? *Battle().PlayerBase : *Battle().EnemyBase; }

  // The units of a kind now alive on a side.
  std::vector<Damageable*> Living(std::string_view prefabName, int side) {
    std::vector<Damageable*> found;
    for (Damageable* d : Battle().ArrayDamageable) {
      if (d && !d->IsBase && d->IsAlive() && d->ThisSide == side && d->ThisMonster &&
          d->ThisMonster->prefabName == prefabName) {
        found.push_back(d);
      }
    }
    return found;
  }
  int SoundCount(std::string_view name) const {
    int n = 0;
    for (const auto& played : services.sound.audio) n += played == name ? 1 : 0;
    return n;
  }
};

}  // namespace ability_test
