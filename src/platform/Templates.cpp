/*
 * Keeps a map from path to builder function and turns a path into a new node subtree on request.
 * Instantiate goes through Build, which hands over a free root, and then moves that root into the
 * parent. A failed build is logged and yields null.
 */
#include "platform/Templates.h"

#include "platform/Log.h"

void TemplateRegistry::Register(std::string_view path, Builder builder) {
  // An empty builder is dropped here, so an earlier one for the path stays and Build can call
  // whatever it finds.
  if (!builder) {
    Log::Debug("template '{}' registered without a builder, ignored", path);
    return;
  }
  builders_.insert_or_assign(std::string(path), std::move(builder));
}

bool TemplateRegistry::Contains(std::string_view path) const { return builders_.find(path) != builders_.end(); }

std::unique_ptr<Node> TemplateRegistry::Build(std::string_view path) const {
  auto found = builders_.find(path);
  if (found == builders_.end()) {
    Log::Warn("missing template '{}'", path);
    return nullptr;
  }
  std::unique_ptr<Node> root = found->second();
  if (!root) {
    Log::Warn("template '{}' built nothing", path);
    return nullptr;
  }
  if (root->Name().empty() || root->Name() == "Node") {
    // "Battle/PrefabMonster/FireDragon" gives "FireDragon"; a path without a slash is used whole.
    size_t slash = path.rfind('/');
    root->SetName(slash == std::string_view::npos ? path : path.substr(slash + 1));
  }
  return root;
}

Node* TemplateRegistry::Instantiate(std::string_view path, Node* parent) const {
  if (!parent) {
    Log::Warn("template '{}' instantiated without a parent", path);
    return nullptr;
  }
  std::unique_ptr<Node> root = Build(path);
  if (!root) return nullptr;
  root->SetLocalScale(1);
  return parent->AddChild(std::move(root));
}

std::vector<std::string> TemplateRegistry::Paths() const {
  std::vector<std::string> paths;
  paths.reserve(builders_.size());
  for (const auto& [path, builder] : builders_) paths.push_back(path);
  return paths;
}
