#include "battle/results/ResultPopups.h"

#include "battle/results/PopupLose.h"
#include "battle/results/PopupPause.h"
#include "battle/results/PopupWin.h"
#include "battle/results/ResultLayout.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "profile/BossManager.h"

#include <string>

namespace {
bool installed = false;
}

ResultPopupsService& ResultPopups() {
  static ResultPopupsService service;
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
  if (previous != nullptr) {
    previous->LoadScene(sceneName);
  } else if (BossManager* game = BossManager::sharedBossManager) {
    game->ChangeScene(std::string(sceneName));
  } else if (Engine* engine = Engine::Shared()) {
    engine->scenes.LoadScene(sceneName);
  } else {
    Log::Warn("no engine to load scene {}", sceneName);
  }
}

void InstallResultPopups() {
  BattleServices& services = BattleServices::Current();
  ResultPopupsService& service = ResultPopups();
  if (services.popups == &service) return;
  // Once in a chain (another service installed in front of ours forwards
  // to it), it stays there: installing again would make the chain a loop.
  if (installed && services.popups != nullptr) return;
  service.previous = services.popups;
  services.popups = &service;
  installed = true;
}

void UninstallResultPopups() {
  BattleServices& services = BattleServices::Current();
  ResultPopupsService& service = ResultPopups();
  if (services.popups == &service) services.popups = service.previous;
  service.previous = nullptr;
  installed = false;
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
