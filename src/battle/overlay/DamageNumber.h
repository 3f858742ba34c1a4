#pragma once
// One floating number over the lane (damage, healing, mana, a miss ...):
// it rises 1.2 units over 0.8 s, drifting sideways for every kind but mana,
// and fades out over its last 0.4 s. Numbers are pooled by the world
// overlay (CanvasWorld): a finished number hides and waits to be reused.
#include "battle/BattleServices.h"
#include "platform/Component.h"
#include "platform/Graphics.h"

#include <string_view>

class DamageNumber : public Behaviour {
 public:
  using EnumTextType = ::EnumTextType;

  UIText* thisText = nullptr;      // the number
  UIText* TextShade = nullptr;     // its shadow copy, drawn behind it
  TextEffect* thisOutline = nullptr;  // the number's outline
  bool isavailable = true;         // free for the next number

  // Finds the texts on the template's children when the template did not
  // wire them ("Text" and "TextShade").
  void Bind();
  // Shows `what` at (x, y) in the overlay's space and starts its flight.
  void Show(std::string_view what, float x, float y, EnumTextType tipe);
  // Hides it and gives it back to the pool.
  void Release();

 private:
  float shadeAlpha = 1;  // the shadow's own opacity, restored at each start
  bool bound = false;
};

// How each kind of number looks: one row per kind.
struct DamageNumberLook {
  EnumTextType kind;
  Color text;
  Color outline;
  int fontSize;
  bool spreads;  // drifts by a random -2..2 in x while it rises
};
const DamageNumberLook& LookOfDamageNumber(EnumTextType kind);
