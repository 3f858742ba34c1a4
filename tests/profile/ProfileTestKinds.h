#pragma once
// A small event kind for the profile's tests (the real kinds live above the
// profile layer). It counts EventLoaded calls.
#include "profile/EventParent.h"

#include <memory>
#include <string>

class TestGiftEvent : public _EventParent {
 public:
  TestGiftEvent() { EventName = "Test Gift"; }
  std::string ClassName() const override { return "TestGiftEvent"; }
  std::unique_ptr<_EventParent> Clone() const override { return std::make_unique<TestGiftEvent>(*this); }
  void EventLoaded() override { ++loadedCalls; }
  int loadedCalls = 0;
};

inline void RegisterTestEventKinds() {
  GameEventRegistry().Register("TestGiftEvent", [] { return std::make_unique<TestGiftEvent>(); });
}
