#pragma once
// The lose popup. In two stages like the win popup: the headline at once,
// then 1.5 s later the buttons and the next of the seven tips, which cycle
// across losses and are kept in the profile ("TipsLose").
#include "ui/PopupParent.h"

#include <string_view>

class Node;
class UIText;

class PopupLose : public PopupParent {
 public:
  static thread_local PopupLose* SharedPopupLose;

  PopupLose();
  ~PopupLose() override;

  // Scene objects, wired by the layout.
  Node* ButtonQuit = nullptr;
  Node* ButtonTryAgain = nullptr;
  Node* Title = nullptr;
  UIText* TextTips = nullptr;
  Node* Blocker = nullptr;
  Node* Bg = nullptr;

  int maxTipsLose = 7;

  void ShowPopup() override;
  void delayedShowPopup();
  void ButtonClick(std::string_view what) override;
  void OnDestroy() override;

  bool HasBegun() const { return begun_; }

 private:
  bool begun_ = false;
  bool leaving_ = false;
};
