#pragma once
// The result and pause popups in the battle scene.
//
// AddResultPopups(canvas) builds the three popups under the battle's
// interface canvas, hidden, sets SharedPopupWin / SharedPopupLose /
// SharedPopupPause, installs the popups service below and lists open popups
// in the game manager's OpenedPopup (when nothing lists them yet).
//
// ResultPopupsService is the battle's popups service for the results: the
// engine's ShowWin / ShowLose / ShowPause open the three popups; everything else
// (tips, the element tutorial, scene loads) goes on to the service that was
// installed before it. A scene load that no service behind it takes (the
// overlays' service only hands requests on) goes through the game manager's
// scene change, or straight to the engine without one.
#include "battle/BattleServices.h"

#include <string_view>

class Node;

class ResultPopupsService : public IBattlePopups {
 public:
  void ShowWin() override;
  void ShowLose() override;
  // The battle's pause button.
  void ShowPause() override;
  void ShowBattleTips(std::string_view key) override;
  void ShowElementTutorial() override;
  void LoadScene(std::string_view sceneName) override;

  IBattlePopups* previous = nullptr;
};

// Puts the service in front of the installed popups service unless the
// chain of services already reaches it.
void InstallResultPopups();
// Takes it out again when it is in front (tests, shutdown).
void UninstallResultPopups();
ResultPopupsService& ResultPopups();

// Lists open popups in the game manager's OpenedPopup.
void ListPopupsInGameManager();

void AddResultPopups(Node& canvas);
