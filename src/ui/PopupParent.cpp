#include "ui/PopupParent.h"

#include "platform/Engine.h"
#include "platform/Node.h"
#include "ui/ExtensionMethod.h"

#include <algorithm>

std::function<PopupParent::OpenedList*()> PopupParent::OpenedPopupList;

namespace {
PopupParent::OpenedList* OpenedListNow() {
  return PopupParent::OpenedPopupList ? PopupParent::OpenedPopupList() : nullptr;
}

// The top bar of the main menu stays visible over its popups.
constexpr float kMainMenuTopBar = 80;
}  // namespace

PopupParent::~PopupParent() {
  // Only this popup: its node is half torn down by now.
  if (OpenedList* opened = OpenedListNow()) std::erase(*opened, this);
}

void PopupParent::ShowPopup() {
  IsActive = true;
  Node* node = GetNode();
  if (node == nullptr) return;
  if (OpenedList* opened = OpenedListNow()) {
    bool listed = std::any_of(opened->begin(), opened->end(), [node](PopupParent* popup) {
      return popup->GetNode() != nullptr && popup->GetNode()->Name() == node->Name();
    });
    if (!listed) opened->push_back(this);
  }
  node->SetActive(true);
  if (auto* rect = node->Get<RectTransform>()) {
    Engine* engine = Engine::Shared();
    bool mainMenu = engine != nullptr && engine->scenes.ActiveScene() == "Scenes/SceneMain";
    rect->StretchOverParent({0, 0}, {0, mainMenu ? kMainMenuTopBar : 0});
  }
  if (Node* bg = node->FindChild("bg")) {
    bg->SetLocalScale(1.1f);
    ExtensionMethod::ScaleTo(bg, 1.0f, 0.15f);
  }
}

void PopupParent::HidePopup() {
  IsActive = false;
  if (Node* node = GetNode()) node->SetActive(false);
  Unlist();
}

void PopupParent::Update(float) {
  if (!IsActive || !canBack) return;
  Engine* engine = Engine::Shared();
  if (engine != nullptr && engine->input.BackPressed()) OnBackKey();
}

void PopupParent::OnDestroy() { Unlist(); }

bool PopupParent::IsListed(std::string_view nodeName) {
  OpenedList* opened = OpenedListNow();
  if (opened == nullptr) return false;
  return std::any_of(opened->begin(), opened->end(), [nodeName](PopupParent* popup) {
    return popup->GetNode() != nullptr && popup->GetNode()->Name() == nodeName;
  });
}

void PopupParent::Unlist() {
  OpenedList* opened = OpenedListNow();
  if (opened == nullptr) return;
  // Every listing of this node name goes, and this popup itself in any case
  // (a popup being destroyed must not stay behind in the list).
  const Node* node = GetNode();
  std::erase_if(*opened, [this, node](PopupParent* popup) {
    if (popup == this) return true;
    return node != nullptr && popup->GetNode() != nullptr && popup->GetNode()->Name() == node->Name();
  });
}
