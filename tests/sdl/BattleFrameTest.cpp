// A real battle drawn offscreen: the greedy player fights stage 1-1 with a
// full deck, the field is filled with 30 units a side, and the frame, written
// as a PNG and read back, shows the units over the lane and the interface
// over both. (How long it takes to draw is measured in bench/draw.cpp.)
#include "battle/BattleHarness.h"
#include "battle/EngineBattle.h"
#include "battle/overlay/BarMonsterHP.h"
#include "battle/overlay/CanvasWorld.h"
#include "battle/overlay/DamageNumber.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/sdl/SdlScreenshot.h"
#include "rules/MonsterRoster.h"
#include "rules/Monster.h"
#include "sdl/SdlTestSupport.h"
#include "services/ParticleManager.h"
#include "services/SoundManager.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Pixels that differ between two frames of the same size in a rectangle.
int CountChanged(SDL_Surface* a, SDL_Surface* b, SDL_Rect area) {
  int count = 0;
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      if (sdltest::Difference(sdltest::At(a, x, y), sdltest::At(b, x, y)) > 30) ++count;
    }
  }
  return count;
}

class BattleFrameTest : public ::testing::Test {
 protected:
  BattleFrameTest() {
    Prefs::Open("");
    engine.input.SetScreenSize({kWidth, kHeight});
    BindSoundManager(nullptr);
    BindParticleManager();  // the game's effects, as the game binds them
    BattleOptions options;
    options.stage = "1-1";
    options.deck = {{"Fire Dragon", 5, {}}, {"Breeze", 5, {}}, {"Snakelet", 5, {}}, {"Earth Golem", 5, {}}};
    harness = std::make_unique<BattleHarness>(options);
  }
  ~BattleFrameTest() override { harness.reset(); }

  // 30 units a side on the field, spread along the lane.
  void FillTheField(EngineBattle& battle) {
    const char* kinds[] = {"Fire Dragon", "Breeze", "Snakelet", "Earth Golem", "Bee"};
    for (int side = 0; side < 2; ++side) {
      for (int i = 0; i < 30; ++i) {
        std::unique_ptr<_Monster> monster = CreateMonster(kinds[i % 5]);
        ASSERT_NE(monster, nullptr);
        PrefabMonsterBattle* unit = battle.SpawnUnit(*monster, side);
        ASSERT_NE(unit, nullptr);
      }
    }
  }

  Engine engine;
  std::unique_ptr<BattleHarness> harness;
};

TEST_F(BattleFrameTest, ABusyFrameWrittenAsPngShowsUnitsAndInterfaceOverTheLane) {
  ASSERT_TRUE(harness->SetUp()) << harness->Result().error;
  for (int i = 0; i < 30 * 12 && !harness->IsOver(); ++i) harness->Step();
  EngineBattle* battle = harness->Battle();
  ASSERT_NE(battle, nullptr);
  FillTheField(*battle);
  harness->Step(30);  // the armies meet: hits, numbers, bars and effects

  SdlScreenshot shot(kWidth, kHeight);
  ASSERT_TRUE(shot.Ok());
  shot.Render(engine);
  const SdlRenderer::Stats stats = shot.Renderer()->LastStats();
  EXPECT_GT(stats.sprites, 60) << "both sides' units and the bases";
  EXPECT_GT(stats.particles, 0);
  // Numbers rising and bars over the hurt.
  ASSERT_NE(CanvasWorld::SharedCanvasWorld, nullptr);
  int numbers = 0, bars = 0;
  for (DamageNumber* number : CanvasWorld::SharedCanvasWorld->ArrayDamageNumber) numbers += !number->isavailable;
  for (BarMonsterHP* bar : CanvasWorld::SharedCanvasWorld->ArrayBarHP) bars += bar->GetNode()->ActiveInHierarchy();
  EXPECT_GT(numbers, 0);
  EXPECT_GT(bars, 10);

  // The frame as a file, read back.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("pebble-busy-frame-" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_TRUE(shot.SavePng(path));
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* full = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  std::filesystem::remove(path);
  ASSERT_NE(full, nullptr);
  ASSERT_EQ(full->w, kWidth);
  ASSERT_EQ(full->h, kHeight);
  EXPECT_EQ(CountChanged(full, shot.Surface(), {0, 0, kWidth, kHeight}), 0) << "the file holds the frame drawn";

  // The same moment without the field's units and bases, then without the
  // interface: the differences are what those drew.
  ASSERT_NE(battle->HolderUnit, nullptr);
  ASSERT_NE(battle->CanvasUI, nullptr);
  battle->HolderUnit->SetActive(false);
  shot.Render(engine);
  SDL_Surface* noUnits = SDL_DuplicateSurface(shot.Surface());
  battle->HolderUnit->SetActive(true);
  battle->CanvasUI->SetActive(false);
  shot.Render(engine);
  SDL_Surface* noInterface = SDL_DuplicateSurface(shot.Surface());
  battle->CanvasUI->SetActive(true);

  // Not one colour.
  sdltest::Pixel corner = sdltest::At(full, 0, 0);
  EXPECT_GT(sdltest::CountDiffering(full, {0, 0, kWidth, kHeight}, corner), kWidth * kHeight / 4);
  // The lane band (a third of the way up the screen) holds the units.
  SDL_Rect lane{0, kHeight / 3, kWidth, kHeight / 3};
  EXPECT_GT(CountChanged(full, noUnits, lane), kWidth * kHeight / 3 / 10);
  // The summon bar along the bottom is the interface's.
  SDL_Rect bar{kWidth / 2 - 450, kHeight - 150, 900, 140};
  EXPECT_GT(CountChanged(full, noInterface, bar), 900 * 140 / 3);
  // The mana panel's text and bar sit above the bar on the left.
  EXPECT_GT(CountChanged(full, noInterface, {20, kHeight - 230, 400, 60}), 2000);

  SDL_FreeSurface(full);
  SDL_FreeSurface(noUnits);
  SDL_FreeSurface(noInterface);
}

}  // namespace
