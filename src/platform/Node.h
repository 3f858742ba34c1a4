#pragma once
// A node of the scene tree: the object every sprite, button, unit and popup
// of the game is.
//
// Tree      The parent owns its children (unique_ptr); game code holds raw
//           pointers for the moment and NodeRef / ComponentRef<T> across
//           frames (they turn empty when the node is destroyed, so a unit can
//           hold a target that may die). Children are ordered: the sibling
//           index is the drawing order, the first child is drawn first.
//             AddChild(unique_ptr), CreateChild(name), SetParent(p), DetachFromParent()
//             Parent(), ChildCount(), Child(i), SiblingIndex(), SetSiblingIndex(i),
//             SetAsFirstSibling(), SetAsLastSibling()
//             FindChild(name) direct child; Find("A/B/C") path below this node;
//             FindDescendant(name) depth first. Nodes being destroyed are not found.
// Active    ActiveSelf() is the node's own flag, ActiveInHierarchy() also
//           needs every ancestor active. Behaviours of inactive nodes get no
//           updates.
// Transform Local position, scale and rotation (a quaternion; Euler angles in
//           degrees through Local/EulerAngles). World values go through the
//           parent chain: Position()/SetPosition(), Rotation()/SetRotation(),
//           LossyScale(), TransformPoint/InverseTransformPoint, Forward().
//           The world transform is cached and recomputed only after a change
//           to the node or an ancestor.
// Layer     0..31, for camera event masks and render layers (Layers.h).
// Components  Get<T>() / Add<T>(args...) / GetOrAdd<T>(). Engine kinds
//           (SpriteRenderer, UIImage, UIText, Collider, Animator,
//           ParticleEffect, RectTransform, Camera, Canvas) are one per node in
//           fixed slots. Behaviours (game components) may be many; Get<T>
//           finds the first that is a T (a base class works: Get<Damageable>
//           finds a PrefabMonsterBattle) and remembers the answer.
// Destroy   In a scene tree, Destroy() takes the node out of play at once
//           (no more updates, not found, NodeRef empty) and frees it at the
//           end of the frame, so destroying during an update or a loop is
//           safe. Outside a tree a child is freed at once.
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Component.h"
#include "platform/ComponentSlots.h"
#include "platform/Graphics.h"
#include "platform/Math.h"
#include "platform/ParticleEffect.h"
#include "platform/RectTransform.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class Node;
class SceneTree;

// A weak handle to a node, checked against a generation: Get() is null once
// the node is destroyed (or being destroyed).
class NodeRef {
 public:
  NodeRef() = default;
  NodeRef(const Node* node);  // NOLINT: handles are made from nodes freely

  Node* Get() const;
  bool IsAlive() const { return Get() != nullptr; }
  explicit operator bool() const { return IsAlive(); }
  Node* operator->() const { return Get(); }
  void Reset() { index_ = kNone; generation_ = 0; }
  bool operator==(const NodeRef&) const = default;

 private:
  friend class Node;
  friend class SceneTree;
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  // Also returns nodes that are being destroyed (the tree's own use).
  Node* GetEvenIfDestroying() const;
  uint32_t index_ = kNone;
  uint32_t generation_ = 0;
};

// A weak handle to a component: empty once its node is destroyed.
template <typename T>
class ComponentRef {
 public:
  ComponentRef() = default;
  ComponentRef(T* component)  // NOLINT
      : node_(component ? component->GetNode() : nullptr), component_(component) {}

  T* Get() const { return node_.Get() ? component_ : nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  explicit operator bool() const { return IsAlive(); }
  T* operator->() const { return Get(); }
  void Reset() { node_.Reset(); component_ = nullptr; }
  bool operator==(const ComponentRef& other) const { return Get() == other.Get(); }

 private:
  NodeRef node_;
  T* component_ = nullptr;
};

template <typename T>
concept EngineComponent = std::derived_from<T, Component> && requires { T::kSlot; };
template <typename T>
concept GameComponent = std::derived_from<T, Behaviour>;

namespace node_detail {
template <typename T>
struct TypeKey {
  static constexpr char id = 0;
};
}  // namespace node_detail

class Node {
 public:
  explicit Node(std::string_view name = "Node");
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // --- identity -----------------------------------------------------------
  const std::string& Name() const { return name_; }
  void SetName(std::string_view name) { name_.assign(name.data(), name.size()); }
  // Names from the tree root down, joined by '/' (for logs and tests).
  std::string Path() const;
  NodeRef Ref() const { return NodeRef(this); }

  // --- active flags -------------------------------------------------------
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_ && !destroying_; }
  void SetActive(bool active);

