#include "battle/overlay/OverlayPopups.h"

#include "battle/overlay/PopupBattleTips.h"
#include "battle/overlay/PopupTutorialElement.h"
#include "platform/Log.h"

IBattlePopups& OverlayPopups::Previous() {
  static IBattlePopups none;
  return previous ? *previous : none;
}

void OverlayPopups::ShowBattleTips(std::string_view key) {
  if (PopupBattleTips* tips = PopupBattleTips::SharedPopupBattleTips) {
    tips->ShowPopup(key);
  } else {
    Log::Debug("battle tip '{}' with no tip banner in the scene", key);
    Previous().ShowBattleTips(key);
  }
}

void OverlayPopups::ShowElementTutorial() {
  if (PopupTutorialElement* tutorial = PopupTutorialElement::SharedPopupTutorialElement) {
    tutorial->ShowPopup();
  } else {
    Log::Debug("element tutorial with no tutorial popup in the scene");
    Previous().ShowElementTutorial();
  }
}
