/*
 * Connects a behaviour to the scene tree's update list and to the shared scheduler. Enabling or
 * disabling registers or unregisters it when its node takes part, and delayed calls are filed with
 * the behaviour as owner, so they can be cancelled or queried by name or all together. Without a
 * scheduler, new calls are dropped with a debug line, cancelling does nothing and queries answer
 * false.
 */
#include "platform/Component.h"

#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/SceneTree.h"

Behaviour::~Behaviour() {
  // A component's delayed calls must not outlive it.
  if (Scheduler* scheduler = Scheduler::Shared()) scheduler->CancelAll(this);
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Node* node = GetNode();
  // Off the tree just the flag changes.
  if (!node || !node->TakesPart()) return;
  // The index shows whether the behaviour is already in the update list, which keeps it from being
  // registered or removed twice.
  if (enabled && updateIndex_ < 0) {
    node->Tree()->Register(this);
  } else if (!enabled && updateIndex_ >= 0) {
    node->Tree()->Unregister(this, true);
  }
}

namespace {
Scheduler* SchedulerFor(std::string_view name) {
  Scheduler* scheduler = Scheduler::Shared();
  if (!scheduler) Log::Debug("no scheduler running; call '{}' dropped", name);
  return scheduler;
}
}  // namespace

void Behaviour::Invoke(std::string_view name, float delay, Scheduler::Callback fn, Clock clock) {
  if (Scheduler* scheduler = SchedulerFor(name)) scheduler->Schedule(this, name, delay, std::move(fn), clock);
}

void Behaviour::InvokeRepeating(std::string_view name, float delay, float interval, Scheduler::Callback fn,
                                Clock clock) {
  if (Scheduler* scheduler = SchedulerFor(name)) {
    scheduler->ScheduleRepeating(this, name, delay, interval, std::move(fn), clock);
  }
}

void Behaviour::CancelInvoke() {
  if (Scheduler* scheduler = Scheduler::Shared()) scheduler->CancelAll(this);
}

void Behaviour::CancelInvoke(std::string_view name) {
  if (Scheduler* scheduler = Scheduler::Shared()) scheduler->Cancel(this, name);
}

bool Behaviour::IsInvoking(std::string_view name) const {
  Scheduler* scheduler = Scheduler::Shared();
  return scheduler && scheduler->IsPending(this, name);
}

bool Behaviour::IsInvoking() const {
  Scheduler* scheduler = Scheduler::Shared();
  return scheduler && scheduler->IsPending(this);
}
