/*
 * Gives game code one-line calls for animations and small display changes. An animation helper
 * packs its target into a vector or colour, picks the tween kind and moves the callback into
 * TweenManager, which plays the tween from then on. Overloads of one name can fill the spare
 * vector components differently, so swapping one for another may change the target as well as the
 * timing. The fade-in, fade-out and attack helpers also set a start value or a flag around that
 * call. The remaining helpers act at once on buttons, active flags, layers and rectangle offsets,
 * or reduce a text to a number.
 */
#include "ui/ExtensionMethod.h"

#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "ui/ClickableGenericButton.h"

using Kind = TweenEnum;

// --- scale ---------------------------------------------------------------------

void ExtensionMethod::ScaleTo(Node* node, float scale, float duration, float delay, Callback callback) {
  // The delayed form sends z as 0, while the form without a delay sends the scale itself: a scale
  // of 2 gives (2, 2, 0) here and (2, 2, 2) there. Adding or dropping a delay therefore changes
  // the z target too.
  TweenManager::CreateTween(node, Kind::SCALE, Vec3{scale, scale, 0}, duration, delay, std::move(callback));
}

void ExtensionMethod::ScaleTo(Node* node, float scale, float duration, Callback callback) {
  TweenManager::CreateTween(node, Kind::SCALE, Vec3{scale, scale, scale}, duration, std::move(callback));
}

void ExtensionMethod::ScaleTo(Node* node, Vec2 scale, float duration, float delay, Callback callback) {
  TweenManager::CreateTween(node, Kind::SCALE, Vec3{scale.x, scale.y, 1}, duration, delay, std::move(callback));
}

void ExtensionMethod::ScaleTo(Node* node, Vec2 scale, float duration, Callback callback) {
  TweenManager::CreateTween(node, Kind::SCALE, Vec3{scale.x, scale.y, 1}, duration, std::move(callback));
}

void ExtensionMethod::ScaleRebound(Node* node, float scale, float duration, Callback callback) {
  TweenManager::CreateTween(node, Kind::SCALE_REBOUND, Vec3{scale, scale, scale}, duration, std::move(callback));
}

void ExtensionMethod::ScaleRebound(Node* node, Vec2 scale, float duration, Callback callback) {
  TweenManager::CreateTween(node, Kind::SCALE_REBOUND, Vec3{scale.x, scale.y, 1}, duration, std::move(callback));
}

void ExtensionMethod::ScaleReboundToTarget(Node* node, Vec3 first, Vec3 second, float duration,
                                           Callback callback) {
  // The creating call takes a single target, so the second one is written onto the tween it
  // returns. A null result means there is nothing to write to, and second is dropped.
  if (TweenObject* tween = TweenManager::CreateTween(node, Kind::SCALE_REBOUND, first, duration, std::move(callback))) {
    tween->EndVariable_2 = second;
  }
}

// --- fade ------------------------------------------------------------------------

void ExtensionMethod::FadeTo(Node* node, float alpha, float duration, float delay, Callback callback) {
  // The alpha travels in x; y and z are only filler for this kind.
  TweenManager::CreateTween(node, Kind::FADE, Vec3{alpha, 0, 0}, duration, delay, std::move(callback));
}

void ExtensionMethod::FadeTo(Node* node, float alpha, float duration, Callback callback) {
  TweenManager::CreateTween(node, Kind::FADE, Vec3{alpha, 0, 0}, duration, std::move(callback));
}

void ExtensionMethod::FadeTo(const std::shared_ptr<Material>& material, float alpha, float duration,
                             Callback callback) {
  TweenManager::CreateTween(material, Kind::FADE, Vec3{alpha, 0, 0}, duration, std::move(callback));
}

namespace {
// Fades start from a set alpha on the image, else the text, else the sprite.
void SetStartAlpha(Node* node, float alpha) {
  if (node == nullptr) return;
  // The first component found wins and the others are left alone: on a node with both an image and
  // a text, the text keeps its alpha.
  if (auto* image = node->Get<UIImage>()) {
    image->color.a = alpha;
  } else if (auto* text = node->Get<UIText>()) {
    text->color.a = alpha;
  } else if (auto* sprite = node->Get<SpriteRenderer>()) {
    sprite->color.a = alpha;
  }
}
}  // namespace

