#pragma once
// The live scene: two roots and the bookkeeping of the frame.
//
//   SceneRoot()        the current scene's nodes; replaced when a scene loads
//   PersistentRoot()   nodes that survive scene loads (the game-wide manager)
//   DontDestroyOnLoad(node)  moves a node under the persistent root, keeping
//                      its world position
//   RunUpdate(dt) / RunLateUpdate(dt)   one pass over every taking-part behaviour
//   FlushDestroyed()   frees the nodes destroyed during the frame
//   ClearScene()       destroys every node of the scene root now
//
// Behaviours taking part (enabled, node active, in this tree) sit in one flat
// list in the order they started taking part. A pass walks it by index; one
// that stops during a pass leaves a hole that is closed after the pass, and
// one that starts during a pass waits for the next pass. No allocation once
// the list has grown to the size the game needs.
#include "platform/Node.h"

#include <memory>
#include <vector>

class SceneTree {
 public:
  SceneTree();
  ~SceneTree();
  SceneTree(const SceneTree&) = delete;
  SceneTree& operator=(const SceneTree&) = delete;

  Node* SceneRoot() const { return sceneRoot_.get(); }
  Node* PersistentRoot() const { return persistentRoot_.get(); }
  void DontDestroyOnLoad(Node* node);

  void RunUpdate(float dt);
  void RunLateUpdate(float dt);
  void FlushDestroyed();
  void ClearScene();

  // Depth-first search of both roots (scene first) for an active node of
  // that name, or a '/'-separated path from a root's child
  // ("Canvas/PopupShop/ButtonClose").
  Node* Find(std::string_view nameOrPath) const;

  int TakingPartCount() const { return takingPart_; }
  bool InPass() const { return passDepth_ > 0; }
  // Set by the loop for the whole of a frame (input, updates, delayed calls).
  bool InFrame() const { return inFrame_ || passDepth_ > 0; }
  void SetInFrame(bool inFrame) { inFrame_ = inFrame; }
  size_t PendingDestroyCount() const { return pendingDestroy_.size(); }

 private:
  friend class Node;
  friend class Behaviour;

  void Register(Behaviour* behaviour);
  void Unregister(Behaviour* behaviour, bool callOnDisable);
  void QueueDestroy(Node* node);
  void Compact();
  template <typename Call>
  void RunPass(Call call);

  std::vector<Behaviour*> updatables_;
  int takingPart_ = 0;
  int holes_ = 0;
  int passDepth_ = 0;
  bool inFrame_ = false;
  std::vector<NodeRef> pendingDestroy_;
  // Declared last: the roots go first when the tree is destroyed, while the
  // lists above still exist.
  std::unique_ptr<Node> sceneRoot_;
  std::unique_ptr<Node> persistentRoot_;
};
