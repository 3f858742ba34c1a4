// pebblekin: the game in a desktop window (SDL2), or one screenshot of a
// battle without a window.
#include "app/game/GameSetup.h"
#include "app/game/ScreenshotRun.h"
#include "app/game/StageListScene.h"
#include "battle/BattleScene.h"
#include "campaign/Stage.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SpriteSource.h"
#include "profile/BossManager.h"

#include <CLI/CLI.hpp>
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

namespace {

struct GameOptions {
  std::string dataDirectory;
  std::string stage;
  std::string resources;
  bool fps = false;
  bool quitAfterFirstFrame = false;
};

// A desktop display, or a video driver chosen explicitly (SDL's
// "offscreen" one draws without any display).
bool HasDisplay() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return true;
  }
  return false;
}

void SayNoDisplay() {
  std::cerr << "pebblekin: there is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
               "  Play in a virtual display:         xvfb-run -a ./play   (Debian package xvfb)\n"
               "  Fight battles without a window:    build/release/src/app/pebblekin-sim --help\n"
               "  Or take a picture of a battle:     ./play --screenshot battle.png --stage 1-1 --after 20\n";
}

// The resources folder beside the executable ("<bin>/Resources/") unless
// one was given; missing is fine (every sound is synthesised then).
std::string ResourceDirectory(const std::string& given) {
  if (!given.empty()) return given;
  std::string directory;
  if (char* base = SDL_GetBasePath()) {
    directory = std::string(base) + "Resources/";
    SDL_free(base);
  }
  return directory;
}

using SteadyClock = std::chrono::steady_clock;

