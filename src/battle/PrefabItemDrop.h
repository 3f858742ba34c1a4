#pragma once
// A pick-up left by a killed enemy; waits on the field until the player taps
// it. Type 0 (mana) is the only kind with an effect.
#include "platform/Component.h"

class PrefabItemDrop : public Behaviour {
 public:
  int ItemAmount = 0;
  int ItemDropType = 0;

  void Ctr();
  // The player's tap.
  void PickUp();
  bool OnPointerDown(const PointerEvent& event) override;
};
