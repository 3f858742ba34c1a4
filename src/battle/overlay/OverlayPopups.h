#pragma once
// The battle's popups as the battle sees them (IBattlePopups), with the tip
// banner and the element tutorial answered by the scene's own popups and
// everything else (results, pause, scene loads) handed on to the service
// installed before it.
//
// One instance for the whole run, like the results' service, so a chain of
// services that forward to each other never points at something gone.
// InstallOverlayPopups puts it in front of the installed service unless it
// is already in the chain (in front, or behind the results' service, which
// forwards tips to it); putting it in twice would make the chain a loop.
// UninstallOverlayPopups takes it out when it is in front.
#include "battle/BattleServices.h"

class OverlayPopups : public IBattlePopups {
 public:
  // The service installed before this one (null: the do-nothing defaults).
  IBattlePopups* previous = nullptr;

  void ShowWin() override { Previous().ShowWin(); }
  void ShowLose() override { Previous().ShowLose(); }
  void ShowPause() override { Previous().ShowPause(); }
  void LoadScene(std::string_view sceneName) override { Previous().LoadScene(sceneName); }
  void ShowBattleTips(std::string_view key) override;
  void ShowElementTutorial() override;

 private:
  IBattlePopups& Previous();
};

OverlayPopups& TheOverlayPopups();
void InstallOverlayPopups();
void UninstallOverlayPopups();
// Whether the chain of installed popup services reaches ours.
bool OverlayPopupsInChain();