int RunGame(const GameOptions& options, SteadyClock::time_point started) {
  if (!HasDisplay()) {
    SayNoDisplay();
    return 1;
  }
  // The largest pictures of a first battle are drawn meanwhile on a worker.
  int dungeon = 1, number = 1;
  if (!GameSetup::ParseStageText(options.stage, &dungeon, &number)) dungeon = 1;
  const char* backgrounds[] = {"BackgroundForest", "BackgroundStage2", "BackgroundStage3"};
  PrewarmSprites({std::string("Battle/Background/") + backgrounds[dungeon - 1], "Battle/Base/PlayerCastle",
                  "Battle/Base/EnemyCastle", "UI/Panel", "UI/PanelDark", "UI/ItemFrame_brown", "UI/Button_grey",
                  "Battle/Unit/FireDragon"});

  std::string dataDirectory = GameSetup::UseDataDirectory(options.dataDirectory);
  if (dataDirectory.empty()) return 1;
  // What went wrong in a player's game can be read afterwards.
  Log::WriteToFile(dataDirectory + "pebblekin.log");
  Log::Info("game started (data in '{}')", dataDirectory);

  // The audio device outlives the engine: managers in the tree may still
  // ask it about channels while they go.
  SdlAudio audio(ResourceDirectory(options.resources));
  Engine engine;
  SdlAppOptions appOptions;
  appOptions.showFps = options.fps;
  SdlApp app(engine, appOptions);
  if (!app.Ok()) {
    std::cerr << "pebblekin: no window could be opened: " << SDL_GetError() << "\n";
    return 1;
  }
  app.Renderer().FitToScreen(engine);
  GameSetup::Prepare(engine, &audio);
  BossManager* manager = GameSetup::StartManager(engine, dataDirectory);
  if (!manager) return 1;

  // A pending save is written at once when the window loses focus, goes to
  // the background or closes.
  app.onLifecycle = [](AppEvent event) {
    BossManager* running = BossManager::sharedBossManager;
    if (!running) return;
    switch (event) {
      case AppEvent::FocusLost:
      case AppEvent::Quit: running->OnApplicationQuit(); break;
      case AppEvent::Background: running->OnApplicationPause(true); break;
      case AppEvent::Foreground: running->OnApplicationPause(false); break;
      case AppEvent::FocusGained: break;
    }
  };
  if (options.fps || options.quitAfterFirstFrame) {
    app.onFirstFrame = [started, &app, &options] {
      auto elapsed = std::chrono::duration<double, std::milli>(SteadyClock::now() - started).count();
      std::cout << "pebblekin: first frame drawn " << static_cast<int>(elapsed) << " ms after start" << std::endl;
      if (options.quitAfterFirstFrame) app.Quit();
    };
  }
  app.onWheel = [](float lines) {
    if (StageListScene::Shared) StageListScene::Shared->Scroll(-lines * 60);
  };

  // Until the main menu exists, the game starts the way a new player's
  // does: straight into the first battle (or the stage asked for);
  // anyone else starts on the stage list.
  std::unique_ptr<_Stage> ownStage;
  if (!options.stage.empty() || GameSetup::IsNewPlayer(*manager)) {
    _Stage* stage = GameSetup::ChooseStage(options.stage, ownStage);
    if (!stage) {
      std::cerr << "pebblekin: unknown stage '" << options.stage << "' (write it as dungeon-stage, e.g. 1-1)\n";
      return 1;
    }
    manager->StageBattle = stage;
    engine.scenes.LoadSceneNow(BattleScene::kSceneName);
  } else {
    engine.scenes.LoadSceneNow(StageListScene::kSceneName);
  }
  int status = app.Run();
  if (BossManager::sharedBossManager) BossManager::sharedBossManager->OnApplicationQuit();
  audio.StopAll();
  // The scene's nodes go before the stage object they may point at.
  if (BossManager::sharedBossManager) BossManager::sharedBossManager->StageBattle = nullptr;
  engine.tree.ClearScene();
  engine.tree.FlushDestroyed();
  Log::Info("game closed");
  Log::StopWritingToFile();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = SteadyClock::now();
  CLI::App cli{"Pebblekin: collect monsters and fight lane battles.\n"
               "Without options it opens the game window; a new player starts in the first battle."};
  GameOptions options;
  ScreenshotOptions screenshot;
  cli.add_option("--data-dir", options.dataDirectory, "Directory for the profile and the preference file")
      ->type_name("DIR");
  cli.add_option("--stage", options.stage, "Start this stage, written dungeon-stage (e.g. 1-1)")->type_name("D-N");
  cli.add_flag("--fps", options.fps, "Show the frame time and rate in the corner (and say when the first frame was drawn)");
  cli.add_flag("--quit-after-first-frame", options.quitAfterFirstFrame,
               "Quit as soon as the first frame is drawn, saying when that was (measures start-up)");
  cli.add_option("--resources", options.resources, "Folder with SFX/ and Music/ sound files (.wav, .ogg)")
      ->type_name("DIR");
  auto* shotOption = cli.add_option("--screenshot", screenshot.file,
                                    "Write a PNG of the battle without a window and exit")
                         ->type_name("FILE");
  cli.add_option("--after", screenshot.after, "Game seconds the battle runs before the screenshot (default 10)")
      ->check(CLI::Range(0.0f, 3600.0f))
      ->needs(shotOption);
  cli.add_option("--seed", screenshot.seed, "Random seed of the screenshot's battle (default 1)")->needs(shotOption);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // --help prints and ends well; a wrong argument is said on stderr and
    // ends with status 2, as the simulator does.
    const int printed = cli.exit(error);
    return printed == 0 ? 0 : 2;
  }

  if (!options.stage.empty()) {
    int dungeon = 0, number = 0;
    if (!GameSetup::ParseStageText(options.stage, &dungeon, &number)) {
      std::cerr << "pebblekin: --stage " << options.stage << " is not a stage; write it as dungeon-stage, e.g. 1-1\n";
      return 2;
    }
  }
  if (!screenshot.file.empty()) {
    screenshot.stage = options.stage.empty() ? "1-1" : options.stage;
    screenshot.dataDirectory = options.dataDirectory;
    return RunScreenshot(screenshot, std::cout, std::cerr);
  }
  return RunGame(options, started);
}
