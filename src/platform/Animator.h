#pragma once
// The state an animation controller is driven by: named bool flags and
// triggers, as a unit model's controller has "Moving" and "Attack", "Dead"...
// Parameters are declared by the template (DefineBool / DefineTrigger); using
// an undeclared one logs a line and does nothing.
//
//   SetBool / GetBool          flags
//   SetTrigger / ResetTrigger  a trigger stays set until the animation takes
//                              it (ConsumeTrigger) or it is reset
//   TriggerCount(name)         how often it was fired since the last Rebind
//   LastTrigger()              the trigger fired most recently ("" = none)
//   Rebind()                   back to the initial state: flags to their
//                              declared values, triggers cleared (pooled units)
#include "platform/Component.h"
#include "platform/ComponentSlots.h"

#include <string>
#include <string_view>
#include <vector>

class Animator : public Component {
 public:
  static constexpr ComponentSlot kSlot = ComponentSlot::Animator;

  std::string controller;  // the controller's name (the model's animations)

  void DefineBool(std::string_view name, bool initial = false);
  void DefineTrigger(std::string_view name);
  bool HasParameter(std::string_view name) const { return Find(name) != nullptr; }

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  // Takes a set trigger (true) and clears it.
  bool ConsumeTrigger(std::string_view name);
  int TriggerCount(std::string_view name) const;
  const std::string& LastTrigger() const { return lastTrigger_; }

  void Rebind();

 private:
  struct Parameter {
    std::string name;
    bool isTrigger = false;
    bool value = false;    // flag value, or "trigger set"
    bool initial = false;
    int fired = 0;
  };
  Parameter* Find(std::string_view name);
  const Parameter* Find(std::string_view name) const;
  Parameter* FindKind(std::string_view name, bool trigger, const char* operation);

  std::vector<Parameter> parameters_;
  std::string lastTrigger_;
};
