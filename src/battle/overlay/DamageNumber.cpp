/*
 * Runs the life of a pooled floating number, from its look through its flight and back to the
 * pool. Show sets text and colours and starts one move and the delayed fades; the end of the
 * text's fade calls Release. Release sets isavailable, the flag by which CanvasWorld picks a
 * number for reuse, so a number in flight is not taken.
 */
#include "battle/overlay/DamageNumber.h"

#include "platform/Node.h"
#include "platform/Random.h"
#include "ui/ExtensionMethod.h"
#include "ui/TweenManager.h"

#include <array>

namespace {

constexpr float kRise = 1.2f;
constexpr float kFlightTime = 0.8f;
// Delay plus fade, 0.4 + 0.4 s, equals the flight time. The end of the fade releases the number,
// so a shorter sum would cut the rise short and leave the move running on a number that is already
// free.
constexpr float kFadeDelay = 0.4f;
constexpr float kFadeTime = 0.4f;
constexpr float kSpread = 2.0f;

constexpr std::array<DamageNumberLook, 6> kLooks{{
    {EnumTextType::Damage, Color::FromBytes(253, 110, 110), Color::FromBytes(82, 0, 0), 60, true},
    {EnumTextType::Heal, Color::FromBytes(112, 253, 84), Color::FromBytes(6, 73, 23), 60, true},
    {EnumTextType::Mana, Color::FromBytes(237, 157, 247), Color::FromBytes(106, 36, 168), 40, false},
    {EnumTextType::Miss, Color::FromBytes(175, 175, 175), Color::FromBytes(93, 93, 93), 60, true},
    {EnumTextType::DamageWeakness, Color::FromBytes(253, 0, 0), Color::FromBytes(58, 0, 0), 70, true},
    {EnumTextType::Poison, Color::FromBytes(77, 181, 96), Color::FromBytes(49, 113, 89), 60, true},
}};

}  // namespace

const DamageNumberLook& LookOfDamageNumber(EnumTextType kind) {
  for (const DamageNumberLook& look : kLooks) {
    if (look.kind == kind) return look;
  }
  // A kind without a row looks like plain damage.
  return kLooks[0];
}

void DamageNumber::Bind() {
  if (bound) return;
  bound = true;
  Node* node = GetNode();
  if (!node) return;
  if (!thisText) {
    Node* text = node->FindChild("Text");
    thisText = text ? text->Get<UIText>() : node->Get<UIText>();
  }
  if (!TextShade) {
    if (Node* shade = node->FindChild("TextShade")) TextShade = shade->Get<UIText>();
  }
  if (thisText && !thisOutline) thisOutline = &thisText->outline;
  // Read once, before any fade: after a flight the alpha is 0, and that would then be restored as
  // the shadow's own.
  if (TextShade) shadeAlpha = TextShade->color.a;
}

void DamageNumber::Show(std::string_view what, float x, float y, EnumTextType tipe) {
  Bind();
  Node* node = GetNode();
  if (!node) return;
  isavailable = false;
  node->SetActive(true);
  node->SetLocalPosition(Vec3{x, y, 0});

  const DamageNumberLook& look = LookOfDamageNumber(tipe);
  if (thisText) {
    thisText->text.assign(what.data(), what.size());
    // Replaces the alpha as well, which undoes the fade of the previous flight.
    thisText->color = look.text;
    thisText->fontSize = look.fontSize;
  }
  if (thisOutline) {
    thisOutline->enabled = true;
    thisOutline->color = look.outline;
  }
  if (TextShade) {
    TextShade->text.assign(what.data(), what.size());
    TextShade->color.a = shadeAlpha;
    TextShade->fontSize = look.fontSize;
  }

  if (!TweenManager::SharedTweenManager) {
    // Nothing would ever finish the flight: the number is done at once.
    Release();
    return;
  }
  // From x = 5 a spreading number ends between 3 and 7; one that does not spread rises straight
  // up.
  float endX = look.spreads ? x + Random::Shared().RangeFloat(-kSpread, kSpread) : x;
  ExtensionMethod::MoveTo(node, Vec3{endX, y + kRise, 0}, kFlightTime);
  if (TextShade) ExtensionMethod::FadeTo(TextShade->GetNode(), 0, kFadeTime, kFadeDelay);
  // Without a text the node itself is faded, so the callback to Release still has a fade to hang
  // on.
  Node* textNode = thisText ? thisText->GetNode() : node;
  ExtensionMethod::FadeTo(textNode, 0, kFadeTime, kFadeDelay, [this] { Release(); });
}

void DamageNumber::Release() {
  if (Node* node = GetNode()) node->SetActive(false);
  isavailable = true;
}
