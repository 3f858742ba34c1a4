/*
 * Builds the scene tree's nodes: ownership of children, activation, cached world transforms,
 * behaviour lookup and generation-checked handles. Attaching goes through InsertChild, which ends
 * in RefreshHierarchyState; that compares a node's old tree and active state with the new ones,
 * stops or starts its behaviours and recurses. Transform setters mark a subtree dirty, and World()
 * recomputes on demand from the parent. Destruction marks and stops first, then calls OnDestroy,
 * then frees. The handle table is per thread, so a node must be created, looked up through handles
 * and freed on the same thread.
 */
#include "platform/Node.h"

#include "platform/Log.h"
#include "platform/SceneTree.h"

#include <algorithm>

// --- node handles --------------------------------------------------------------
// Every node owns one slot of this table while it exists; a handle stores the
// slot and its generation, which is bumped when the node goes away.
namespace {
// The generation starts at 1, while an empty NodeRef holds 0. nextFree has meaning only while the
// slot is on the free list.
struct RefSlot {
  Node* node = nullptr;
  uint32_t generation = 1;
  uint32_t nextFree = NodeRefFreeEnd();
  static constexpr uint32_t NodeRefFreeEnd() { return 0xFFFFFFFFu; }
};

// Released slots form a linked list through nextFree, and the last one released is reused first.
// Handles store an index, not a pointer, because the vector may move its slots when it grows.
struct RefTable {
  std::vector<RefSlot> slots;
  uint32_t freeHead = RefSlot::NodeRefFreeEnd();

  uint32_t Acquire(Node* node) {
    uint32_t index;
    if (freeHead != RefSlot::NodeRefFreeEnd()) {
      index = freeHead;
      freeHead = slots[index].nextFree;
    } else {
      index = static_cast<uint32_t>(slots.size());
      slots.emplace_back();
    }
    slots[index].node = node;
    return index;
  }
  void Release(uint32_t index) {
    slots[index].node = nullptr;
    // Makes handles to the old node stale. With a node in slot 5 at generation 1, release raises
    // it to 2, so a handle holding (5, 1) stays empty even after a new node takes slot 5.
    ++slots[index].generation;
    slots[index].nextFree = freeHead;
    freeHead = index;
  }
};

RefTable& Refs() {
  static thread_local RefTable table;
  return table;
}

// Shared by the Find functions: the next '/'-separated part of a path.
std::string_view NextPart(std::string_view& path) {
  // "A/B" returns "A" and leaves "B". Without a slash the whole rest is returned and path becomes
  // empty, which ends the loop in Find.
  size_t slash = path.find('/');
  std::string_view part = path.substr(0, slash);
  path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  return part;
}
}  // namespace

NodeRef::NodeRef(const Node* node) {
  if (!node) return;
  index_ = node->refIndex_;
  generation_ = Refs().slots[index_].generation;
}

Node* NodeRef::GetEvenIfDestroying() const {
  if (index_ == kNone) return nullptr;
  // The index needs no range check because slots are reused but not removed from the table.
  const RefSlot& slot = Refs().slots[index_];
  return slot.generation == generation_ ? slot.node : nullptr;
}

Node* NodeRef::Get() const {
  Node* node = GetEvenIfDestroying();
  return node && !node->destroying_ ? node : nullptr;
}

// --- lifetime ------------------------------------------------------------------

Node::Node(std::string_view name) : name_(name) { refIndex_ = Refs().Acquire(this); }

Node::~Node() {
  // Children first, while this node (their parent) is still whole.
  while (!children_.empty()) children_.pop_back();
  // An updateIndex_ of 0 or more means the behaviour is registered with the tree, so it has to
  // leave the tree before it is freed below.
  if (tree_) {
    for (auto& behaviour : behaviours_) {
      if (behaviour->updateIndex_ >= 0) tree_->Unregister(behaviour.get(), false);
    }
  }
  behaviours_.clear();
  // Released last, so the slot still points to this node while its children and behaviours are
  // being destroyed.
  Refs().Release(refIndex_);
}

void Node::Destroy() {
  if (destroying_) return;
  if (isTreeRoot_) {
    Log::Warn("node '{}' is a scene root and cannot be destroyed", name_);
    return;
  }
  if (tree_) {
    tree_->QueueDestroy(this);
    return;
  }
  // Outside a tree there is no frame to wait for.
  MarkDestroying();
  // Runs after marking, so an OnDestroy that calls Destroy on this node again returns at once. A
  // node without a parent is only marked here; freeing it is left to its owner.
  CallOnDestroy();
  if (parent_) {
    parent_->TakeChild(this);  // the returned owner frees this node
  }
}

