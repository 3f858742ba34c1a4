// Drawing one busy battle frame at 1280 x 720 with SDL's software renderer
// offscreen: stage 1-1 with 30 units a side in the fight, their damage
// numbers, health bars and hit effects, and the battle's interface. Only the
// drawing is timed; the battle steps one frame between draws (untimed), so
// numbers rise, bars change and effects move as they do in play. When the
// fight thins out the field is filled up again.
#include "battle/BattleHarness.h"
#include "battle/Damageable.h"
#include "battle/EngineBattle.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/sdl/SdlScreenshot.h"
#include "rules/Monster.h"
#include "rules/MonsterRoster.h"
#include "services/ParticleManager.h"
#include "services/SoundManager.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kUnitsPerSide = 30;

int UnitsOnField(const EngineBattle& battle, int side) {
  int count = 0;
  for (const Damageable* unit : battle.ArrayDamageable) {
    if (unit && !unit->IsBase && unit->ThisSide == side && unit->IsAlive()) ++count;
  }
  return count;
}

// Tops each side up to kUnitsPerSide.
void FillTheField(EngineBattle& battle) {
  const char* kinds[] = {"Fire Dragon", "Breeze", "Snakelet", "Earth Golem", "Bee"};
  for (int side = 0; side < 2; ++side) {
    for (int i = UnitsOnField(battle, side); i < kUnitsPerSide; ++i) {
      std::unique_ptr<_Monster> monster = CreateMonster(kinds[i % 5]);
      if (monster) battle.SpawnUnit(*monster, side);
    }
  }
}

void BM_DrawBusyBattleFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  {
    Prefs::Open("");
    Engine engine;
    engine.input.SetScreenSize({kWidth, kHeight});
    BindSoundManager(nullptr);
    BindParticleManager();
    BattleOptions options;
    options.stage = "1-1";
    options.deck = {{"Fire Dragon", 5, {}}, {"Breeze", 5, {}}, {"Snakelet", 5, {}}, {"Earth Golem", 5, {}}};
    // Both castles stand for the whole run, so the fight never ends.
    options.castleLevel = 10;
    options.maxSeconds = 1e9f;
    BattleHarness harness(options);
    if (!harness.SetUp()) {
      state.SkipWithError(harness.Result().error.c_str());
      SDL_Quit();
      return;
    }
    harness.Step(30 * 12);
    EngineBattle* battle = harness.Battle();
    FillTheField(*battle);
    harness.Step(30);  // the armies meet

    SdlScreenshot shot(kWidth, kHeight);
    shot.Render(engine);  // pictures and texts made once
    int frames = 0;
    for (auto _ : state) {
      state.PauseTiming();
      harness.Step();
      if (++frames % 30 == 0 && UnitsOnField(*battle, 0) + UnitsOnField(*battle, 1) < kUnitsPerSide * 2 * 3 / 4) {
        FillTheField(*battle);
      }
      state.ResumeTiming();
      shot.Render(engine);
    }
    const SdlRenderer::Stats& stats = shot.Renderer()->LastStats();
    state.counters["sprites"] = stats.sprites;
    state.counters["images"] = stats.images;
    state.counters["texts"] = stats.texts;
    state.counters["particles"] = stats.particles;
    if (harness.IsOver()) state.SkipWithError("the battle ended while drawing");
  }
  SDL_Quit();
}
BENCHMARK(BM_DrawBusyBattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
