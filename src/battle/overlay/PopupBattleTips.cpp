/*
 * Runs the tip banner as a chain of callbacks: ShowPopup sets the text and grows bg from zero
 * width, DoneOpening fades the text in and schedules the close, and ClosePopup plays the reverse
 * and switches the node off. Without a TweenManager the steps keep their order but jump straight
 * to their end states. Awake publishes the instance in the thread-local pointer, and the
 * destructor clears that pointer only if it still points here.
 */
#include "battle/overlay/PopupBattleTips.h"

#include "platform/Node.h"
#include "ui/ExtensionMethod.h"
#include "ui/LanguageManager.h"
#include "ui/TweenManager.h"

thread_local PopupBattleTips* PopupBattleTips::SharedPopupBattleTips = nullptr;

PopupBattleTips::~PopupBattleTips() {
  if (SharedPopupBattleTips == this) SharedPopupBattleTips = nullptr;
}

void PopupBattleTips::Awake() {
  SharedPopupBattleTips = this;
  Bind();
}

void PopupBattleTips::Bind() {
  if (bound) return;
  bound = true;
  Node* node = GetNode();
  if (!node) return;
  if (!bg) bg = node->FindChild("bg");
  if (!TextTips) {
    Node* text = node->FindDescendant("TextTips");
    TextTips = text ? text->Get<UIText>() : nullptr;
  }
}

void PopupBattleTips::ShowPopup(std::string_view whatText) {
  Bind();
  Node* node = GetNode();
  if (!node) return;
  node->SetActive(true);
  // Only x and y are reset; z is kept, so the banner's depth does not change.
  node->SetLocalPosition(Vec3{0, 0, node->LocalPosition().z});
  if (TextTips) {
    TextTips->text = LanguageManager::GetString(whatText);
    // The text stays invisible while the banner grows; DoneOpening brings its alpha up to 1.
    TextTips->color.a = 0;
  }
  if (!bg) {
    DoneOpening();
    return;
  }
  bg->SetLocalScale(Vec3{0, 1, 1});
  if (TweenManager::SharedTweenManager) {
    ExtensionMethod::ScaleTo(bg, 1.0f, kOpenTime, [this] { DoneOpening(); });
  } else {
    bg->SetLocalScale(1.0f);
    DoneOpening();
  }
}

void PopupBattleTips::DoneOpening() {
  if (TextTips) {
    if (TweenManager::SharedTweenManager) {
      ExtensionMethod::FadeTo(TextTips->GetNode(), 1, kTextFadeIn);
    } else {
      TextTips->color.a = 1;
    }
  }
  // Not cancelled by a later tip: each tip's close comes at its own time.
  Invoke("ClosePopup", kShownTime, [this] { ClosePopup(); });
}

void PopupBattleTips::ClosePopup() {
  Node* node = GetNode();
  if (!node) return;
  if (!TweenManager::SharedTweenManager) {
    if (TextTips) TextTips->color.a = 0;
    node->SetActive(false);
    return;
  }
  if (TextTips) ExtensionMethod::FadeTo(TextTips->GetNode(), 0, kTextFadeOut);
  if (bg) {
    ExtensionMethod::ScaleTo(bg, Vec2{0, 1}, kCloseTime, [this] { GetNode()->SetActive(false); });
  } else {
    node->SetActive(false);
  }
}