void Node::MarkDestroying() {
  SceneTree* tree = tree_;
  // Read before destroying_ is set, since TakesPart is false from then on and the behaviours would
  // not be stopped.
  bool wasTakingPart = TakesPart();
  destroying_ = true;
  if (wasTakingPart) StopBehaviours(tree);
  // Nothing of a destroyed node runs again, not even a call due later in
  // this same frame.
  if (Scheduler* scheduler = Scheduler::Shared()) {
    for (auto& behaviour : behaviours_) scheduler->CancelAll(behaviour.get());
  }
  for (auto& child : children_) {
    if (!child->destroying_) child->MarkDestroying();
  }
}

// Parents are told before their children, and behaviours that were not awoken are skipped. The
// index loops stay valid if a callback adds a behaviour or child.
void Node::CallOnDestroy() {
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    if (behaviours_[i]->awoken_) behaviours_[i]->OnDestroy();
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->CallOnDestroy();
}

// --- active flags --------------------------------------------------------------

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshHierarchyState();
}

void Node::RefreshHierarchyState(bool force) {
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  SceneTree* tree = parent_ ? parent_->tree_ : (isTreeRoot_ ? tree_ : nullptr);
  bool newActive = activeSelf_ && parentActive;
  bool activeChanged = newActive != activeInHierarchy_;
  bool treeChanged = tree != tree_;
  // Descendants depend on this node only through these two values, so if neither changed the
  // subtree can be skipped. Example: activating a parent leaves a child with its own flag off
  // inactive, and nothing below that child is visited.
  if (!activeChanged && !treeChanged && !force) return;

  // Kept because tree_ is overwritten before the behaviours are stopped, and they must leave the
  // tree they were registered with.
  SceneTree* oldTree = tree_;
  bool wasTakingPart = TakesPart();
  activeInHierarchy_ = newActive;
  tree_ = tree;
  bool takesPart = TakesPart();
  // A change of tree stops in the old one and starts in the new one; a change of the active flag
  // does just one of the two. If neither changed, a forced refresh leaves this node's behaviours
  // alone.
  if (wasTakingPart && (treeChanged || !takesPart)) StopBehaviours(oldTree);
  if (takesPart && (treeChanged || !wasTakingPart)) StartBehaviours();
  // By index: an OnEnable may add children.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshHierarchyState(treeChanged || force);
}

void Node::StartBehaviours() {
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* behaviour = behaviours_[i].get();
    if (!behaviour->enabled_ || behaviour->updateIndex_ >= 0) continue;
    if (!TakesPart()) return;  // an earlier OnEnable switched the node off
    tree_->Register(behaviour);
  }
}

void Node::StopBehaviours(SceneTree* tree) {
  if (!tree) return;
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* behaviour = behaviours_[i].get();
    if (behaviour->updateIndex_ >= 0) tree->Unregister(behaviour, true);
  }
}

// --- tree ----------------------------------------------------------------------

Node* Node::Child(int index) const {
  if (index < 0 || index >= ChildCount()) {
    Log::Debug("node '{}' has no child {}", name_, index);
    return nullptr;
  }
  return children_[index].get();
}

// Restores the rule that siblingIndex_ equals the position in children_. TakeChild, SetParent and
// SetSiblingIndex use that number to find the node, so it has to run after each shift.
void Node::RenumberChildren(int from) {
  for (int i = std::max(from, 0); i < ChildCount(); ++i) children_[i]->siblingIndex_ = i;
}

void Node::InsertChild(std::unique_ptr<Node> child, int index) {
  index = std::clamp(index, 0, ChildCount());
  Node* raw = child.get();
  // Must be set before the refresh below, which reads the parent's tree and active state. The
  // transform is also marked dirty first, so callbacks started by the refresh see the world
  // position under the new parent.
  raw->parent_ = this;
  children_.insert(children_.begin() + index, std::move(child));
  RenumberChildren(index);
  raw->MarkTransformDirty();
  raw->RefreshHierarchyState();
}

// Hands ownership to the caller; dropping the result frees the child and its subtree. The refresh
// runs with no parent set, so the behaviours stop before the node is returned.
std::unique_ptr<Node> Node::TakeChild(Node* child) {
  int index = child->siblingIndex_;
  if (index < 0 || index >= ChildCount() || children_[index].get() != child) {
    Log::Error("node '{}' is not a child of '{}'", child->name_, name_);
    return nullptr;
  }
  std::unique_ptr<Node> owned = std::move(children_[index]);
  children_.erase(children_.begin() + index);
  RenumberChildren(index);
  owned->parent_ = nullptr;
  owned->siblingIndex_ = 0;
  owned->MarkTransformDirty();
  owned->RefreshHierarchyState();
  return owned;
}

