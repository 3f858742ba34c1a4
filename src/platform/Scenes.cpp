/*
 * Maps scene names to builders and switches between scenes. LoadScene only notes the name, and
 * ApplyPendingLoad later passes it to LoadSceneNow, which clears the old scene, runs the builder
 * and then tells the listeners.
 */
#include "platform/Scenes.h"

#include "platform/Log.h"

void SceneManager::Register(std::string_view name, Builder builder) {
  builders_.insert_or_assign(std::string(name), std::move(builder));
}

bool SceneManager::LoadScene(std::string_view name) {
  if (!Contains(name)) {
    Log::Warn("unknown scene '{}'", name);
    return false;
  }
  // One request is kept, so a later one replaces it.
  pending_.assign(name.data(), name.size());
  return true;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
  auto found = builders_.find(name);
  if (found == builders_.end()) {
    Log::Warn("unknown scene '{}'", name);
    return false;
  }
  if (tree_.InFrame()) {
    // Freeing the scene under a running update or delayed call would pull
    // nodes (and the caller itself) from under it.
    Log::Warn("scene '{}' requested during a frame; loading it at the end of the frame", name);
    pending_.assign(name.data(), name.size());
    return true;
  }
  // An immediate load drops an older request, while one made by the builder or a listener below
  // survives.
  pending_.clear();
  tree_.ClearScene();
  // Set before the builder runs, so it already sees the new name.
  active_ = found->first;
  ++loadCount_;
  Log::Debug("loading scene '{}'", active_);
  if (found->second) found->second(*tree_.SceneRoot());
  // Copy: a listener may add or remove listeners.
  auto listeners = listeners_;
  for (auto& [owner, listener] : listeners) listener(active_);
  return true;
}

void SceneManager::ApplyPendingLoad() {
  if (pending_.empty()) return;
  // Taken into a local because LoadSceneNow clears pending_ while still using its argument.
  std::string name = std::move(pending_);
  pending_.clear();
  LoadSceneNow(name);
}

void SceneManager::AddLoadedListener(const void* owner, Listener listener) {
  if (listener) listeners_.emplace_back(owner, std::move(listener));
}

void SceneManager::RemoveLoadedListeners(const void* owner) {
  std::erase_if(listeners_, [owner](const auto& entry) { return entry.first == owner; });
}
