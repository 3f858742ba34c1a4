#pragma once
// Drawable components. Plain data the renderer reads; the game writes them.
//
//   SpriteRenderer  sprite (resource path), color, sortingOrder, flipX
//   UIImage         sprite, color, fillAmount (0..1, drawn clamped), raycastTarget
//                   (false: pointer hit tests see through it)
//   UIText          text, color, fontSize, alignment, outline, shadow,
//                   richText (colour/bold/italic tags, see RichText.h),
//                   raycastTarget
#include "platform/Component.h"
#include "platform/ComponentSlots.h"
#include "platform/Math.h"

#include <string>

class SpriteRenderer : public Component {
 public:
  static constexpr ComponentSlot kSlot = ComponentSlot::SpriteRenderer;

  std::string sprite;
  Color color = Color::White();
  int sortingOrder = 0;
  bool flipX = false;
  bool enabled = true;
};

class UIImage : public Component {
 public:
  static constexpr ComponentSlot kSlot = ComponentSlot::UIImage;

  std::string sprite;
  Color color = Color::White();
  float fillAmount = 1;
  bool raycastTarget = true;
  bool enabled = true;
};

enum class TextAlignment : int {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

struct TextEffect {
  bool enabled = false;
  Color color = Color::Black();
  Vec2 distance{1, -1};
};

class UIText : public Component {
 public:
  static constexpr ComponentSlot kSlot = ComponentSlot::UIText;

  std::string text;
  Color color = Color::White();
  int fontSize = 14;
  TextAlignment alignment = TextAlignment::MiddleCenter;
  TextEffect outline;
  TextEffect shadow;
  bool richText = true;
  bool raycastTarget = true;
  bool enabled = true;
};
