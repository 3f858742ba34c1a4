/*
 * Takes the program from a bare engine to the stage it will play, in steps the caller runs in
 * order. The data directory comes first, since it fixes where the preferences are opened and its
 * text is what the game manager is given. The services and scenes are then bound, before the
 * manager's node joins the engine's tree and a single step starts the managers. After that a stage
 * can be picked from the shared stage list. Failures are logged and come back as an empty string
 * or null, which the caller has to check.
 */
#include "app/game/GameSetup.h"

#include "app/game/StageListScene.h"
#include "battle/BattleScene.h"
#include "campaign/Stage.h"
#include "campaign/StageManager.h"
#include "campaign/StageRegistry.h"
#include "campaign/StageTable.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Storage.h"
#include "profile/BossManager.h"
#include "rules/Tuning.h"
#include "ui/widgets/FPSDisplay.h"
#include "platform/sdl/SdlWidgetHooks.h"
#include "services/ParticleManager.h"
#include "services/SoundManager.h"

#include <charconv>

namespace GameSetup {

std::string UseDataDirectory(const std::string& dataDirectory) {
  if (!dataDirectory.empty()) {
    std::string directory = dataDirectory;
    // File names are appended to this text as it stands, so the slash must be there.
    if (directory.back() != '/') directory += '/';
    if (!Storage::EnsureDirectory(directory)) {
      Log::Error("cannot use the data directory '{}'", dataDirectory);
      return "";
    }
    Storage::SetPersistentDataPath(directory);
  }
  // Read back from Storage, so a given directory and the default one take the same path from here.
  std::string directory = Storage::PersistentDataPath();
  Prefs::Open(directory + Prefs::kFileName);
  return directory;
}

void Prepare(Engine& engine, IAudioBackend* audio) {
  FPSDisplay::DebugBuild = Tuning::isDebugVersion;
  BindSoundManager(audio);
  BindParticleManager();
  BindStageManager();
  SdlWidgetHooks::Install();
  BattleScene::Register(engine);
  StageList::Register(engine);
}

BossManager* StartManager(Engine& engine, const std::string& dataDirectory) {
  Node* node = engine.tree.SceneRoot()->CreateChild("GameManager");
  auto* behaviour = node->Add<BossManagerBehaviour>(dataDirectory);
  BossManager* manager = behaviour->Manager();
  // Checked before the engine is stepped, so no frame runs without a manager.
  if (!manager) {
    Log::Error("the game manager did not start");
    return nullptr;
  }
  // The managers start on the game manager's first frame.
  engine.Step(0);
  return manager;
}

// Splits at the first dash, so "2-15" gives 2 and 15. The outputs can be changed even when the
// result is false: "4-1" writes both numbers before the range check refuses it.
bool ParseStageText(std::string_view text, int* dungeon, int* number) {
  size_t dash = text.find('-');
  if (dash == std::string_view::npos) return false;
  auto parse = [](std::string_view part, int* out) {
    if (part.empty()) return false;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), *out);
    // The whole part must be used up, which refuses "5x"; a number too large for an int is refused
    // through the error code. A minus sign does parse, so "1--5" is stopped only by the range
    // check.
    return error == std::errc() && end == part.data() + part.size();
  };
  return parse(text.substr(0, dash), dungeon) && parse(text.substr(dash + 1), number) && *dungeon >= 1 &&
         *dungeon <= 3 && *number >= 1 && *number <= 99;
}

_Stage* ChooseStage(const std::string& stageText, std::unique_ptr<_Stage>& own) {
  // These values stand when the text is empty, which gives stage 1-1.
  int dungeon = 1, number = 1;
  if (!stageText.empty() && !ParseStageText(stageText, &dungeon, &number)) {
    Log::Error("'{}' is not a stage: write it as dungeon-stage, e.g. 1-1", stageText);
    return nullptr;
  }
  std::string className = StageClassName("Stage", dungeon, number);
  if (StageManager* list = StageManager::sharedStageManager) {
    for (const auto& stage : list->arrstage) {
      // This record still belongs to the list and `own` is left untouched, so the pointer is good
      // only while the list keeps the stage.
      if (stage && stage->GetClassName() == className) return stage.get();
    }
  }
  own = CreateStage(className);
  if (!own) Log::Error("there is no stage {}", stageText.empty() ? className : stageText);
  return own.get();
}

// Both tests are needed: a player still on level 1 who has earned some experience is no longer
// new.
bool IsNewPlayer(const BossManager& manager) { return manager.GetPlayerLevel() <= 1 && manager.GetPlayerExp() == 0; }

}  // namespace GameSetup