// Takes ownership even when it refuses: a rejected child is freed on return, so the caller's
// pointer to it must not be used after a null result.
Node* Node::AddChild(std::unique_ptr<Node> child, bool worldPositionStays) {
  if (!child) return nullptr;
  if (child->parent_ || child->isTreeRoot_) {
    Log::Error("node '{}' already has a parent", child->name_);
    return nullptr;
  }
  if (destroying_) {
    Log::Warn("node '{}' is being destroyed; '{}' not added", name_, child->name_);
    return nullptr;
  }
  if (IsChildOf(child.get())) {
    Log::Error("node '{}' cannot become a child of its own descendant", child->name_);
    return nullptr;
  }
  // Read before InsertChild, which marks the transform dirty so that it is next computed under the
  // new parent.
  Vec3 worldPosition = child->Position();
  Quat worldRotation = child->Rotation();
  Node* raw = child.get();
  InsertChild(std::move(child), ChildCount());
  // Position and rotation are restored but local scale is left as it was, so the world scale may
  // change with the parent.
  if (worldPositionStays) {
    raw->SetPosition(worldPosition);
    raw->SetRotation(worldRotation);
  }
  return raw;
}

Node* Node::CreateChild(std::string_view name) { return AddChild(std::make_unique<Node>(name)); }

void Node::SetParent(Node* newParent, bool worldPositionStays) {
  if (!parent_) {
    Log::Error("node '{}' has no parent; use AddChild to give it one", name_);
    return;
  }
  // parent_ is not null here, so a null newParent does nothing, while the current parent just
  // moves this node to the last place.
  if (!newParent || newParent == parent_) {
    if (newParent == parent_) SetAsLastSibling();
    return;
  }
  if (destroying_ || newParent->destroying_) {
    Log::Warn("node '{}' cannot move while being destroyed", name_);
    return;
  }
  if (newParent->IsChildOf(this)) {
    Log::Error("node '{}' cannot become a child of its own descendant", name_);
    return;
  }
  Vec3 worldPosition = Position();
  Quat worldRotation = Rotation();
  // Moving within one tree: keep the behaviours taking part instead of
  // stopping and restarting them.
  std::unique_ptr<Node> self = std::move(parent_->children_[siblingIndex_]);
  Node* oldParent = parent_;
  oldParent->children_.erase(oldParent->children_.begin() + siblingIndex_);
  oldParent->RenumberChildren(siblingIndex_);
  // No refresh happens between leaving and inserting, so tree_ and activeInHierarchy_ keep their
  // old values. InsertChild then compares them with the new parent's, and behaviours are stopped
  // only if the tree or active state really differs.
  parent_ = nullptr;
  newParent->InsertChild(std::move(self), newParent->ChildCount());
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
  }
}

std::unique_ptr<Node> Node::DetachFromParent() {
  if (!parent_) {
    Log::Debug("node '{}' has no parent to leave", name_);
    return nullptr;
  }
  return parent_->TakeChild(this);
}

// The index is the final position. Moving A to 2 in [A, B, C, D] first leaves [B, C, D], then
// gives [B, C, A, D]; renumbering starts at the lower of the two positions, here 0.
void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  int from = siblingIndex_;
  if (index == from) return;
  std::unique_ptr<Node> self = std::move(siblings[from]);
  siblings.erase(siblings.begin() + from);
  siblings.insert(siblings.begin() + index, std::move(self));
  parent_->RenumberChildren(std::min(from, index));
}

// Starts at this node itself, which is what lets AddChild and SetParent refuse a node as its own
// parent.
bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* node = this; node; node = node->parent_) {
    if (node == ancestor) return true;
  }
  return false;
}

Node* Node::FindChild(std::string_view name) const {
  for (const auto& child : children_) {
    if (!child->destroying_ && child->name_ == name) return child.get();
  }
  return nullptr;
}

Node* Node::Find(std::string_view path) const {
  const Node* node = this;
  while (node && !path.empty()) {
    std::string_view part = NextPart(path);
    if (part.empty()) continue;  // "A//B" or a trailing '/'
    node = node->FindChild(part);
  }
  // A path that is empty or holds only slashes never leaves this node and gives null.
  return node == this ? nullptr : const_cast<Node*>(node);
}

Node* Node::FindDescendant(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->destroying_) continue;
    if (child->name_ == name) return child.get();
    if (Node* found = child->FindDescendant(name)) return found;
  }
  return nullptr;
}

// The tree root's name is left out unless this node is the root. For B under A under the root the
// result is "A/B", the form Find takes when called on the root.
std::string Node::Path() const {
  std::string path = name_;
  for (const Node* node = parent_; node && !node->isTreeRoot_; node = node->parent_) {
    path = node->name_ + "/" + path;
  }
  return path;
}

void Node::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Debug("layer {} out of range for node '{}'", layer, name_);
    return;
  }
  layer_ = layer;
}

