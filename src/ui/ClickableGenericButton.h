#pragma once
// The base of every screen and control that reacts to buttons: a tap on a
// node carrying a GenericButtonBehaviour calls ButtonClick with that node's
// name on the nearest ClickableGenericButton at or above it.
#include "platform/Component.h"

#include <string_view>

class ClickableGenericButton : public Behaviour {
 public:
  virtual void ButtonClick(std::string_view what) = 0;
};

// Makes its node a button of the nearest ClickableGenericButton above it.
class GenericButtonBehaviour : public Behaviour {
 public:
  bool interactable = true;
  bool OnPointerDown(const PointerEvent& event) override;
  void OnPointerClick(const PointerEvent& event) override;
};
