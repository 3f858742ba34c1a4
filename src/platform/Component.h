#pragma once
// What can sit on a node.
//
//   Component   the base of everything attached to a Node; knows its node.
//               The engine's own kinds (sprite renderer, image, text,
//               collider, animator, particle effect, rect, camera, canvas)
//               live in fixed typed slots of the node: one of each, O(1)
//               lookup.
//   Behaviour   the base of game components (Damageable, a popup, the tween
//               manager ...). Any number per node. The frame loop calls, on
//               behaviours that are enabled and whose node is active in a
//               scene tree:
//                 Awake()          once, when added to the node
//                 OnEnable()       each time it starts taking part
//                 Start()          once, before its first Update
//                 Update(dt)       every frame, dt = scaled frame time
//                 LateUpdate(dt)   every frame, after delayed calls fired
//                 OnDisable()      each time it stops taking part
//                 OnDestroy()      once, when its node is destroyed
//               and, for pointer input on its node (see Input.h):
//                 OnPointerDown(e) return true to take the press (otherwise
//                                  it goes on to the parent's behaviours)
//                 OnPointerUp(e)   the release of a press it took
//                 OnPointerClick(e) release over the same node it pressed
//               Invoke/InvokeRepeating/CancelInvoke/IsInvoking schedule on
//               the shared scheduler with this behaviour as owner; its pending
//               calls are cancelled when it is destroyed.
#include "platform/Math.h"
#include "platform/Scheduler.h"

#include <cstdint>
#include <string_view>

class Node;
class SceneTree;

class Component {
 public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Node* GetNode() const { return node_; }

 protected:
  Component() = default;

 private:
  friend class Node;
  Node* node_ = nullptr;
};

struct PointerEvent {
  Vec2 screenPosition;  // pointer position in screen units (origin lower left)
  Vec3 worldPosition;   // where the pointer meets the hit node (UI: its plane)
  Node* hitNode = nullptr;   // the node the hit test found
  Node* pressNode = nullptr; // the node that took the press (up/click)
  float pressDistance = 0;   // screen distance moved since the press (up/click)
};

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on a node active in the hierarchy of a scene tree.
  bool IsActiveAndEnabled() const { return updateIndex_ >= 0; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update(float /*dt*/) {}
  virtual void LateUpdate(float /*dt*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual bool OnPointerDown(const PointerEvent& /*event*/) { return false; }
  virtual void OnPointerUp(const PointerEvent& /*event*/) {}
  virtual void OnPointerClick(const PointerEvent& /*event*/) {}

  // Delayed calls on the shared scheduler, owned by this behaviour.
  void Invoke(std::string_view name, float delay, Scheduler::Callback fn, Clock clock = Clock::Game);
  void InvokeRepeating(std::string_view name, float delay, float interval, Scheduler::Callback fn,
                       Clock clock = Clock::Game);
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

 protected:
  Behaviour() = default;

 private:
  friend class Node;
  friend class SceneTree;
  const void* typeKey_ = nullptr;  // the exact class, for fast lookups
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  int32_t updateIndex_ = -1;  // position in the tree's update list, -1 = not taking part
};
