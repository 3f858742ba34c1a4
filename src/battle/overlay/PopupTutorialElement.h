#pragma once
// The one-off tutorial about elements: it freezes the battle (time scale 0)
// until the player taps its "Blocker", which it accepts only after a full
// second of real time, so a tap meant for the battle does not dismiss it
// unread. The back key does not close it.
#include "ui/PopupParent.h"

#include <string_view>

class PopupTutorialElement : public PopupParent {
 public:
  static thread_local PopupTutorialElement* SharedPopupTutorialElement;

  static constexpr float kReadingTime = 1.0f;

  float canclick = 0;  // seconds of real time before it may be dismissed

  PopupTutorialElement() { canBack = false; }
  ~PopupTutorialElement() override;
  void Awake() override;

  void ShowPopup() override;
  bool IsOpen() const { return IsActive; }

  void Update(float dt) override;
  void ButtonClick(std::string_view what) override;
};
