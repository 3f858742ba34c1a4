// A battle-shaped frame: 120 units and 40 projectiles under one holder, each
// a behaviour that moves its node, reads world positions and looks up a
// component of its target; plus the cost of the small node operations the
// game calls most.
#include "platform/Engine.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Base class of Unit, so that a lookup by base type has something to find. hp only falls and
// nothing acts on it, so the crowd stays at its full number.
struct Damageable : Behaviour {
  int hp = 100;
};

struct Unit : Damageable {
  NodeRef target;
  bool moving = false;
  // One frame of a unit: walk towards the target while it is more than 1 away, otherwise strike it
  // and jump back to an edge. Without a target the unit does nothing.
  void Update(float dt) override {
    Node* node = GetNode();
    Node* other = target.Get();
    if (!other) return;
    // Looked up on walking frames too, though only the strike uses it, so each frame with a target
    // pays for one component lookup.
    Damageable* enemy = other->Get<Damageable>();
    Vec3 to = other->Position();
    if (Vec3::Distance(node->Position(), to) > 1.0f) {
      // The start is a local position and the goal a world one; they agree only while the holder
      // stays unmoved, unturned and unscaled at the origin.
      node->SetLocalPosition(Vec3::MoveTowards(node->LocalPosition(), to, dt * 1.1f));
      moving = true;
    } else if (enemy) {
      enemy->hp -= 1;
      // The sign of x picks the edge: -0.4 goes back to -7.5, while 0 or more goes to 7.5. z is
      // kept.
      node->SetLocalPosition({node->LocalPosition().x < 0 ? -7.5f : 7.5f, 0, node->LocalPosition().z});
    }
  }
};

struct Projectile : Behaviour {
  void Update(float dt) override {
    Node* node = GetNode();
    Vec3 p = node->LocalPosition();
    // Wraps round instead of ending, so the number of projectiles is constant. The 19 units across
    // take about 2.4 s at 8 a second.
    p.x = p.x > 9.5f ? -9.5f : p.x + 8 * dt;
    node->SetLocalPosition(p);
  }
};

struct Battle {
  Engine engine;
  Node* holder;
  Battle() {
    holder = engine.tree.SceneRoot()->CreateChild("EngineBattle")->CreateChild("HolderUnit");
    std::vector<Unit*> units;
    for (int i = 0; i < 120; ++i) {
      Node* node = holder->CreateChild("unit");
      node->SetLocalPosition({i % 2 ? 7.5f : -7.5f, 0, (i % 9) * 0.5f - 2});
      node->Add<Collider>()->SetBox({0, 0.5f, 0}, {1, 1, 1});
      // The two child nodes deepen the tree; they are not among the 160 nodes that the benchmark's
      // name counts.
      node->CreateChild("Model")->Add<Animator>();
      node->CreateChild("HealthBar")->Add<SpriteRenderer>();
      units.push_back(node->Add<Unit>());
    }
    // Flipping the lowest bit pairs 0 with 1, 2 with 3, up to 118 with 119, one from each side. It
    // needs all units built first and an even number of them, or the last index would run past the
    // end.
    for (size_t i = 0; i < units.size(); ++i) units[i]->target = units[i ^ 1]->GetNode();
    for (int i = 0; i < 40; ++i) {
      Node* node = holder->CreateChild("BaseProjectile1");
      node->SetLocalPosition({-9.5f + i * 0.4f, 1, 0});
      node->Add<Projectile>();
    }
    // Steps taken before timing, so that the work of the first frames is not measured.
    for (int i = 0; i < 60; ++i) engine.Step(Time::kFixedStep);
  }
};

void BM_BattleFrame160Nodes(benchmark::State& state) {
  Battle battle;
  for (auto _ : state) battle.engine.Step(Time::kFixedStep);
  state.counters["behaviours"] = battle.engine.tree.TakingPartCount();
}
BENCHMARK(BM_BattleFrame160Nodes)->Unit(benchmark::kMicrosecond);

// An empty frame: the loop's own overhead.
void BM_EmptyFrame(benchmark::State& state) {
  Engine engine;
  for (auto _ : state) engine.Step(Time::kFixedStep);
}
BENCHMARK(BM_EmptyFrame);

void BM_WorldPositionAfterMove(benchmark::State& state) {
  Battle battle;
  Node* unit = battle.holder->Child(0);
  float x = 0;
  for (auto _ : state) {
    // x grows on each pass, so the position read next follows a real move.
    unit->SetLocalPosition({x += 0.001f, 0, 0});
    benchmark::DoNotOptimize(unit->Position());
  }
}
BENCHMARK(BM_WorldPositionAfterMove);

void BM_WorldPositionCached(benchmark::State& state) {
  Battle battle;
  Node* unit = battle.holder->Child(0);
  for (auto _ : state) benchmark::DoNotOptimize(unit->Position());
}
BENCHMARK(BM_WorldPositionCached);

// Get<Damageable>() on a node whose component is a Unit (a derived class).
void BM_GetComponentByBaseClass(benchmark::State& state) {
  Battle battle;
  Node* unit = battle.holder->Child(0);
  for (auto _ : state) benchmark::DoNotOptimize(unit->Get<Damageable>());
}
BENCHMARK(BM_GetComponentByBaseClass);

void BM_PoolToggle(benchmark::State& state) {
  Battle battle;
  Node* unit = battle.holder->Child(0);
  for (auto _ : state) {
    // One iteration is a pair of switches, off and on, and leaves the unit active for the next.
    unit->SetActive(false);
    unit->SetActive(true);
  }
}
BENCHMARK(BM_PoolToggle);

}  // namespace

BENCHMARK_MAIN();
