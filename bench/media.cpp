// Cost of making the generated media: a whole music loop, a sound effect,
// a monster icon, a battle unit and a dungeon background, each from nothing
// (the game makes each once and keeps it).
#include "services/art/SpriteArt.h"
#include "services/audio/MusicTracks.h"
#include "services/audio/SoundEffects.h"

#include <benchmark/benchmark.h>

namespace {

void BM_MusicLoop(benchmark::State& state) {
  const MusicTrack& track = MusicTracks()[static_cast<size_t>(state.range(0))];
  for (auto _ : state) {
    AudioClip loop = SynthesizeMusic(track);
    benchmark::DoNotOptimize(loop.samples.data());
  }
  state.SetLabel(track.name);
}
BENCHMARK(BM_MusicLoop)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_SoundEffect(benchmark::State& state) {
  const char* names[] = {"SfxClick", "BattleWin", "DragonRoar"};
  const char* name = names[state.range(0)];
  for (auto _ : state) {
    AudioClip clip = SynthesizeEffect(name);
    benchmark::DoNotOptimize(clip.samples.data());
  }
  state.SetLabel(name);
}
BENCHMARK(BM_SoundEffect)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_Sprite(benchmark::State& state) {
  const char* paths[] = {"MonsterIcon/FireDragon", "Battle/Unit/DragonBoss", "Battle/Background/BackgroundForest", "UI/IconGold"};
  const char* path = paths[state.range(0)];
  for (auto _ : state) {
    Image image = SpriteArt::Render(path);
    benchmark::DoNotOptimize(image.rgba.data());
  }
  state.SetLabel(path);
}
BENCHMARK(BM_Sprite)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
