#pragma once
// Scenes by name ("Scenes/SceneMain", "Scenes/SceneBattle"): each is a
// builder that fills the scene root.
//
//   Register(name, builder)
//   LoadScene(name)     asks for the scene; the loop loads it at the end of
//                       the current frame (so the caller's frame finishes on
//                       the old scene). Unknown names log and return false.
//   LoadSceneNow(name)  loads at once (start-up, tests); asked for inside a
//                       frame it waits for the frame's end like LoadScene
//   ActiveScene()       name of the loaded scene, "" before the first
//   AddLoadedListener(owner, fn) / RemoveLoadedListeners(owner)
//                       told the name after every load
// Loading destroys every node under the scene root (their behaviours get
// OnDisable and OnDestroy, their delayed calls are cancelled) and builds
// the new scene; nodes under the persistent root stay as they are.
#include "platform/SceneTree.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class SceneManager {
 public:
  using Builder = std::function<void(Node& sceneRoot)>;
  using Listener = std::function<void(const std::string& sceneName)>;

  explicit SceneManager(SceneTree& tree) : tree_(tree) {}

  void Register(std::string_view name, Builder builder);
  bool Contains(std::string_view name) const { return builders_.find(name) != builders_.end(); }
  bool LoadScene(std::string_view name);
  bool LoadSceneNow(std::string_view name);
  bool IsLoadPending() const { return !pending_.empty(); }
  const std::string& ActiveScene() const { return active_; }
  int LoadCount() const { return loadCount_; }

  void AddLoadedListener(const void* owner, Listener listener);
  void RemoveLoadedListeners(const void* owner);

  // The loop: performs a requested load.
  void ApplyPendingLoad();

 private:
  SceneTree& tree_;
  std::map<std::string, Builder, std::less<>> builders_;
  std::vector<std::pair<const void*, Listener>> listeners_;
  std::string active_;
  std::string pending_;
  int loadCount_ = 0;
};
