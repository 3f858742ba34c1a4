// The scheduler with many pending calls: scheduling, firing and cancelling
// 10,000 calls, and the cost of a frame as the number pending grows (it
// should not: a frame pays only for the calls that are due).
#include "platform/Random.h"
#include "platform/Scheduler.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kCalls = 10000;
constexpr int kOwners = 1000;  // ten calls per owner, as units have a few each

struct Fixture {
  Scheduler scheduler;
  std::vector<int> owners = std::vector<int>(kOwners);
  uint64_t frame = 0;
  double now = 0;
  int fired = 0;

  void Frame(double dt) {
    ++frame;
    now += dt;
    scheduler.BeginFrame(frame, now, now);
    scheduler.FireDue();
  }
};

const char* const kNames[] = {"DelayedImpact", "FuncRegenHP", "StartAction", "DisableThis", "FindNewTarget"};

void ScheduleMany(Fixture& f, RandomSource& random, float maxDelay) {
  for (int i = 0; i < kCalls; ++i) {
    f.scheduler.Schedule(&f.owners[i % kOwners], kNames[i % 5], random.RangeFloat(0.0f, maxDelay),
                         [&f] { ++f.fired; });
  }
}

// Schedule 10,000 calls, then cancel them all by name.
void BM_ScheduleThenCancelByName(benchmark::State& state) {
  Fixture f;
  RandomSource random(1);
  for (auto _ : state) {
    ScheduleMany(f, random, 100.0f);
    for (int& owner : f.owners) {
      for (const char* name : kNames) f.scheduler.Cancel(&owner, name);
    }
    f.Frame(1.0 / 30);  // lets the heap drop the cancelled entries
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_ScheduleThenCancelByName)->Unit(benchmark::kMicrosecond);

// Schedule 10,000 calls, then cancel every call of every owner.
void BM_ScheduleThenCancelAll(benchmark::State& state) {
  Fixture f;
  RandomSource random(2);
  for (auto _ : state) {
    ScheduleMany(f, random, 100.0f);
    for (int& owner : f.owners) f.scheduler.CancelAll(&owner);
    f.Frame(1.0 / 30);
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_ScheduleThenCancelAll)->Unit(benchmark::kMicrosecond);

// Schedule 10,000 calls due within one second and run frames until all fired.
void BM_ScheduleThenFire(benchmark::State& state) {
  Fixture f;
  RandomSource random(3);
  for (auto _ : state) {
    ScheduleMany(f, random, 1.0f);
    while (f.scheduler.PendingCount() > 0) f.Frame(1.0 / 30);
  }
  benchmark::DoNotOptimize(f.fired);
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_ScheduleThenFire)->Unit(benchmark::kMicrosecond);

// One frame with N calls pending far ahead and ten repeating calls firing
// every frame. The time per frame should stay flat as N grows.
void BM_FrameWithPending(benchmark::State& state) {
  Fixture f;
  RandomSource random(4);
  const int pending = static_cast<int>(state.range(0));
  for (int i = 0; i < pending; ++i) {
    f.scheduler.Schedule(&f.owners[i % kOwners], kNames[i % 5], 1000.0f + random.RangeFloat(0, 1000), [] {});
  }
  for (int i = 0; i < 10; ++i) {
    f.scheduler.ScheduleRepeating(&f.owners[i], "Tick", 0.0f, 1.0f / 30, [&f] { ++f.fired; });
  }
  for (auto _ : state) f.Frame(1.0 / 30);
  benchmark::DoNotOptimize(f.fired);
}
BENCHMARK(BM_FrameWithPending)->Arg(100)->Arg(10000)->Arg(100000);

// Cancel one name and schedule it again among 10,000 pending (a unit
// re-arming its target search).
void BM_RearmAmongPending(benchmark::State& state) {
  Fixture f;
  RandomSource random(5);
  ScheduleMany(f, random, 1000.0f);
  int i = 0;
  for (auto _ : state) {
    int& owner = f.owners[i++ % kOwners];
    f.scheduler.Cancel(&owner, "FindNewTarget");
    f.scheduler.Schedule(&owner, "FindNewTarget", 0.6f, [&f] { ++f.fired; });
    if (i % 1000 == 0) f.Frame(0.0);  // no time passes: nothing fires, stale entries go
  }
}
BENCHMARK(BM_RearmAmongPending);

}  // namespace

BENCHMARK_MAIN();