  // --- tree ---------------------------------------------------------------
  Node* Parent() const { return parent_; }
  SceneTree* Tree() const { return tree_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Node* Child(int index) const;
  Node* AddChild(std::unique_ptr<Node> child, bool worldPositionStays = false);
  Node* CreateChild(std::string_view name);
  // Moves this node (which must have a parent) under newParent, last among
  // its new siblings. worldPositionStays keeps its world position.
  void SetParent(Node* newParent, bool worldPositionStays = false);
  std::unique_ptr<Node> DetachFromParent();
  int SiblingIndex() const { return siblingIndex_; }
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->ChildCount() - 1 : 0); }
  // True when ancestor is this node or one of its ancestors.
  bool IsChildOf(const Node* ancestor) const;
  Node* FindChild(std::string_view name) const;
  Node* Find(std::string_view path) const;
  Node* FindDescendant(std::string_view name) const;

  // --- transform ----------------------------------------------------------
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 position);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale);
  void SetLocalScale(float uniform) { SetLocalScale(Vec3{uniform, uniform, uniform}); }
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat rotation);
  Vec3 LocalEulerAngles() const { return localRotation_.ToEuler(); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::FromEuler(degrees)); }

  Vec3 Position() const;
  void SetPosition(Vec3 world);
  Quat Rotation() const;
  void SetRotation(Quat world);
  Vec3 EulerAngles() const { return Rotation().ToEuler(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::FromEuler(degrees)); }
  // World scale as the product of the chain's scales (exact without rotated,
  // non-uniformly scaled parents).
  Vec3 LossyScale() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  // Through rotation and scale, not position.
  Vec3 TransformVector(Vec3 local) const;
  Vec3 Forward() const { return Rotation().Rotate(Vec3::Forward()); }
  Vec3 Right() const { return Rotation().Rotate(Vec3::Right()); }
  Vec3 Up() const { return Rotation().Rotate(Vec3::Up()); }

  // --- layer --------------------------------------------------------------
  int Layer() const { return layer_; }
  void SetLayer(int layer);
  // Set by layouts for nodes that never move (backgrounds).
  bool isStatic = false;

  // --- components ---------------------------------------------------------
  template <typename T>
  T* Get() const;
  template <typename T, typename... Args>
  T* Add(Args&&... args);
  template <typename T>
  T* GetOrAdd() {
    if (T* found = Get<T>()) return found;
    return Add<T>();
  }
  // First T on this node or below it, depth first (active nodes only unless
  // includeInactive).
  template <typename T>
  T* GetInChildren(bool includeInactive = false) const;
  // First T on this node or an ancestor.
  template <typename T>
  T* GetInParent() const;
  int BehaviourCount() const { return static_cast<int>(behaviours_.size()); }
  Behaviour* BehaviourAt(int index) const { return behaviours_[index].get(); }

  // --- destruction --------------------------------------------------------
  void Destroy();
  bool IsDestroyed() const { return destroying_; }

 private:
  friend class SceneTree;
  friend class NodeRef;
  friend class Behaviour;

  struct Affine {
    Vec3 c0{1, 0, 0}, c1{0, 1, 0}, c2{0, 0, 1}, t;
    Vec3 Point(Vec3 p) const { return c0 * p.x + c1 * p.y + c2 * p.z + t; }
    Vec3 Vector(Vec3 v) const { return c0 * v.x + c1 * v.y + c2 * v.z; }
  };
  struct LookupEntry {
    const void* key = nullptr;
    Behaviour* found = nullptr;
  };

  const Affine& World() const;
  void MarkTransformDirty();
  void AttachBehaviour(std::unique_ptr<Behaviour> behaviour, const void* typeKey);
  Behaviour* FindBehaviour(const void* typeKey, Behaviour* (*matches)(Behaviour*)) const;
  void InvalidateLookups() const;
  // Recomputes the effective active flag and tree membership from the parent
  // and starts or stops the behaviours whose taking part changed.
  void RefreshHierarchyState(bool force = false);
  bool TakesPart() const { return tree_ && activeInHierarchy_ && !destroying_; }
  void StartBehaviours();
  void StopBehaviours(SceneTree* tree);
  void MarkDestroying();
  void CallOnDestroy();
  std::unique_ptr<Node> TakeChild(Node* child);
  void InsertChild(std::unique_ptr<Node> child, int index);
  void RenumberChildren(int from);

  std::string name_;
  Node* parent_ = nullptr;
  SceneTree* tree_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  int siblingIndex_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool isTreeRoot_ = false;
  mutable bool worldDirty_ = true;
  int layer_ = 0;
  uint32_t refIndex_ = 0;

  Vec3 localPosition_;
  Vec3 localScale_{1, 1, 1};
  Quat localRotation_;
  mutable Affine world_;
  mutable Quat worldRotation_;
  mutable Vec3 lossyScale_{1, 1, 1};

  std::array<std::unique_ptr<Component>, static_cast<size_t>(ComponentSlot::Count)> slots_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  mutable std::array<LookupEntry, 4> lookups_;
  mutable uint8_t nextLookup_ = 0;
};

// --- template members --------------------------------------------------------

template <typename T>
T* Node::Get() const {
  if constexpr (EngineComponent<T>) {
    return static_cast<T*>(slots_[static_cast<size_t>(T::kSlot)].get());
  } else {
    static_assert(GameComponent<T>, "Get<T>: T must be an engine component or a Behaviour");
    return static_cast<T*>(FindBehaviour(&node_detail::TypeKey<T>::id, [](Behaviour* b) -> Behaviour* {
      return dynamic_cast<T*>(b) ? b : nullptr;
    }));
  }
}

template <typename T, typename... Args>
T* Node::Add(Args&&... args) {
  if constexpr (EngineComponent<T>) {
    auto& slot = slots_[static_cast<size_t>(T::kSlot)];
    if (!slot) {
      slot = std::make_unique<T>(std::forward<Args>(args)...);
      slot->node_ = this;
    }
    return static_cast<T*>(slot.get());
  } else {
    static_assert(GameComponent<T>, "Add<T>: T must be an engine component or a Behaviour");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AttachBehaviour(std::move(owned), &node_detail::TypeKey<T>::id);
    return raw;
  }
}

template <typename T>
T* Node::GetInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  if (T* here = Get<T>()) return here;
  for (const auto& child : children_) {
    if (child->destroying_) continue;
    if (T* found = child->template GetInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <typename T>
T* Node::GetInParent() const {
  for (const Node* node = this; node; node = node->parent_) {
    if (T* found = node->template Get<T>()) return found;
  }
  return nullptr;
}