void ExtensionMethod::FadeIn(Node* node, float duration, Callback callback) {
  // The start alpha has to be in place before the tween is made. A node at alpha 0.4 jumps to 0
  // first and does not carry on from 0.4.
  SetStartAlpha(node, 0);
  FadeTo(node, 1, duration, std::move(callback));
}

void ExtensionMethod::FadeOut(Node* node, float duration, Callback callback) {
  // The jump goes the other way here: a node already half faded returns to full alpha before it
  // fades out.
  SetStartAlpha(node, 1);
  FadeTo(node, 0, duration, std::move(callback));
}

// --- move ------------------------------------------------------------------------

void ExtensionMethod::MoveTo(Node* node, Vec3 position, float duration, Callback callback) {
  TweenManager::CreateTween(node, Kind::MOVE, position, duration, std::move(callback));
}

void ExtensionMethod::MoveTo(Node* node, Vec2 position, float duration, float delay, Callback callback) {
  TweenManager::CreateTween(node, Kind::MOVE, Vec3{position.x, position.y, 0}, duration, delay, std::move(callback));
}

void ExtensionMethod::MoveToWorldPosition(Node* node, Vec3 position, float duration, float delay,
                                          Callback callback) {
  TweenManager::CreateTween(node, Kind::MOVEWORLD, position, duration, delay, std::move(callback));
}

void ExtensionMethod::MoveToWorldPosition(Node* node, Vec3 position, float duration, Callback callback) {
  TweenManager::CreateTween(node, Kind::MOVEWORLD, position, duration, std::move(callback));
}

void ExtensionMethod::MoveAnchorPosition(Node* node, Vec2 position, float duration, Callback callback) {
  TweenManager::CreateTween(node, Kind::MOVEANCHOR, position, duration, std::move(callback));
}

void ExtensionMethod::MoveRebound(Node* node, Vec2 position, float duration, Callback callback) {
  TweenManager::CreateTween(node, Kind::MOVE_REBOUND, Vec3{position.x, position.y, 1}, duration, std::move(callback));
}

void ExtensionMethod::MoveReboundWorldPosition(Node* node, Vec2 position, float duration, Callback callback) {
  TweenManager::CreateTween(node, Kind::MOVEWORLD_REBOUND, Vec3{position.x, position.y, 1}, duration,
                            std::move(callback));
}

// --- rotate ------------------------------------------------------------------------

void ExtensionMethod::RotateTo(Node* node, float angle, float duration, float delay, Callback callback) {
  TweenManager::CreateTween(node, Kind::ROTATE, Vec3{angle, 0, 0}, duration, delay, std::move(callback));
}

void ExtensionMethod::RotateTo(Node* node, float angle, float duration, Callback callback) {
  // The angle goes into x, so a turn about another axis needs the Vec3 overload. As with scale, z
  // differs from the delayed form: 90 gives (90, 0, 1) here and (90, 0, 0) there.
  TweenManager::CreateTween(node, Kind::ROTATE, Vec3{angle, 0, 1}, duration, std::move(callback));
}

void ExtensionMethod::RotateTo(Node* node, Vec3 angles, float duration, float delay, Callback callback) {
  TweenManager::CreateTween(node, Kind::ROTATE, angles, duration, delay, std::move(callback));
}

void ExtensionMethod::RotateTo(Node* node, Vec3 angles, float duration, Callback callback) {
  TweenManager::CreateTween(node, Kind::ROTATE, angles, duration, std::move(callback));
}

void ExtensionMethod::RotateRebound(Node* node, float angle, float duration, float delay, Callback callback) {
  TweenManager::CreateTween(node, Kind::ROTATE_REBOUND, Vec3{angle, 0, 0}, duration, delay, std::move(callback));
}

void ExtensionMethod::RotateRebound(Node* node, float angle, float duration, Callback callback) {
  TweenManager::CreateTween(node, Kind::ROTATE_REBOUND, Vec3{angle, 0, 1}, duration, std::move(callback));
}

// --- colour ------------------------------------------------------------------------

