#include "battle/overlay/PopupTutorialElement.h"

#include "battle/BattleServices.h"
#include "platform/Engine.h"
#include "platform/Node.h"

PopupTutorialElement* PopupTutorialElement::SharedPopupTutorialElement = nullptr;

PopupTutorialElement::~PopupTutorialElement() {
  if (SharedPopupTutorialElement == this) SharedPopupTutorialElement = nullptr;
}

void PopupTutorialElement::Awake() { SharedPopupTutorialElement = this; }

void PopupTutorialElement::ShowPopup() {
  Node* node = GetNode();
  if (!node) return;
  node->SetActive(true);
  canclick = kReadingTime;
  if (Engine* engine = Engine::Shared()) engine->time.SetTimeScale(0);
}

bool PopupTutorialElement::IsOpen() const { return GetNode() && GetNode()->ActiveSelf(); }

void PopupTutorialElement::Update(float /*dt*/) {
  // The battle is frozen: the reading time runs on real time.
  if (canclick > 0) {
    if (Engine* engine = Engine::Shared()) canclick -= engine->time.UnscaledDeltaTime();
  }
}

void PopupTutorialElement::ButtonClick(std::string_view what) {
  if (what != "Blocker" || canclick > 0) return;
  ClosePopup();
}

void PopupTutorialElement::ClosePopup() {
  if (Engine* engine = Engine::Shared()) engine->time.SetTimeScale(1);
  if (Node* node = GetNode()) node->SetActive(false);
  BattleServices::Sound().playAudio("SfxClick");
}
