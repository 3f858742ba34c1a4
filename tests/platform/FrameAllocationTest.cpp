// A battle-shaped frame must not touch the heap once its pools are warm.
// This file replaces the global operator new of the test program with a
// counting one (forwarding to malloc), so it measures every allocation.
#include "platform/Engine.h"
#include "support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

using counted_heap::allocations;
using counted_heap::counting;

namespace {

struct Damageable : Behaviour {
  int side = 0;
  int hp = 100;
};

// Walks toward its target, strikes through a delayed call with a long name,
// heals on a repeating call, and is pooled (switched off and on) when "dead".
struct Unit : Damageable {
  NodeRef target;
  Animator* animator = nullptr;
  int frames = 0;
  bool moving = false;

  void Start() override {
    animator = GetNode()->Get<Animator>();
    InvokeRepeating("FuncRegenHitPointsEveryThreeSeconds", 3, 3, [this] { hp += 1; });
  }
  void Update(float dt) override {
    ++frames;
    Node* node = GetNode();
    Node* other = target.Get();
    if (!other || !other->ActiveInHierarchy()) return;
    Damageable* enemy = other->Get<Damageable>();
    Vec3 to = other->Position();
    Vec3 here = node->Position();
    if (Vec3::Distance(here, to) > 1.0f) {
      node->SetLocalPosition(Vec3::MoveTowards(node->LocalPosition(), to, dt * 1.1f));
      if (!moving) animator->SetBool("Moving", moving = true);
    } else if (frames % 15 == 0) {
      animator->SetBool("Moving", moving = false);
      animator->SetTrigger("Attack");
      Invoke("DelayedImpactOfTheMeleeAttack", 0.25f, [this, enemy] {
        if (enemy) enemy->hp -= 1;
      });
    }
    if (frames % 90 == 0) {
      // Back to the pool and out again, as dead units are reused.
      node->SetActive(false);
      node->SetActive(true);
      node->SetLocalPosition({side == 0 ? -7.5f : 7.5f, 0, 0});
    }
  }
};

struct Projectile : Behaviour {
  float speed = 8;
  void Update(float dt) override {
    Node* node = GetNode();
    Vec3 p = node->LocalPosition();
    p.x += speed * dt;
    if (p.x > 9.5f) p.x = -9.5f;
    node->SetLocalPosition(p);
  }
};

TEST(FrameAllocations, BattleShapedFramesAllocateNothingOnceWarm) {
  Engine engine;
  Node* holder = engine.tree.SceneRoot()->CreateChild("HolderUnit");
  std::vector<Unit*> units;
  for (int i = 0; i < 120; ++i) {
    Node* node = holder->CreateChild("unit");
    node->SetLocalPosition({i % 2 ? 7.5f : -7.5f, 0, (i % 9) * 0.5f - 2});
    node->Add<Collider>()->SetBox({0, 0.5f, 0}, {1, 1, 1});
    auto* animator = node->Add<Animator>();
    animator->DefineBool("Moving");
    animator->DefineTrigger("Attack");
    node->CreateChild("HealthBar")->Add<SpriteRenderer>();
    Unit* unit = node->Add<Unit>();
    unit->side = i % 2;
    units.push_back(unit);
  }
  for (size_t i = 0; i < units.size(); ++i) units[i]->target = units[i ^ 1]->GetNode();
  for (int i = 0; i < 40; ++i) {
    Node* node = holder->CreateChild("BaseProjectile1");
    node->SetLocalPosition({-9.5f + i * 0.4f, 1, 0});
    node->Add<Projectile>();
  }

  for (int i = 0; i < 400; ++i) engine.Step(Time::kFixedStep);  // warm the pools
  allocations = 0;
  counting = true;
  ::operator delete(::operator new(16));  // the counter itself works
  ASSERT_EQ(allocations.load(), 1);
  allocations = 0;
  for (int i = 0; i < 300; ++i) engine.Step(Time::kFixedStep);
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  // The frames did real work: attacks landed and heals ran.
  int totalHp = 0;
  for (Unit* unit : units) totalHp += unit->hp;
  EXPECT_NE(totalHp, 120 * 100);
  EXPECT_GE(engine.scheduler.PendingCount(), 120);  // every unit's heal
}

}  // namespace