// --- transform -----------------------------------------------------------------

void Node::MarkTransformDirty() {
  // A dirty node's descendants are all dirty already.
  if (worldDirty_) return;
  worldDirty_ = true;
  for (auto& child : children_) child->MarkTransformDirty();
}

void Node::SetLocalPosition(Vec3 position) {
  localPosition_ = position;
  if (!worldDirty_) MarkTransformDirty();
}

void Node::SetLocalScale(Vec3 scale) {
  localScale_ = scale;
  if (!worldDirty_) MarkTransformDirty();
}

void Node::SetLocalRotation(Quat rotation) {
  localRotation_ = rotation.Normalized();
  if (!worldDirty_) MarkTransformDirty();
}

const Node::Affine& Node::World() const {
  if (!worldDirty_) return world_;
  Affine local;
  local.c0 = localRotation_.Rotate({localScale_.x, 0, 0});
  local.c1 = localRotation_.Rotate({0, localScale_.y, 0});
  local.c2 = localRotation_.Rotate({0, 0, localScale_.z});
  local.t = localPosition_;
  if (parent_) {
    // Brings the parent up to date first, so a clean node has only clean ancestors.
    // MarkTransformDirty relies on this when it stops at a node already dirty. Example: with an
    // unrotated parent at x = 10 with scale 2, a child at local x = 3 lands at 10 + 2 * 3 = 16.
    const Affine& up = parent_->World();
    world_.c0 = up.Vector(local.c0);
    world_.c1 = up.Vector(local.c1);
    world_.c2 = up.Vector(local.c2);
    world_.t = up.Point(local.t);
    worldRotation_ = (parent_->worldRotation_ * localRotation_).Normalized();
    lossyScale_ = Vec3::Scale(parent_->lossyScale_, localScale_);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    lossyScale_ = localScale_;
  }
  worldDirty_ = false;
  return world_;
}

Vec3 Node::Position() const { return World().t; }

Quat Node::Rotation() const {
  World();
  return worldRotation_;
}

Vec3 Node::LossyScale() const {
  World();
  return lossyScale_;
}

Vec3 Node::TransformPoint(Vec3 local) const { return World().Point(local); }
Vec3 Node::TransformVector(Vec3 local) const { return World().Vector(local); }

Vec3 Node::InverseTransformPoint(Vec3 world) const {
  // Undo each level from the root down: exact for any chain, and a zero
  // scale (a popup scaled to (1, 1, 0)) only loses that one axis.
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  // Reverses World(): take off the position, rotate back, then divide by scale. In the example
  // there, world x = 16 becomes (16 - 10) / 2 = 3 in the parent's space.
  p = localRotation_.Inverse().Rotate(p - localPosition_);
  auto undo = [](float value, float scale) { return scale != 0 ? value / scale : 0.0f; };
  return {undo(p.x, localScale_.x), undo(p.y, localScale_.y), undo(p.z, localScale_.z)};
}

void Node::SetPosition(Vec3 world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Node::SetRotation(Quat world) {
  // World rotation is parent * local, so the local part is the parent's inverse times the wanted
  // rotation, in that order.
  SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * world.Normalized() : world);
}

// --- components ----------------------------------------------------------------

void Node::AttachBehaviour(std::unique_ptr<Behaviour> behaviour, const void* typeKey) {
  Behaviour* raw = behaviour.get();
  raw->node_ = this;
  raw->typeKey_ = typeKey;
  behaviours_.push_back(std::move(behaviour));
  // The cache also remembers misses, so without this Get<T> could go on returning null for a type
  // just added.
  InvalidateLookups();
  if (TakesPart() && raw->enabled_) tree_->Register(raw);
}

// An exact type match wins over a derived one, even if the derived one was added earlier; matches
// is tried only when the first pass finds nothing. The result, null included, is cached under the
// type's key.
Behaviour* Node::FindBehaviour(const void* typeKey, Behaviour* (*matches)(Behaviour*)) const {
  for (const LookupEntry& entry : lookups_) {
    if (entry.key == typeKey) return entry.found;
  }
  Behaviour* found = nullptr;
  for (const auto& behaviour : behaviours_) {
    if (behaviour->typeKey_ == typeKey) {
      found = behaviour.get();
      break;
    }
  }
  if (!found) {
    for (const auto& behaviour : behaviours_) {
      if ((found = matches(behaviour.get()))) break;
    }
  }
  lookups_[nextLookup_] = {typeKey, found};
  // The entries are reused in a ring: with four of them, the fifth type looked up replaces the
  // first.
  nextLookup_ = static_cast<uint8_t>((nextLookup_ + 1) % lookups_.size());
  return found;
}

void Node::InvalidateLookups() const {
  lookups_.fill({});
  nextLookup_ = 0;
}
