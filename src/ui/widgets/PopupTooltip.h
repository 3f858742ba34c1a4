#pragma once
// The tooltip bubble: one per scene, reached through sharedPopupTooltip.
//
// ShowTooltip(text, position, side): the node comes to the front at its
// parent's origin and pops (scale 1, then a 0.3 s scale tween to 1); the text
// is word-wrapped (WrapText) into the label; the bubble is parked out of
// sight with its size fitter off, which comes back on and refits the bubble
// 0.1 s later; after 0.15 s of real time the bubble is placed on the chosen
// side of the position (TOP: pivot (0.5, 0), 0.2 above; BOTTOM: pivot
// (0.5, 1), 0.2 below; LEFT: pivot (1, 0.5), 0.2 left; RIGHT: pivot (0, 0.5),
// 0.2 right; in lane world units, as interface units through ScreenFit) and
// only then can a press on the tooltip ("PopupTooltip") close it. On an
// interface canvas a bubble that would stick out of the screen is moved
// just far enough to lie on it.
//   ShowTooltip(text)            at the pointer, side TOP
//   ShowTooltip(text, position)  side TOP
//   ShowLockTooltip(level, position)  "Feature Locked\nUnlocked at level N",
//                                below, and the bubble pops (1.1, 0.2 s)
// WrapText: every line of the text is split at spaces and its words joined
// again, a line break taking the place of the space before the 6th, 11th,
// 16th ... word (at most five words a line); a text of more than one line
// shows its first line as a bold dark title.
//
// SimpleTooltipButton: a press shows its localised stringTooltip at the
// pointer on its tooltipPost side.
#include "ui/ClickableGenericButton.h"

#include <string>
#include <string_view>

class RectTransform;
class UIText;

enum class EnumTooltipPosition : int { TOP = 0, BOTTOM = 1, LEFT = 2, RIGHT = 3 };

class PopupTooltip : public ClickableGenericButton {
 public:
  static thread_local PopupTooltip* sharedPopupTooltip;  // per thread, like the engine
  static constexpr float kPopSeconds = 0.3f;
  static constexpr float kCloseAfter = 0.15f;  // real seconds
  static constexpr float kRefitAfter = 0.1f;   // real seconds
  static constexpr float kGap = 0.2f;          // lane world units
  static constexpr float kLockPop = 1.1f;
  static constexpr float kLockPopSeconds = 0.2f;
  static constexpr int kWordsPerLine = 5;
  static constexpr Vec3 kParked{1000, 1000, 1};  // lane world units: far off screen

  RectTransform* bg = nullptr;
  UIText* TextTooltip = nullptr;
  Vec3 storedPost;
  EnumTooltipPosition storedAdjust = EnumTooltipPosition::BOTTOM;
  bool canclose = false;
  float timeDelay = 0;
  bool sizeFitterOn = true;  // the bubble follows its text's size
  Vec2 padding{28, 18};      // around the text, canvas units

  void ShowTooltip(std::string_view text);
  void ShowTooltip(std::string_view text, Vec3 worldPosition);
  void ShowTooltip(std::string_view text, Vec3 worldPosition, EnumTooltipPosition side);
  void ShowLockTooltip(int level, Vec3 worldPosition);
  void HidePopup();
  void ButtonClick(std::string_view what) override;

  void Awake() override;
  void OnDestroy() override;
  void Update(float dt) override;

  // Sizes the bubble around its text (while the size fitter is on).
  void RefitBubble();
  static std::string WrapText(std::string_view text);
  // Where the pointer is, in the tooltip's world space (interface: screen
  // units; otherwise depth 10 in front of the main camera).
  Vec3 PointerWorldPosition() const;

 private:
  void Place();
  // On an interface canvas, moves the placed bubble just far enough to lie
  // wholly on screen (a tooltip shown at the screen's edge).
  void KeepOnScreen();
  // Lane world units as this tooltip's world units.
  float WorldUnit() const;
};

class SimpleTooltipButton : public Behaviour {
 public:
  std::string stringTooltip;  // a word key
  EnumTooltipPosition tooltipPost = EnumTooltipPosition::TOP;
  bool OnPointerDown(const PointerEvent& event) override;
};

// The tooltip's layout under a canvas: "PopupTooltip" (a full-screen, see-
// through catcher of presses) over its bubble "bg" with the label
// "TextTooltip"; hidden until shown.
PopupTooltip* BuildPopupTooltip(Node* canvas);
