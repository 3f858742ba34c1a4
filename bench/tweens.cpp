// The tween engine's frame: 1,000 running tweens of the common kinds (move,
// scale, fade, rotate, colour) on 1,000 nodes, advanced one 1/30 s frame per
// iteration; and a churn of attack lunges that keep finishing and chaining,
// which is what a busy battle looks like.
#include "platform/Node.h"
#include "ui/ExtensionMethod.h"
#include "ui/TweenManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_AdvanceRunningTweens(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TweenManager tweens;
  Node root("root");
  for (int i = 0; i < count; ++i) {
    Node* node = root.CreateChild("n");
    node->Add<SpriteRenderer>();
    const float forever = 1e9f;  // stays in its running step
    switch (i % 5) {
      case 0: ExtensionMethod::MoveTo(node, Vec3{5, 1, 0}, forever); break;
      case 1: ExtensionMethod::ScaleTo(node, 2.0f, forever); break;
      case 2: ExtensionMethod::FadeTo(node, 0.0f, forever); break;
      case 3: ExtensionMethod::RotateTo(node, Vec3{0, 0, 90}, forever); break;
      case 4: ExtensionMethod::ColorTo(node, Color{1, 0, 0, 1}, forever); break;
    }
  }
  for (auto _ : state) {
    tweens.Advance(1.0f / 30.0f);
    benchmark::ClobberMemory();
  }
  state.counters["tweens"] = static_cast<double>(tweens.RunningCount());
  state.counters["per_tween_ns"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_AdvanceRunningTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_LungeChurn(benchmark::State& state) {
  TweenManager tweens;
  Node root("root");
  std::vector<Node*> units;
  for (int i = 0; i < 200; ++i) units.push_back(root.CreateChild("unit"));
  int finished = 0;
  for (auto _ : state) {
    for (Node* unit : units) {
      if (tweens.RunningCount() < 200) ExtensionMethod::CustomUnitAttack(unit, Vec2{1, 0}, 0.1f, [&] { ++finished; });
    }
    tweens.Advance(1.0f / 30.0f);
  }
  state.counters["finished"] = finished;
}
BENCHMARK(BM_LungeChurn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
