// Once its pools are warm, a frame of tweens allocates nothing: not while
// tweens run, not when they finish and chain their follow-ups.
#include "platform/Node.h"
#include "ui/ExtensionMethod.h"
#include "ui/TweenManager.h"
#include "support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

using counted_heap::allocations;
using counted_heap::counting;

namespace {

TEST(TweenAllocationTest, WarmFramesAllocateNothing) {
  TweenManager tweens;
  Node root("root");
  std::vector<Node*> units;
  for (int i = 0; i < 50; ++i) {
    Node* node = root.CreateChild("unit");
    node->Add<SpriteRenderer>();
    units.push_back(node);
  }
  int finished = 0;
  auto cycle = [&] {
    // Every unit lunges, bounces and fades over and over, the way a battle
    // keeps its tweens busy; the callbacks capture by reference (no heap).
    for (Node* unit : units) {
      if (tweens.RunningCount() < 150) {
        ExtensionMethod::CustomUnitAttack(unit, Vec2{1, 0}, 0.1f, [&finished] { ++finished; });
        ExtensionMethod::ScaleRebound(unit, 1.2f, 0.05f, [&finished] { ++finished; });
        ExtensionMethod::FadeTo(unit, 0.5f, 0.1f);
      }
    }
    tweens.Advance(1.0f / 30.0f);
  };
  for (int frame = 0; frame < 60; ++frame) cycle();  // warm the pools
  allocations = 0;
  counting = true;
  for (int frame = 0; frame < 120; ++frame) cycle();
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_GT(finished, 100);
}

}  // namespace
