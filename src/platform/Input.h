#pragma once
// Pointer and back-key input. The backend (desktop window, headless runner)
// pushes events; the loop dispatches them at the start of the next frame, in
// the order they came.
//
// Screen space: x right, y up, origin at the lower left, in screen units
// (ScreenSize(), 1920 x 1080 until the backend says otherwise).
//
// Hit test, top-down: first the UI, then the world.
//   UI     nodes under a Canvas that are active, have a RectTransform and a
//          UIImage or UIText with raycastTarget on (and enabled), and whose
//          rectangle contains the point. Canvases with a higher sortingOrder
//          are on top; within a canvas later siblings are drawn over earlier
//          ones and children over their parent, so the last drawn wins.
//   World  a ray from the main camera through the point against the enabled
//          colliders of active nodes whose layer is in the camera's event
//          mask; the nearest hit wins.
// Dispatch: a press goes to the hit node's behaviours (OnPointerDown); when
// none of them takes it (returns true) it goes on to the parent, and so on.
// The node that took it gets OnPointerUp at the release, and OnPointerClick
// when the release hits that node or one of its children. A press nobody
// takes is still seen by PointerPressed() and friends.
//
// Polling for the current frame: PointerPosition(), IsPointerHeld(),
// PointerPressed(), PointerReleased(), BackPressed() (Escape on desktop).
// One pointer: a second touch is not modelled.
#include "platform/Math.h"
#include "platform/Node.h"

#include <vector>

class SceneTree;

class Input {
 public:
  explicit Input(SceneTree& tree);

  // --- backend ---
  void PushPointerDown(Vec2 screen);
  void PushPointerUp(Vec2 screen);
  void PushPointerMove(Vec2 screen);
  void PushBack();
  void SetScreenSize(Vec2 size) { screenSize_ = size; }
  Vec2 ScreenSize() const { return screenSize_; }
  void SetMainCamera(Camera* camera) { mainCamera_ = camera; }
  Camera* MainCamera() const { return mainCamera_.Get(); }

  // --- the loop ---
  // Clears last frame's flags and dispatches the queued events.
  void BeginFrame();

  // --- polling ---
  Vec2 PointerPosition() const { return position_; }
  bool IsPointerHeld() const { return held_; }
  bool PointerPressed() const { return pressedThisFrame_; }
  bool PointerReleased() const { return releasedThisFrame_; }
  bool BackPressed() const { return backThisFrame_; }
  // The node that took the current press (empty when none did or it is gone).
  Node* PressNode() const { return pressNode_.Get(); }

  // --- hit testing ---
  Node* HitTest(Vec2 screen, Vec3* worldPoint = nullptr) const;
  Node* HitTestUI(Vec2 screen) const;
  Node* HitTestWorld(Vec2 screen, Vec3* worldPoint = nullptr) const;
  bool IsOverUI(Vec2 screen) const { return HitTestUI(screen) != nullptr; }
  // Where a node is on screen: the centre of its rectangle for UI nodes, of
  // its collider (or its position) through the main camera otherwise.
  bool ScreenPointOf(const Node* node, Vec2* screen) const;

 private:
  struct Event {
    enum class Kind { Down, Up, Move, Back } kind;
    Vec2 position;
  };
  void Dispatch(const Event& event);
  void Press(Vec2 screen);
  void Release(Vec2 screen);
  void CollectCanvases(Node* node) const;

  SceneTree& tree_;
  std::vector<Event> queue_;
  std::vector<Event> dispatching_;
  mutable std::vector<Node*> canvases_;
  Vec2 screenSize_{1920, 1080};
  ComponentRef<Camera> mainCamera_;
  Vec2 position_;
  Vec2 pressPosition_;
  bool held_ = false;
  bool pressedThisFrame_ = false;
  bool releasedThisFrame_ = false;
  bool backThisFrame_ = false;
  NodeRef pressNode_;
};
