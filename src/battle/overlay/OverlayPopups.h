#pragma once
// The battle's popups as the battle sees them (IBattlePopups), with the tip
// banner and the element tutorial answered by this scene's popups and
// everything else (results, pause, scene loads) handed on to whatever was
// installed before.
#include "battle/BattleServices.h"

class OverlayPopups : public IBattlePopups {
 public:
  // The popups installed before this one (null: the do-nothing defaults).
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