void ExtensionMethod::ColorTo(Node* node, Color color, float duration, Callback callback) {
  TweenManager::CreateTweenColor(node, color, duration, 0, std::move(callback));
}

void ExtensionMethod::ColorTo(Node* node, Color color, float duration, float delay, Callback callback) {
  TweenManager::CreateTweenColor(node, color, duration, delay, std::move(callback));
}

// --- units -------------------------------------------------------------------------

void ExtensionMethod::CustomUnitAttack(Node* node, Vec2 position, float duration, Callback callback) {
  // Both attack helpers create the same tween kind with the same target; the isReversed flag, set
  // on the returned tween, is all that tells them apart. Each sets it explicitly, so neither
  // relies on the field's default.
  if (TweenObject* tween = TweenManager::CreateTween(node, Kind::CUSTOM_ATTACK_UNIT, Vec3{position.x, position.y, 1},
                                                     duration, std::move(callback))) {
    tween->isReversed = false;
  }
}

void ExtensionMethod::CustomEnemyAttack(Node* node, Vec2 position, float duration, Callback callback) {
  if (TweenObject* tween = TweenManager::CreateTween(node, Kind::CUSTOM_ATTACK_UNIT, Vec3{position.x, position.y, 1},
                                                     duration, std::move(callback))) {
    tween->isReversed = true;
  }
}

void ExtensionMethod::Shake(Node* node, Vec3 averageDistance, float duration, Callback callback) {
  // The three draws come from the shared random source in the order x, y, z. Reordering or
  // removing one would shift the numbers that later users of that source receive.
  RandomSource& random = Random::Shared();
  Vec3 kick;
  // With an average x of 10 the kick falls between 7 and 13; an average of 0 gives no kick on that
  // axis.
  kick.x = random.RangeFloat(averageDistance.x * 0.7f, averageDistance.x * 1.3f);
  kick.y = random.RangeFloat(averageDistance.y * 0.7f, averageDistance.y * 1.3f);
  // Drawn for the sake of the sequence of draws; a shake stays in its plane.
  kick.z = random.RangeFloat(averageDistance.z * 0.5f, averageDistance.z * 1.5f);
  TweenManager::CreateTween(node, Kind::SHAKE, kick, duration, std::move(callback));
}

// --- active flag ---------------------------------------------------------------------

void ExtensionMethod::DisableGameObject(Node* node, float seconds) {
  TweenManager::CreateTween(node, Kind::DISABLE, seconds);
}

void ExtensionMethod::EnableGameObject(Node* node, float seconds) {
  TweenManager::CreateTween(node, Kind::ENABLE, seconds);
}

// Delayed DisableGameObject and EnableGameObject calls are tweens of the node too, so a pending
// one is cancelled here and the node keeps its present active state.
void ExtensionMethod::ClearAllTween(Node* node) { TweenManager::RemoveAllTween(node); }

// --- small presentation helpers --------------------------------------------------------

void ExtensionMethod::ShowNotif(Node* node, bool on) {
  if (node == nullptr) return;
  Node* badge = node->FindChild("notif");
  // A null node is ignored silently, but a node without the badge child is logged by name, since
  // that points to a mistake in the scene's layout.
  if (badge == nullptr) {
    Log::Error("cannot find notif = {}", node->Name());
    return;
  }
  badge->SetActive(on);
}

void ExtensionMethod::EnableButton(Node* node) {
  if (node == nullptr) return;
  if (auto* button = node->Get<GenericButtonBehaviour>()) button->interactable = true;
  // The tint is set to plain white, not to whatever colour the image had before DisableButton, so
  // an image with its own tint loses it. The button and the image are each optional.
  if (auto* image = node->Get<UIImage>()) image->color = Color::FromBytes(255, 255, 255, 1);
}

void ExtensionMethod::DisableButton(Node* node) {
  if (node == nullptr) return;
  if (auto* button = node->Get<GenericButtonBehaviour>()) button->interactable = false;
  // The colour channels are given as bytes but the alpha as a fraction: dark grey at 0.9 opacity.
  if (auto* image = node->Get<UIImage>()) image->color = Color::FromBytes(80, 80, 80, 0.9f);
}

