/*
 * Routes tip and element tutorial requests to the scene's popups, or to the debug log when there
 * is none, and links this service into the chain of installed popup services. Installing puts it
 * in front and remembers the former head in previous; uninstalling puts that head back. Each
 * thread has its own instance.
 */
#include "battle/overlay/OverlayPopups.h"

#include "battle/overlay/PopupBattleTips.h"
#include "battle/overlay/PopupTutorialElement.h"
#include "battle/results/ResultPopups.h"
#include "platform/Log.h"

IBattlePopups& OverlayPopups::Previous() {
  static IBattlePopups none;
  // The fallback object lets callers forward without a null check.
  return previous ? *previous : none;
}

void OverlayPopups::ShowBattleTips(std::string_view key) {
  if (PopupBattleTips* tips = PopupBattleTips::SharedPopupBattleTips) {
    tips->ShowPopup(key);
  } else {
    Log::Debug("battle tip '{}' with no tip banner in the scene", key);
  }
}

void OverlayPopups::ShowElementTutorial() {
  if (PopupTutorialElement* tutorial = PopupTutorialElement::SharedPopupTutorialElement) {
    tutorial->ShowPopup();
  } else {
    Log::Debug("element tutorial with no tutorial popup in the scene");
  }
}

OverlayPopups& TheOverlayPopups() {
  static thread_local OverlayPopups popups;
  return popups;
}

bool OverlayPopupsInChain() {
  const OverlayPopups* ours = &TheOverlayPopups();
  // The services we know the links of: ours and the results'. A few steps
  // are enough; a longer chain would be a loop.
  const IBattlePopups* at = BattleServices::Current().popups;
  for (int step = 0; at && step < 8; ++step) {
    if (at == ours) return true;
    if (const auto* results = dynamic_cast<const ResultPopupsService*>(at)) {
      // If the results' service is in front and its previous is ours, the second step finds it.
      at = results->previous;
    } else {
      return false;
    }
  }
  return false;
}

void InstallOverlayPopups() {
  // Installing again behind the results' service would make ours point to it while it points back
  // to ours, a loop.
  if (OverlayPopupsInChain()) return;
  BattleServices& services = BattleServices::Current();
  OverlayPopups& ours = TheOverlayPopups();
  ours.previous = services.popups;
  services.popups = &ours;
}

void UninstallOverlayPopups() {
  BattleServices& services = BattleServices::Current();
  OverlayPopups& ours = TheOverlayPopups();
  // With another service in front, ours stays linked, because that one may still lead to it.
  if (services.popups != &ours) return;
  services.popups = ours.previous;
  ours.previous = nullptr;
}
