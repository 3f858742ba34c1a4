// The battle's frame and a whole battle, headless.
//
// BM_BattleFrame: one 1/30 s frame of a crowded lane, 60 units a side (four
// in five of them shooting) engaged or walking, some 40 shots in flight,
// damage numbers, health bars and hit effects under way; the pools are warm
// before timing starts. The units and both bases are given a vast store of
// hit points, so every blow still goes through the whole attack pipeline
// while nobody dies and the crowd stays the same from one frame to the next.
// The stage's own spawners are stopped and the clock kept far from danger
// time for the same reason.
//
// BM_FullBattle: a mid-campaign stage from set-up to its result, played by
// the greedy player with a mixed deck, on a fresh profile that is not saved.
#include "battle/BattleHarness.h"
#include "battle/BattleServices.h"
#include "battle/EngineBattle.h"
#include "battle/PrefabBase.h"
#include "battle/PrefabMonsterBattle.h"
#include "battle/PrefabProjectile.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Prefs.h"
#include "platform/headless/HeadlessRunner.h"
#include "rules/Monster.h"
#include "rules/MonsterRoster.h"
#include "services/ParticleManager.h"
#include "services/SoundManager.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <iterator>
#include <memory>
#include <vector>

namespace {

constexpr int kUnitsPerSide = 60;
constexpr int kPlentyOfHP = 100'000'000;

// Four shooters (some loosing volleys) to every fighter at arm's length;
// none summons, none splits.
constexpr const char* kShooters[] = {"Breeze", "Bud", "Gust", "Bloom", "Blaze", "Frostcone", "Phantom"};
constexpr const char* kFighters[] = {"Fire Dragon", "Earth Golem", "Fangs", "Snakelet", "Flora"};

int ShotsInFlight(const EngineBattle& battle) {
  int n = 0;
  for (const PrefabProjectile* shot : battle.ArrayProjectile) n += shot->GetNode()->ActiveSelf() && shot->IsActive;
  return n;
}

int LivingUnits(const EngineBattle& battle, int side) {
  int n = 0;
  for (const Damageable* unit : battle.ArrayDamageable) {
    n += !unit->IsBase && unit->ThisSide == side && unit->IsAlive() && unit->GetNode()->ActiveSelf();
  }
  return n;
}

// Counts the blows that land, to show the frames do the fighting.
struct HitCounter : IBattleTrace {
  int64_t hits = 0;
  void OnHit(const Hit& hit) override { hits += !hit.miss; }
};

// The game's own services, as the desktop game binds them (silent sound).
void BindGameServices() {
  Prefs::Open("");
  BindSoundManager(nullptr);
  BindParticleManager();
}

void BM_BattleFrame(benchmark::State& state) {
  Log::SetQuiet(true);
  BindGameServices();
  BattleOptions options;
  options.stage = "1-10";
  options.seed = 5;
  options.policy = BattlePolicy::None;
  HitCounter counter;
  BattleServices::Current().trace = &counter;
  BattleHarness harness(options);
  if (!harness.SetUp()) {
    state.SkipWithError(harness.Result().error.c_str());
    return;
  }
  harness.Step(31);  // the battle starts after a second
  EngineBattle& battle = *harness.Battle();
  battle.CancelInvoke("AISpawnMonster");
  battle.CancelInvoke("AIFuncCaller");
  battle.BattleTimer = 1 << 30;
  for (PrefabBase* base : {battle.PlayerBase, battle.EnemyBase}) base->IncreaseMaxHP(kPlentyOfHP);

  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < kUnitsPerSide; ++i) {
      const char* kind = i % 5 == 4 ? kFighters[(i / 5) % std::size(kFighters)] : kShooters[i % std::size(kShooters)];
      std::unique_ptr<_Monster> monster = CreateMonster(kind);
      monster->level = 5;
      PrefabMonsterBattle* unit = battle.SpawnUnit(*monster, side);
      if (!unit) {
        state.SkipWithError("a unit did not spawn");
        return;
      }
      unit->IncreaseMaxHP(kPlentyOfHP);
    }
  }
  // Walk in, meet, and fill every pool: shots, numbers, bars, effects.
  HeadlessRunner& runner = harness.Runner();
  runner.Step(30 * 10);

  // The shots in flight, sampled now and then (counting them is a few
  // dozen loads, nothing beside a frame).
  double shots = 0;
  int samples = 0;
  int64_t frame = 0;
  const int64_t hitsBefore = counter.hits;
  for (auto _ : state) {
    runner.Step();
    if (++frame % 32 == 0) {
      shots += ShotsInFlight(battle);
      ++samples;
    }
  }
  state.counters["shots_in_flight"] = samples ? shots / samples : ShotsInFlight(battle);
  state.counters["hits_per_frame"] =
      frame ? static_cast<double>(counter.hits - hitsBefore) / static_cast<double>(frame) : 0.0;
  state.counters["units_left"] = LivingUnits(battle, 0);
  state.counters["units_right"] = LivingUnits(battle, 1);
  state.counters["playing"] = battle.IsPlaying;
  BattleServices::Current().trace = nullptr;
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

void BM_FullBattle(benchmark::State& state) {
  Log::SetQuiet(true);
  BindGameServices();
  BattleOptions options;
  options.stage = "2-15";
  options.seed = 17;
  options.policy = BattlePolicy::Greedy;
  const int level = 14;
  options.deck = {{"Fire Dragon", level, {"Broadsword"}}, {"Aim Bot", level, {}},
                  {"Angel", level, {"RegenerationRing"}},  {"Bloom", level, {"DeadlyPlant"}},
                  {"Gust", level, {"EvasiveBoots"}},       {"Snakelet", level, {"AegisShield", "HealingOrb"}}};
  // A profile directory of its own that is never written: with the
  // harness's usual fresh directory every battle would also time the disk
  // syncing the saved profile.
  std::string directory = (std::filesystem::temp_directory_path() / "pebblekin-bench-XXXXXX").string();
  if (!mkdtemp(directory.data())) {
    state.SkipWithError("no temporary directory");
    return;
  }
  options.dataDirectory = directory;
  options.saveProfile = false;
  BattleResult result;
  for (auto _ : state) {
    result = RunHeadlessBattle(options);
    benchmark::DoNotOptimize(result);
  }
  std::error_code ignored;
  std::filesystem::remove_all(directory, ignored);
  if (result.result != "win" && result.result != "lose") {
    state.SkipWithError(("the battle ended as " + result.result).c_str());
    return;
  }
  state.counters["battle_s"] = result.battleTime;
  state.counters["frames"] = result.frames;
  state.counters["won"] = result.result == "win";
}
BENCHMARK(BM_FullBattle)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
