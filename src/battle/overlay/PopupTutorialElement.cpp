/*
 * Stops game time while the tutorial is open. ShowPopup starts the canclick countdown and sets the
 * time scale to 0, Update counts down, and ButtonClick restores the scale to 1 and hides the popup
 * once the countdown has run out.
 */
#include "battle/overlay/PopupTutorialElement.h"

#include "battle/BattleServices.h"
#include "platform/Engine.h"
#include "platform/Node.h"

thread_local PopupTutorialElement* PopupTutorialElement::SharedPopupTutorialElement = nullptr;

PopupTutorialElement::~PopupTutorialElement() {
  if (SharedPopupTutorialElement == this) SharedPopupTutorialElement = nullptr;
}

void PopupTutorialElement::Awake() { SharedPopupTutorialElement = this; }

void PopupTutorialElement::ShowPopup() {
  PopupParent::ShowPopup();
  // Set again on each call, so a later showing also has to wait the full second.
  canclick = kReadingTime;
  if (Engine* engine = Engine::Shared()) engine->time.SetTimeScale(0);
}

void PopupTutorialElement::Update(float dt) {
  PopupParent::Update(dt);
  // The battle is frozen: the reading time runs on real time.
  if (canclick > 0) {
    if (Engine* engine = Engine::Shared()) canclick -= engine->time.UnscaledDeltaTime();
  }
}

void PopupTutorialElement::ButtonClick(std::string_view what) {
  if (what != "Blocker" || canclick > 0 || !IsActive) return;
  if (Engine* engine = Engine::Shared()) engine->time.SetTimeScale(1);
  HidePopup();
  BattleServices::Sound().playAudio("SfxClick");
}
