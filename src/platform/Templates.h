#pragma once
// Object templates by resource path ("Battle/PrefabMonster/FireDragon"): each
// path maps to a builder that makes a fresh node subtree.
//
//   Register(path, builder)      a later registration of a path replaces it
//   Contains(path)
//   Build(path)                  the free subtree, or nothing
//   Instantiate(path, parent)    built, placed under parent at scale 1 (its
//                                local position and rotation as built), and
//                                returned; its root is named after the last
//                                part of the path when the builder left the
//                                default name
// A path without a template is a content error: a warning goes to the log
// and the result is nothing.
#include "platform/Node.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TemplateRegistry {
 public:
  using Builder = std::function<std::unique_ptr<Node>()>;

  void Register(std::string_view path, Builder builder);
  bool Contains(std::string_view path) const;
  std::unique_ptr<Node> Build(std::string_view path) const;
  Node* Instantiate(std::string_view path, Node* parent) const;
  std::vector<std::string> Paths() const;
  void Clear() { builders_.clear(); }

 private:
  std::map<std::string, Builder, std::less<>> builders_;
};
