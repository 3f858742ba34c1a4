/*
 * Keeps named flags and triggers in one small list that is searched linearly by name. The setters
 * go through a lookup that also checks the kind and logs a mismatch, while the readers use the
 * plain lookup and answer false or 0 without a log line. Definitions come first, because setting a
 * name does not create it. Firing a trigger sets its value, its count and the last trigger name
 * together, and a rebind resets all three.
 */
#include "platform/Animator.h"

#include "platform/Log.h"
#include "platform/Node.h"

namespace {
const char* OwnerName(const Component& component) {
  return component.GetNode() ? component.GetNode()->Name().c_str() : "(no node)";
}
}  // namespace

Animator::Parameter* Animator::Find(std::string_view name) {
  for (Parameter& parameter : parameters_) {
    if (parameter.name == name) return &parameter;
  }
  return nullptr;
}

const Animator::Parameter* Animator::Find(std::string_view name) const {
  return const_cast<Animator*>(this)->Find(name);
}

// A name defined as the other kind counts as unknown here, so a flag cannot be fired and a trigger
// cannot be set as a flag.
Animator::Parameter* Animator::FindKind(std::string_view name, bool trigger, const char* operation) {
  Parameter* parameter = Find(name);
  if (!parameter || parameter->isTrigger != trigger) {
    Log::Debug("animator of '{}': {} on unknown {} '{}'", OwnerName(*this), operation, trigger ? "trigger" : "flag",
               name);
    return nullptr;
  }
  return parameter;
}

void Animator::DefineBool(std::string_view name, bool initial) {
  Parameter* parameter = Find(name);
  // Growing the vector may move the parameters, so a pointer from an earlier lookup must not be
  // kept across a definition.
  if (!parameter) parameter = &parameters_.emplace_back();
  parameter->name.assign(name.data(), name.size());
  parameter->isTrigger = false;
  parameter->value = parameter->initial = initial;
}

void Animator::DefineTrigger(std::string_view name) {
  Parameter* parameter = Find(name);
  if (!parameter) parameter = &parameters_.emplace_back();
  parameter->name.assign(name.data(), name.size());
  parameter->isTrigger = true;
  parameter->value = parameter->initial = false;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Parameter* parameter = FindKind(name, false, "SetBool")) parameter->value = value;
}

bool Animator::GetBool(std::string_view name) const {
  const Parameter* parameter = Find(name);
  return parameter && !parameter->isTrigger && parameter->value;
}

void Animator::SetTrigger(std::string_view name) {
  if (Parameter* parameter = FindKind(name, true, "SetTrigger")) {
    parameter->value = true;
    // Counts calls, not takes: two SetTrigger calls before one ConsumeTrigger give a count of 2,
    // but just one successful take.
    ++parameter->fired;
    lastTrigger_ = parameter->name;
  }
}

void Animator::ResetTrigger(std::string_view name) {
  if (Parameter* parameter = FindKind(name, true, "ResetTrigger")) parameter->value = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const Parameter* parameter = Find(name);
  return parameter && parameter->isTrigger && parameter->value;
}

bool Animator::ConsumeTrigger(std::string_view name) {
  Parameter* parameter = Find(name);
  if (!parameter || !parameter->isTrigger || !parameter->value) return false;
  parameter->value = false;
  return true;
}

int Animator::TriggerCount(std::string_view name) const {
  const Parameter* parameter = Find(name);
  return parameter ? parameter->fired : 0;
}

void Animator::Rebind() {
  for (Parameter& parameter : parameters_) {
    parameter.value = parameter.initial;
    parameter.fired = 0;
  }
  lastTrigger_.clear();
}
