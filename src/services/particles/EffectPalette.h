#pragma once
// The art's colours and creature elements, as the particle recipes need
// them. A bridge of its own: the art's drawing types cannot share a
// translation unit with the engine's vector types.
#include "rules/Enums.h"

#include <cstdint>
#include <string_view>

struct EffectRgba {
  float r = 1, g = 1, b = 1, a = 1;
};

namespace EffectPalette {
EffectRgba ElementLight(enumElement element);
EffectRgba ElementBase(enumElement element);
EffectRgba Gold();
EffectRgba Mana();
// The first element of a monster kind by prefab name (None when unknown),
// and whether it is a boss.
enumElement MonsterElement(std::string_view prefabName, bool* boss);
// The seed of an effect's randomness: a hash of its name.
uint32_t NameSeed(std::string_view name);
}  // namespace EffectPalette
