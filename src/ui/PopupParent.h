#pragma once
// The base of every popup: shows and hides itself, keeps the list of open
// popups up to date and closes with the device's back key.
//
//   ShowPopup()  IsActive, listed once among the open popups, node active,
//                rectangle stretched over the parent (80 units left free at
//                the top in the main menu, where the top bar stays visible),
//                and a child "bg" that pops from 1.1 to 1 in 0.15 s.
//   HidePopup()  not IsActive, node inactive, every listing of its node name
//                removed.
//   Back key     every frame, a shown popup with canBack runs OnBackKey(),
//                which hides it unless the popup says otherwise.
//
// The list of open popups belongs to the game manager, a layer above this
// one: that layer points OpenedPopupList at it. Without it popups still show
// and hide; they are simply not listed.
#include "ui/ClickableGenericButton.h"

#include <functional>
#include <string_view>
#include <vector>

class PopupParent : public ClickableGenericButton {
 public:
  using OpenedList = std::vector<PopupParent*>;

  ~PopupParent() override;

  bool IsActive = false;
  bool canBack = true;

  virtual void ShowPopup();
  virtual void HidePopup();
  virtual void CtrEvent() {}
  void ButtonClick(std::string_view what) override { (void)what; }
  // The back key on a shown popup that allows it.
  virtual void OnBackKey() { HidePopup(); }

  void Update(float dt) override;
  void OnDestroy() override;

  // Where the open popups are listed (the game manager's OpenedPopup), or
  // nothing. Set by the layer that owns the list.
  static std::function<OpenedList*()> OpenedPopupList;

  // True while a popup of this node name is listed.
  static bool IsListed(std::string_view nodeName);

 private:
  void Unlist();
};
