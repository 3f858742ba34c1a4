#include "app/game/ScreenshotRun.h"

#include "app/game/GameSetup.h"
#include "battle/BattleHarness.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/sdl/SdlScreenshot.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <ostream>

int RunScreenshot(const ScreenshotOptions& options, std::ostream& out, std::ostream& err) {
  // No display and no sound card are needed: memory surfaces only.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Counted start and stop, so a program already running SDL (the tests)
  // keeps it.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    err << "pebblekin: SDL did not start: " << SDL_GetError() << "\n";
    return 1;
  }
  int status = 1;
  {
    if (options.dataDirectory.empty()) {
      Prefs::Open("");
    } else if (GameSetup::UseDataDirectory(options.dataDirectory).empty()) {
      err << "pebblekin: cannot use the data directory '" << options.dataDirectory << "'\n";
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return 1;
    }
    Engine engine;
    engine.input.SetScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
    GameSetup::Prepare(engine, nullptr);

    BattleOptions battle;
    battle.stage = options.stage;
    battle.seed = options.seed;
    battle.policy = BattlePolicy::Greedy;
    battle.maxSeconds = options.after + 1;
    battle.dataDirectory = options.dataDirectory;
    BattleHarness harness(battle);
    if (!harness.SetUp()) {
      err << "pebblekin: the battle did not start: " << harness.Result().error << "\n";
    } else {
      // The game keeps running after a game over (its popups animate); a
      // frozen clock must not hang the run, so frames are bounded too.
      const int maxFrames = static_cast<int>(std::ceil(options.after / Time::kFixedStep)) * 2 + 60;
      for (int frame = 0; frame < maxFrames && harness.BattleSeconds() < options.after; ++frame) harness.Step();
      if (SaveScreenshot(engine, options.file, options.width, options.height)) {
        BattleResult result = harness.Result();
        out << "wrote " << options.file << ": " << result.stage << " after " << harness.BattleSeconds()
            << " s of game time (" << (harness.IsOver() ? result.result : std::string("still playing")) << ")\n";
        status = 0;
      } else {
        err << "pebblekin: could not write " << options.file << "\n";
      }
    }
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return status;
}
