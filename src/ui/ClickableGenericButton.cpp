/*
 * Turns pointer events on a node into ButtonClick calls on its owner. A press, a release or a
 * repeat while held all end in FuncClick, which checks that the button is active and finds the
 * owner. The hold flag, counter and speed are shared by the pointer handlers and Update, and
 * StopHolding resets them together. The tinting methods rely on the image's original colour having
 * been captured first.
 */
#include "ui/ClickableGenericButton.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "ui/ExtensionMethod.h"
#include "ui/widgets/WidgetHooks.h"

namespace {

// The alpha of whichever of image, text and sprite the node has.
void SetAlpha(Node* node, float alpha) {
  if (auto* image = node->Get<UIImage>()) image->color.a = alpha;
  if (auto* text = node->Get<UIText>()) text->color.a = alpha;
  if (auto* sprite = node->Get<SpriteRenderer>()) sprite->color.a = alpha;
}

bool IsGrey(Color colour) { return colour.r == colour.g && colour.g == colour.b; }

// Real frame time, unaffected by time scaling; the caller's dt serves only when there is no
// engine.
float UnscaledFrameTime(float fallback) {
  Engine* engine = Engine::Shared();
  return engine != nullptr ? engine->time.UnscaledDeltaTime() : fallback;
}

}  // namespace

// --- the owner -------------------------------------------------------------------

void ClickableGenericButton::InvokeNextFrame(std::string_view function, std::function<void()> callback) {
  if (!callback || Scheduler::Shared() == nullptr) {
    Log::Debug("Trying to invoke {} but it doesnt seem to exist", function);
    return;
  }
  // A call scheduled now fires no earlier than the next frame.
  Invoke(function, 0, std::move(callback));
}

std::string_view ClickableGenericButton::ClickSoundFor(std::string_view controlName) {
  return controlName == "ButtonClose" || controlName == "Blocker" ? "SfxBack" : "SfxClick";
}

void ClickableGenericButton::PlayClickSound(std::string_view controlName) {
  WidgetHooks::PlaySound(ClickSoundFor(controlName));
}

// --- the button --------------------------------------------------------------------

void GenericButtonBehaviour::Awake() { TakeDefaultColor(); }

// Called from several places because the image may arrive late. The flag is set only once an image
// is found, and after that the colour is not captured again.
void GenericButtonBehaviour::TakeDefaultColor() {
  if (defaultColorTaken_) return;
  Node* node = GetNode();
  const UIImage* image = node != nullptr ? node->Get<UIImage>() : nullptr;
  if (image == nullptr) return;  // layouts may add the image after the button
  defaultColorTaken_ = true;
  // A fully transparent image counts as white; otherwise enabling the button would restore an
  // invisible colour.
  DefaultColor = image->color.a == 0 ? Color::White() : image->color;
}

void GenericButtonBehaviour::OnEnable() {
  TakeDefaultColor();
  if (!disableScaleAnimation) {
    if (Node* node = GetNode()) node->SetLocalScale(1);
  }
  isHoldingDownMouse = false;
  counterHoldDownMouse = 0;
  speedHoldDown = 1;
}

void GenericButtonBehaviour::OnDisable() {
  // A button hidden while held must not leave its scroll view switched off.
  if (isHoldingDownMouse) StopHolding();
}

bool GenericButtonBehaviour::OnPointerDown(const PointerEvent& event) {
  if (!buttonActive) return false;
  Node* node = GetNode();
  if (node == nullptr) return false;
  if (!disableScaleAnimation) ExtensionMethod::ScaleTo(node, kPressedScale, kPressSeconds);
  if (!clickOnMouseUp) FuncClick();
  mousedownPosition = Vec3{event.screenPosition, 0};
  isHoldingDownMouse = true;
  counterHoldDownMouse = 0;
  speedHoldDown = 1;
  // Otherwise the enclosing scroll view could move while the button is held to repeat.
  if (canHoldDownMouse) {
    if (Behaviour* scroll = scrollRect.Get()) scroll->SetEnabled(false);
  }
  return true;
}

void GenericButtonBehaviour::OnPointerUp(const PointerEvent& event) {
  Node* node = GetNode();
  if (node != nullptr && !disableScaleAnimation) ExtensionMethod::ScaleTo(node, 1.0f, kPressSeconds);
  // Read before StopHolding clears it: a release without a matching press must not click.
  const bool held = isHoldingDownMouse;
  StopHolding();
  if (held && clickOnMouseUp && Vec2::Distance(event.screenPosition, mousedownPosition.XY()) < kDragThreshold) {
    FuncClick();
  }
}

void GenericButtonBehaviour::StopHolding() {
  isHoldingDownMouse = false;
  counterHoldDownMouse = 0;
  speedHoldDown = 1;
  if (Behaviour* scroll = scrollRect.Get()) scroll->SetEnabled(true);
}

void GenericButtonBehaviour::Update(float dt) {
  if (!canHoldDownMouse || !isHoldingDownMouse) return;
  // The first repeat comes after 0.4 s, the next after 0.4 / 1.1, about 0.36 s. Resetting to zero
  // drops any excess, so a long frame still gives one click.
  counterHoldDownMouse += UnscaledFrameTime(dt) * speedHoldDown;
  if (counterHoldDownMouse < kRepeatAt) return;
  counterHoldDownMouse = 0;
  speedHoldDown = std::min(speedHoldDown + kRepeatSpeedStep, kRepeatSpeedMax);
  FuncClick();
}

void GenericButtonBehaviour::FuncClick() {
  if (!buttonActive) return;
  Node* node = GetNode();
  if (node == nullptr) return;
  ClickableGenericButton* owner = clickable.Get();
  // An owner set on the button wins; the search through the parents is only the fallback. With
  // neither, the click is dropped without a sound.
  if (owner == nullptr) owner = node->GetInParent<ClickableGenericButton>();
  if (owner == nullptr) return;
  if (playClickSound) ClickableGenericButton::PlayClickSound(node->Name());
  owner->ButtonClick(node->Name());
}

void GenericButtonBehaviour::SetButtonState(bool active) {
  Node* node = GetNode();
  if (node == nullptr) return;
  // Must run before any tinting, or the disabled grey could be captured as the button's own
  // colour.
  TakeDefaultColor();
  UIImage* image = node->Get<UIImage>();
  if (active) {
    // This overwrites the stored colour for good: a red at alpha 0.5 becomes opaque white. White
    // itself passes the grey test, with no effect.
    if (DefaultColor.a < 1 || IsGrey(DefaultColor)) DefaultColor = Color::White();
    if (image != nullptr) image->color = DefaultColor;
    for (int i = 0; i < node->ChildCount(); ++i) SetAlpha(node->Child(i), 1);
  } else {
    if (image != nullptr) image->color = kDisabledTint;
    for (int i = 0; i < node->ChildCount(); ++i) {
      Node* child = node->Child(i);
      // The lock keeps its alpha so that it stays clear on a dimmed button.
      if (child->Name() != "LockImage") SetAlpha(child, kDisabledChildAlpha);
    }
  }
}

void GenericButtonBehaviour::SetButtonStateEditAlpha(bool active) {
  Node* node = GetNode();
  if (node == nullptr) return;
  const float alpha = active ? 1.0f : kHiddenAlpha;
  // Changes alpha only, so unlike SetButtonState it leaves the tint alone; it reaches direct
  // children but not deeper ones.
  SetAlpha(node, alpha);
  for (int i = 0; i < node->ChildCount(); ++i) SetAlpha(node->Child(i), alpha);
}