void ExtensionMethod::EnableButton(Node* node, bool state) {
  if (state) {
    EnableButton(node);
  } else {
    DisableButton(node);
  }
}

void ExtensionMethod::SetActive(UIImage* image, bool value) {
  // This switches the whole node that holds the component, so other components on the same node go
  // with it.
  if (image != nullptr && image->GetNode() != nullptr) image->GetNode()->SetActive(value);
}

void ExtensionMethod::SetActive(UIText* text, bool value) {
  if (text != nullptr && text->GetNode() != nullptr) text->GetNode()->SetActive(value);
}

void ExtensionMethod::SetActive(SpriteRenderer* sprite, bool value) {
  if (sprite != nullptr && sprite->GetNode() != nullptr) sprite->GetNode()->SetActive(value);
}

void ExtensionMethod::ChangeLayerByName(Node* node, std::string_view layerName) {
  if (node == nullptr) return;
  int layer = Layers::NameToLayer(layerName);
  // An unknown name leaves the node and its children on their present layers.
  if (layer < 0) return;  // NameToLayer has logged it
  node->SetLayer(layer);
  for (int i = 0; i < node->ChildCount(); ++i) node->Child(i)->SetLayer(layer);
}

// Only the sum matters, not the order, so different texts can share a number: "ab" and "ba" both
// give 97 + 98 = 195. An empty text gives 0.
int32_t ExtensionMethod::GetStringID(std::string_view text) {
  // Decode UTF-8; a code point above the basic plane counts as its two
  // UTF-16 surrogates. A malformed byte counts as U+FFFD.
  uint32_t sum = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    // The top bits of the lead byte give the sequence length; 0 marks a byte that cannot start a
    // sequence, such as a stray continuation byte.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    uint32_t point = 0xFFFD;
    if (length == 1) {
      point = lead;
    } else if (length > 1 && i + length <= text.size()) {
      // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and
      // 4. For the bytes C3 A9 this leaves 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
      point = lead & (0x7F >> length);
      for (int k = 1; k < length; ++k) {
        unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
          point = 0xFFFD;
          // Only the bytes before the offending one are consumed, so that byte is read again as a
          // possible lead. In C3 41, the C3 counts as U+FFFD and the 41 still counts as "A".
          length = k;
          break;
        }
        point = (point << 6) | (next & 0x3F);
      }
    } else {
      // A bad lead byte, or a sequence cut off by the end of the text, advances by one byte. The
      // step must never be 0, or the loop would not end.
      length = 1;
    }
    if (point >= 0x10000 && point <= 0x10FFFF) {
      // For U+1F600, v is 0xF600, which splits into 0xD83D and 0xDE00; both are added.
      uint32_t v = point - 0x10000;
      sum += 0xD800 + (v >> 10);
      sum += 0xDC00 + (v & 0x3FF);
    } else {
      sum += point;
    }
    i += static_cast<std::size_t>(length);
  }
  // The sum is kept unsigned so that a very long text wraps round instead of overflowing a signed
  // integer.
  return static_cast<int32_t>(sum);
}

RectTransform* ExtensionMethod::SetLeft(RectTransform* rect, float x) {
  // One call changes only one edge: the y of the same corner offset is read back and kept. The
  // rectangle is returned so that calls can be chained, and null passes through.
  if (rect != nullptr) rect->SetOffsetMin(Vec2{x, rect->OffsetMin().y});
  return rect;
}

RectTransform* ExtensionMethod::SetRight(RectTransform* rect, float x) {
  // The distance is counted inwards from the right edge, hence the sign: 20 stores an x offset of
  // -20.
  if (rect != nullptr) rect->SetOffsetMax(Vec2{-x, rect->OffsetMax().y});
  return rect;
}

RectTransform* ExtensionMethod::SetBottom(RectTransform* rect, float y) {
  if (rect != nullptr) rect->SetOffsetMin(Vec2{rect->OffsetMin().x, y});
  return rect;
}

RectTransform* ExtensionMethod::SetTop(RectTransform* rect, float y) {
  // Negated for the same reason as in SetRight: a positive y moves the top edge down, into the
  // parent.
  if (rect != nullptr) rect->SetOffsetMax(Vec2{rect->OffsetMax().x, -y});
  return rect;
}
