#pragma once
// Creating a kind by its class name: one registry per base class (monsters,
// items, stages, events) from name to factory. Names are looked up with white
// space removed, so "Fire Dragon" finds "FireDragon".
//
// Kinds register from an explicit function, never from static initialisers:
// objects in a static library that nothing references are dropped by the
// linker, and their registration with them.
#include "platform/Log.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

std::string RemoveWhitespaceText(std::string_view text);

template <typename Base>
class ClassRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Base>()>;

  explicit ClassRegistry(std::string kindLabel) : kindLabel_(std::move(kindLabel)) {}

  void Register(const std::string& className, Factory factory) {
    if (factories_.emplace(className, std::move(factory)).second) order_.push_back(className);
  }

  bool Contains(std::string_view name) const { return factories_.count(RemoveWhitespaceText(name)) > 0; }

  // A new object of the named kind, or nothing (with a log line) when the name
  // is unknown.
  std::unique_ptr<Base> Create(std::string_view name) const {
    auto found = factories_.find(RemoveWhitespaceText(name));
    if (found == factories_.end()) {
      Log::Debug("unknown {} class '{}'", kindLabel_, name);
      return nullptr;
    }
    return found->second();
  }

  // Class names in registration order.
  const std::vector<std::string>& Names() const { return order_; }

 private:
  std::string kindLabel_;
  std::map<std::string, Factory, std::less<>> factories_;
  std::vector<std::string> order_;
};
