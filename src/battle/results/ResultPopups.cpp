#include "battle/results/ResultPopups.h"

#include "battle/results/PopupLose.h"
#include "battle/results/PopupPause.h"
#include "battle/results/PopupWin.h"
#include "battle/results/ResultLayout.h"
#include "battle/overlay/OverlayPopups.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "profile/BossManager.h"

#include <string>

namespace {
// The services we know the links of, ours and the overlays', are passed
// through; the first other one is where a request really goes. A few steps
// are enough: a longer chain would be a loop.
constexpr int kChainSteps = 8;

IBattlePopups* NextOf(const IBattlePopups* at) {
  if (at == &ResultPopups()) return ResultPopups().previous;
  if (const auto* overlays = dynamic_cast<const OverlayPopups*>(at)) return overlays->previous;
  return nullptr;
}

bool IsForwarder(const IBattlePopups* at) {
  return at == &ResultPopups() || dynamic_cast<const OverlayPopups*>(at) != nullptr;
}

bool InChain() {
  const IBattlePopups* at = BattleServices::Current().popups;
  for (int step = 0; at != nullptr && step < kChainSteps; ++step) {
    if (at == &ResultPopups()) return true;
    if (!IsForwarder(at)) return false;
    at = NextOf(at);
  }
  return false;
}

// The service behind ours that handles scene loads itself, or nothing.
IBattlePopups* SceneLoader(IBattlePopups* at) {
  for (int step = 0; at != nullptr && step < kChainSteps; ++step) {
    if (!IsForwarder(at)) return at;
    at = NextOf(at);
  }
  return nullptr;
}
}  // namespace

ResultPopupsService& ResultPopups() {
  static thread_local ResultPopupsService service;
  return service;
}

void ResultPopupsService::ShowWin() {
  if (PopupWin::SharedPopupWin == nullptr) {
    Log::Warn("no win popup in this scene");
    return;
  }
  PopupWin::SharedPopupWin->ShowPopup();
}

void ResultPopupsService::ShowLose() {
  if (PopupLose::SharedPopupLose == nullptr) {
    Log::Warn("no lose popup in this scene");
    return;
  }
  PopupLose::SharedPopupLose->ShowPopup();
}

void ResultPopupsService::ShowPause() {
  if (PopupPause::SharedPopupPause == nullptr) {
    Log::Warn("no pause popup in this scene");
    return;
  }
  PopupPause::SharedPopupPause->ButtonClick("ButtonPause");
}

void ResultPopupsService::ShowBattleTips(std::string_view key) {
  if (previous != nullptr) previous->ShowBattleTips(key);
}

void ResultPopupsService::ShowElementTutorial() {
  if (previous != nullptr) previous->ShowElementTutorial();
}

void ResultPopupsService::LoadScene(std::string_view sceneName) {
  if (IBattlePopups* loader = SceneLoader(previous)) {
    loader->LoadScene(sceneName);
  } else if (BossManager* game = BossManager::sharedBossManager) {
    game->ChangeScene(std::string(sceneName));
  } else if (Engine* engine = Engine::Shared()) {
    engine->scenes.LoadScene(sceneName);
  } else {
    Log::Warn("no engine to load scene {}", sceneName);
  }
}

void InstallResultPopups() {
  // Already in the chain (in front, or behind the overlays' service, which
  // hands results on to it): installing again would make the chain a loop.
  if (InChain()) return;
  BattleServices& services = BattleServices::Current();
  ResultPopupsService& service = ResultPopups();
  service.previous = services.popups;
  services.popups = &service;
}

void UninstallResultPopups() {
  BattleServices& services = BattleServices::Current();
  ResultPopupsService& service = ResultPopups();
  if (services.popups != &service) return;
  services.popups = service.previous;
  service.previous = nullptr;
}

void ListPopupsInGameManager() {
  if (PopupParent::OpenedPopupList) return;
  PopupParent::OpenedPopupList = []() -> PopupParent::OpenedList* {
    BossManager* game = BossManager::sharedBossManager;
    return game != nullptr ? &game->OpenedPopup : nullptr;
  };
}

void AddResultPopups(Node& canvas) {
  ListPopupsInGameManager();
  InstallResultPopups();
  PopupWin::SharedPopupWin = ResultLayout::BuildPopupWin(canvas);
  PopupLose::SharedPopupLose = ResultLayout::BuildPopupLose(canvas);
  PopupPause::SharedPopupPause = ResultLayout::BuildPopupPause(canvas);
}
