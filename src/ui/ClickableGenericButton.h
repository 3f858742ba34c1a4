#pragma once
// The one button mechanism of the game.
//
// ClickableGenericButton is the owner of buttons: screens, popups and shop
// entries derive from it and receive ButtonClick with the pressed node's
// name. A tap on a node carrying a GenericButtonBehaviour calls the owner
// set on the button, else the nearest ClickableGenericButton at or above it.
//
// GenericButtonBehaviour, one per pressable node:
//   press     ignored while buttonActive is false (the press then goes on to
//             the parent). Otherwise the node shrinks to 0.9 in 0.12 s
//             (unless disableScaleAnimation), clicks at once unless
//             clickOnMouseUp, remembers the pointer, starts holding, and a
//             repeating button switches its scroll view off while held.
//   release   grows back to 1 in 0.12 s; with clickOnMouseUp it clicks only
//             when the pointer moved less than 4.5 screen units since the
//             press (a drag is not a click); holding stops, the scroll view
//             comes back on.
//   holding   (canHoldDownMouse) on real time, so a paused game still
//             repeats: the counter grows by frame time x speed; at 0.4 it
//             clicks, starts again and the speed rises by 0.1 up to 8, so
//             repeats come ever faster, down to one every 0.05 s.
//   click     FuncClick: the owner's ButtonClick(node name) while the button
//             is active; with playClickSound the button also plays "SfxBack"
//             ("ButtonClose", "Blocker") or "SfxClick". Most owners play
//             their own sound in ButtonClick, so it is off by default.
//   shown     scale 1 (unless disableScaleAnimation), hold state cleared.
// Clicking on release is the default of this game's layouts; a layout sets
// clickOnMouseUp false for buttons that act on the press.
//
// SetButtonState(true) tints the image with DefaultColor (white when that is
// a grey or not opaque) and makes every direct child opaque;
// SetButtonState(false) tints it (104, 104, 104) and fades the direct
// children to alpha 0.5, except "LockImage". SetButtonStateEditAlpha sets the
// alpha of the node and its direct children to 1 or 0.2.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Node.h"

#include <functional>
#include <string_view>

class ClickableGenericButton : public Behaviour {
 public:
  virtual void ButtonClick(std::string_view what) = 0;

  // Runs callback one frame later; without a callback (or a scheduler) it
  // logs "Trying to invoke <function> but it doesnt seem to exist".
  void InvokeNextFrame(std::string_view function, std::function<void()> callback);

  // The sound a press on a control of that name makes: "SfxBack" for the
  // controls that close a popup ("ButtonClose", "Blocker"), else "SfxClick".
  static std::string_view ClickSoundFor(std::string_view controlName);
  static void PlayClickSound(std::string_view controlName);
};

class GenericButtonBehaviour : public Behaviour {
 public:
  static constexpr float kPressedScale = 0.9f;
  static constexpr float kPressSeconds = 0.12f;
  static constexpr float kDragThreshold = 4.5f;  // screen units
  static constexpr float kRepeatAt = 0.4f;
  static constexpr float kRepeatSpeedStep = 0.1f;
  static constexpr float kRepeatSpeedMax = 8.0f;
  static constexpr Color kDisabledTint = Color::FromBytes(104, 104, 104, 1);
  static constexpr float kDisabledChildAlpha = 0.5f;
  static constexpr float kHiddenAlpha = 0.2f;

  ComponentRef<ClickableGenericButton> clickable;  // empty: the nearest one above
  bool buttonActive = true;
  bool& interactable = buttonActive;  // the same switch, as ExtensionMethod's EnableButton names it
  bool disableScaleAnimation = false;
  bool canHoldDownMouse = false;
  bool clickOnMouseUp = true;
  ComponentRef<Behaviour> scrollRect;  // an enclosing scroll view, may be empty
  bool isHoldingDownMouse = false;
  float counterHoldDownMouse = 0;
  float speedHoldDown = 1;
  Vec3 mousedownPosition;
  Color DefaultColor = Color::White();
  bool playClickSound = false;

  void SetButtonState(bool active);
  void SetButtonStateEditAlpha(bool active);
  void FuncClick();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update(float dt) override;
  bool OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

 private:
  void TakeDefaultColor();
  void StopHolding();
  bool defaultColorTaken_ = false;
};
