#pragma once
// The pause popup: opened by the battle's pause button, it stops game time
// (every battle timer freezes with it) until resume or the back key; quit
// commits the monsters seen and summoned so far and leaves for the main
// menu without a result (the energy spent stays spent).
#include "ui/PopupParent.h"

#include <string_view>

class UIText;

class PopupPause : public PopupParent {
 public:
  static thread_local PopupPause* SharedPopupPause;

  ~PopupPause() override;

  UIText* TextStageName = nullptr;

  // Handles the battle's "ButtonPause" as well as its own buttons.
  void ButtonClick(std::string_view what) override;
  // The back key resumes, exactly like "ButtonResume".
  void OnBackKey() override { Resume(); }
  void OnDestroy() override;

  void Pause();
  void Resume();
  void Quit();

 private:
  bool leaving_ = false;
};
