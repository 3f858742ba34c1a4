/*
 * Answers the particle code's questions about colours, monster elements and name seeds by asking
 * the art tables and copying the result into plain values.
 */
#include "services/particles/EffectPalette.h"

#include "services/art/CreatureTable.h"
#include "services/art/Palette.h"
#include "services/art/SpriteArt.h"

namespace {
EffectRgba From(const Colour& colour) { return {colour.r, colour.g, colour.b, colour.a}; }
}  // namespace

namespace EffectPalette {

EffectRgba ElementLight(enumElement element) { return From(ColoursOf(element).light); }
EffectRgba ElementBase(enumElement element) { return From(ColoursOf(element).base); }
EffectRgba Gold() { return From(Ink::Gold); }
EffectRgba Mana() { return From(Ink::Mana); }

enumElement MonsterElement(std::string_view prefabName, bool* boss) {
  const CreatureKind* kind = FindCreatureKind(prefabName);
  // Written for unknown names too, as false, so the caller's flag never keeps an old value; a null
  // pointer skips it.
  if (boss != nullptr) *boss = kind != nullptr && kind->boss;
  return kind != nullptr ? kind->element1 : enumElement::None;
}

uint32_t NameSeed(std::string_view name) { return HashText(name); }

}  // namespace EffectPalette
