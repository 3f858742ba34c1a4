#pragma once
// The base of the timed events kept in the profile. This is the saved part
// of an event (start, end, name) and the hooks the profile itself needs; the
// event framework adds its behaviour on top. Event kinds register in
// GameEventRegistry() under their class name, so the profile file can
// re-create them by "$type"; a kind that is not registered is kept as raw
// JSON and written back unchanged (KeptProfileEntry).
#include "platform/Registry.h"

#include <memory>
#include <string>

class _EventParent {
 public:
  virtual ~_EventParent() = default;

  int MinuteStart = 0;   // game minutes
  int MinuteEnded = 0;   // game minutes
  std::string EventName;

  // The registered class name written as "$type" (e.g. "DailyLoginGift").
  virtual std::string ClassName() const = 0;
  virtual std::unique_ptr<_EventParent> Clone() const = 0;
  // Told once after the profile holding it was loaded.
  virtual void EventLoaded() {}
};

ClassRegistry<_EventParent>& GameEventRegistry();
