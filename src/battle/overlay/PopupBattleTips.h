#pragma once
// The tip banner of a battle (stage scripts and bosses show their advice
// here). It opens by growing the banner out of a vertical line over 0.5 s,
// fades its text in over 0.3 s and closes 11 s after it has opened: the
// banner shrinks back to the line over 1 s while the text fades over 0.2 s.
// A tip shown while another is open restarts the banner with the new text;
// the close planned for the earlier tip still comes at its own time. The
// banner never takes taps.
#include "platform/Component.h"

#include <string_view>

class Node;
class UIText;

class PopupBattleTips : public Behaviour {
 public:
  static thread_local PopupBattleTips* SharedPopupBattleTips;

  static constexpr float kOpenTime = 0.5f;
  static constexpr float kTextFadeIn = 0.3f;
  static constexpr float kShownTime = 11.0f;
  static constexpr float kCloseTime = 1.0f;
  static constexpr float kTextFadeOut = 0.2f;

  Node* bg = nullptr;  // the banner
  UIText* TextTips = nullptr;

  ~PopupBattleTips() override;
  void Awake() override;

  // Finds "bg" and "bg/TextTips" when the template did not wire them.
  void Bind();
  // Shows the localised text of the key.
  void ShowPopup(std::string_view whatText);
  void ClosePopup();

 private:
  void DoneOpening();
  bool bound = false;
};
