/*
 * Runs the behaviours' Awake, Start, Update and LateUpdate calls and frees destroyed nodes.
 * Register and Unregister maintain a flat list in which each behaviour stores its own index, and
 * RunPass walks that list. Removal leaves a null hole, so takingPart_ equals the list size minus
 * holes_. Destruction has two steps: QueueDestroy marks and records a node, FlushDestroyed frees
 * it.
 */
#include "platform/SceneTree.h"

#include "platform/Log.h"

SceneTree::SceneTree() {
  updatables_.reserve(512);
  pendingDestroy_.reserve(64);
  sceneRoot_ = std::make_unique<Node>("Scene");
  persistentRoot_ = std::make_unique<Node>("DontDestroyOnLoad");
  for (Node* root : {sceneRoot_.get(), persistentRoot_.get()}) {
    root->isTreeRoot_ = true;
    root->tree_ = this;
  }
}

SceneTree::~SceneTree() {
  // Free the nodes while the lists they unregister from still exist.
  sceneRoot_.reset();
  persistentRoot_.reset();
}

void SceneTree::Register(Behaviour* behaviour) {
  if (!behaviour->awoken_) {
    // Set before the call, so a registration that Awake itself causes does not run Awake again.
    behaviour->awoken_ = true;
    behaviour->Awake();
    // Awake may have switched the node or the behaviour off.
    Node* node = behaviour->GetNode();
    if (!behaviour->enabled_ || !node->TakesPart() || behaviour->updateIndex_ >= 0) return;
  }
  // Compacting moves entries, so it must not happen while a pass is indexing them. With 10 entries
  // it takes 6 holes.
  if (passDepth_ == 0 && holes_ > 0 && holes_ * 2 > static_cast<int>(updatables_.size())) Compact();
  behaviour->updateIndex_ = static_cast<int32_t>(updatables_.size());
  updatables_.push_back(behaviour);
  ++takingPart_;
  behaviour->OnEnable();
}

// Does nothing for a behaviour that is not listed. The bookkeeping is finished before OnDisable
// runs, so the callback finds the behaviour already out.
void SceneTree::Unregister(Behaviour* behaviour, bool callOnDisable) {
  int32_t index = behaviour->updateIndex_;
  if (index < 0) return;
  // Nulled rather than erased, which keeps the indices of the others and of a running pass valid.
  updatables_[index] = nullptr;
  behaviour->updateIndex_ = -1;
  ++holes_;
  --takingPart_;
  if (callOnDisable) behaviour->OnDisable();
}

// Keeps the order and rewrites each moved behaviour's index.
void SceneTree::Compact() {
  size_t out = 0;
  for (size_t i = 0; i < updatables_.size(); ++i) {
    Behaviour* behaviour = updatables_[i];
    if (!behaviour) continue;
    behaviour->updateIndex_ = static_cast<int32_t>(out);
    updatables_[out++] = behaviour;
  }
  updatables_.resize(out);
  holes_ = 0;
}

template <typename Call>
void SceneTree::RunPass(Call call) {
  ++passDepth_;
  const size_t count = updatables_.size();  // later arrivals wait for the next pass
  for (size_t i = 0; i < count; ++i) {
    // Read anew at each step, since an earlier call in this pass may have nulled it.
    Behaviour* behaviour = updatables_[i];
    if (behaviour) call(behaviour);
  }
  // Only the outermost pass may close holes; an outer one would otherwise lose its place.
  if (--passDepth_ == 0 && holes_ > 0) Compact();
}

void SceneTree::RunUpdate(float dt) {
  RunPass([dt](Behaviour* behaviour) {
    // Start waits for the first update pass and comes right before the first Update.
    if (!behaviour->started_) {
      behaviour->started_ = true;
      behaviour->Start();
      if (behaviour->updateIndex_ < 0) return;  // Start switched it off
    }
    behaviour->Update(dt);
  });
}

void SceneTree::RunLateUpdate(float dt) {
  RunPass([dt](Behaviour* behaviour) {
    // A behaviour that joined after this frame's update pass has not started, so it is skipped.
    if (behaviour->started_) behaviour->LateUpdate(dt);
  });
}

void SceneTree::QueueDestroy(Node* node) {
  node->MarkDestroying();
  pendingDestroy_.push_back(NodeRef(node));
}

void SceneTree::FlushDestroyed() {
  // By index: an OnDestroy may destroy more nodes.
  for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
    Node* node = pendingDestroy_[i].GetEvenIfDestroying();
    if (!node) continue;  // freed with an ancestor already
    node->CallOnDestroy();
    if (Node* parent = node->Parent()) parent->TakeChild(node);  // freed here
  }
  pendingDestroy_.clear();
}

// The flush frees everything queued so far, including nodes queued from under the persistent root.
void SceneTree::ClearScene() {
  Node* root = sceneRoot_.get();
  for (int i = root->ChildCount() - 1; i >= 0; --i) root->Child(i)->Destroy();
  FlushDestroyed();
}

void SceneTree::DontDestroyOnLoad(Node* node) {
  if (!node || node->isTreeRoot_) return;
  if (node->Tree() != this) {
    Log::Warn("node '{}' is not in this scene tree", node->Name());
    return;
  }
  if (node->Parent() != persistentRoot_.get()) node->SetParent(persistentRoot_.get(), true);
}

namespace {
// An inactive child hides its whole subtree. A match is returned before its descendants or later
// siblings are looked at.
Node* FindActive(Node* node, std::string_view name) {
  for (int i = 0; i < node->ChildCount(); ++i) {
    Node* child = node->Child(i);
    if (!child->ActiveInHierarchy()) continue;
    if (child->Name() == name) return child;
    if (Node* found = FindActive(child, name)) return found;
  }
  return nullptr;
}
}  // namespace

Node* SceneTree::Find(std::string_view nameOrPath) const {
  bool isPath = nameOrPath.find('/') != std::string_view::npos;
  for (Node* root : {sceneRoot_.get(), persistentRoot_.get()}) {
    Node* found = isPath ? root->Find(nameOrPath) : FindActive(root, nameOrPath);
    // An inactive path match under the scene root does not end the search; the persistent root is
    // tried next.
    if (found && found->ActiveInHierarchy()) return found;
  }
  return nullptr;
}
