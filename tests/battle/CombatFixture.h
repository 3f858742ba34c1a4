#pragma once
// A small battlefield for combat tests: an engine with a holder node,
// combatants built by hand (a collider box and a Damageable on a node),
// monsters with chosen attack and luck, items with chosen statistics, and
// recording fakes of the overlay, the particle effects and the battle trace.
// The shared random source can be seeded so that the next rolls are the
// ones a test needs.
#include "battle/BattleServices.h"
#include "battle/Damageable.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "rules/Item.h"
#include "rules/MonsterRoster.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace combat_test {

struct RecordingOverlay : IBattleOverlay {
  struct Number {
    std::string text;
    Vec3 at;
    EnumTextType type;
  };
  std::vector<Number> numbers;

  void SpawnDamageNumber(std::string_view what, float x, float y, float z, EnumTextType type) override {
    numbers.push_back({std::string(what), {x, y, z}, type});
  }
  const Number* Last() const { return numbers.empty() ? nullptr : &numbers.back(); }
};

// Effects are nodes with a ParticleEffect under a holder of their own, as
// the real particle manager keeps them.
struct RecordingParticles : IParticleService {
  struct Effect {
    std::string name;
    Vec3 at;
    Node* node;
    bool fresh;
  };
  Node* holder = nullptr;
  std::vector<Effect> effects;

  Node* Make(std::string_view name, Vec3 at, bool fresh) {
    Node* node = holder->CreateChild(name);
    node->SetPosition(at);
    node->Add<ParticleEffect>()->effect = std::string(name);
    effects.push_back({std::string(name), at, node, fresh});
    return node;
  }
  Node* Create(std::string_view name, Vec3 worldPosition) override { return Make(name, worldPosition, false); }
  Node* CreateFresh(std::string_view name) override { return Make(name, {}, true); }
  int Count(std::string_view name) const {
    int n = 0;
    for (const auto& e : effects) n += e.name == name ? 1 : 0;
    return n;
  }
  const Effect* LastNamed(std::string_view name) const {
    for (auto it = effects.rbegin(); it != effects.rend(); ++it) {
      if (it->name == name) return &*it;
    }
    return nullptr;
  }
};

struct RecordingTrace : IBattleTrace {
  struct HitRecord {
    DamageSource source;
    const Damageable* attacker;
    const Damageable* defender;
    int damage, raw;
    std::string tags;
    bool miss;
    int hpBefore, hpAfter;
    double time;  // game time of the hit
  };
  struct BuffRecord {
    const Damageable* target;
    std::string kind;
    float amount;
  };
  std::vector<HitRecord> hits;
  std::vector<std::pair<const Damageable*, int>> heals;
  std::vector<BuffRecord> buffs;
  std::vector<const Damageable*> deaths;

  void OnHit(const Hit& h) override {
    double now = Engine::Shared() ? Engine::Shared()->time.RunningTime() : 0;
    hits.push_back({h.source, h.attacker, h.defender, h.damage, h.raw, std::string(h.tags), h.miss, h.hpBefore,
                    h.hpAfter, now});
  }
  void OnHeal(const Damageable& target, int amount) override { heals.emplace_back(&target, amount); }
  void OnBuff(const Damageable& target, std::string_view kind, float amount) override {
    buffs.push_back({&target, std::string(kind), amount});
  }
  void OnDeath(const Damageable& unit) override { deaths.push_back(&unit); }
};

// A combatant that counts its hooks, in the order they ran.
class CountingDamageable : public Damageable {
 public:
  std::vector<std::string> calls;
  void OnTakeDamage() override { calls.push_back("OnTakeDamage"); }
  void OnDead() override {
    calls.push_back("OnDead");
    Damageable::OnDead();
  }
};

class CombatFixture : public ::testing::Test {
 protected:
  Engine engine;
  Node* holder = nullptr;
  RecordingOverlay overlay;
  RecordingParticles particles;
  RecordingTrace trace;

  void SetUp() override {
    holder = engine.tree.SceneRoot()->CreateChild("HolderUnit");
    particles.holder = engine.tree.SceneRoot()->CreateChild("Effects");
    BattleServices& services = BattleServices::Current();
    services.overlay = &overlay;
    services.particles = &particles;
    services.trace = &trace;
    Random::Seed(1);
    // The combat rules alone: no kind's own ability runs unless a test
    // attaches one.
    ClearMonsterHooks();
  }
  void TearDown() override {
    ClearMonsterHooks();
    BattleServices::Current() = BattleServices{};
  }

  // A monster of a kind with exactly this attack and luck at level 1 (no
  // growth), wearing nothing.
  static std::unique_ptr<_Monster> MakeMonster(std::string_view kind, float atk, float luck = 0) {
    auto monster = CreateMonster(kind);
    if (!monster) {
      ADD_FAILURE() << "no monster kind " << kind;
      return nullptr;
    }
    monster->atk = atk;
    monster->growthatk = 0;
    monster->luck = luck;
    monster->growthluck = 0;
    return monster;
  }

  // An item carrying exactly these statistics.
  static std::unique_ptr<_Item> MakeItem(std::initializer_list<std::pair<EnumItemStats, float>> stats) {
    auto item = CreateItem("Broadsword");
    item->ArrayItemStats.clear();
    for (const auto& [kind, number] : stats) item->AddItemStats(kind, number);
    return item;
  }
  static void Wear(_Monster& monster, std::unique_ptr<_Item> item) { monster.EquippedItem.push_back(std::move(item)); }

  // A node on the lane with a 1 x 2 x 1 box standing on the ground.
  Node* MakeNode(std::string_view name, Vec3 at) {
    Node* node = holder->CreateChild(name);
    node->SetLocalPosition(at);
    node->Add<Collider>()->SetBox({0, 1, 0}, {1, 2, 1});
    return node;
  }

  template <typename T = Damageable>
  T& Unit(std::unique_ptr<_Monster> monster, int side, Vec3 at = {}) {
    T* unit = MakeNode(monster ? monster->prefabName : "Unit", at)->template Add<T>();
    unit->CtrDamageable(std::move(monster), side);
    unit->FillModifiersFromItems();
    return *unit;
  }

  template <typename T = Damageable>
  T& Base(int side, int hp, Vec3 at = {}) {
    T* base = MakeNode(side == 0 ? "PlayerCastle" : "EnemyCastle", at)->template Add<T>();
    base->CtrDamageableBase(side, hp);
    return *base;
  }

  // Seeds the shared source so that its next rolls of 0..99 pass the checks
  // in order.
  static void SeedRolls(std::vector<std::function<bool(int)>> wanted) {
    for (uint64_t seed = 1; seed < 200000; ++seed) {
      RandomSource probe(seed);
      bool fits = true;
      for (const auto& check : wanted) {
        if (!check(probe.Range(0, 99))) {
          fits = false;
          break;
        }
      }
      if (fits) {
        Random::Seed(seed);
        return;
      }
    }
    ADD_FAILURE() << "no seed gives the wanted rolls";
  }
  static std::function<bool(int)> RollIs(int value) {
    return [value](int roll) { return roll == value; };
  }

  // Runs the loop for about `seconds` of game time in fixed frames.
  void Run(double seconds) {
    int frames = static_cast<int>(seconds / Time::kFixedStep + 0.5);
    for (int i = 0; i < frames; ++i) engine.Step(Time::kFixedStep);
  }
};

}  // namespace combat_test
