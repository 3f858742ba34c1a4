/*
 * Turns queued pointer and back-key events into per-frame flags and calls on behaviours. The push
 * methods append to a queue, and BeginFrame later drains it through Dispatch. A press runs a hit
 * test and walks up from the hit node until a behaviour takes it; that node is remembered, and the
 * release reads it back to send the up and click calls. Hit tests try the canvases from the top
 * down, then fall back to a ray from the main camera against colliders.
 */
#include "platform/Input.h"

#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/SceneTree.h"

#include <limits>

namespace {
// An image that is disabled or not a target does not end the check, since a text on the same node
// can still catch. TopmostUI relies on the RectTransform test here when it dereferences the
// component.
bool CatchesPointer(const Node& node) {
  if (!node.Get<RectTransform>()) return false;
  const UIImage* image = node.Get<UIImage>();
  if (image && image->enabled && image->raycastTarget) return true;
  const UIText* text = node.Get<UIText>();
  return text && text->enabled && text->raycastTarget;
}

// The topmost catching node of this subtree at point: later siblings first,
// children before their parent.
Node* TopmostUI(Node* node, Vec2 point) {
  if (!node->ActiveInHierarchy()) return nullptr;
  for (int i = node->ChildCount() - 1; i >= 0; --i) {
    // The parent's rectangle is not tested first, so a child that sticks out of its parent can
    // still be hit there.
    if (Node* hit = TopmostUI(node->Child(i), point)) return hit;
  }
  if (CatchesPointer(*node) && node->Get<RectTransform>()->ContainsWorldPoint(point)) return node;
  return nullptr;
}

struct WorldHit {
  Node* node = nullptr;
  float distance = std::numeric_limits<float>::max();
  Vec3 point;
};

void NearestCollider(Node* node, const Ray& ray, uint32_t mask, WorldHit* best) {
  if (!node->ActiveInHierarchy()) return;
  const Collider* collider = node->Get<Collider>();
  float distance = 0;
  // A layer outside the mask skips this node but not its children. The strict comparison lets the
  // first visited of two equally distant colliders win, so a parent beats its child.
  if (collider && collider->enabled && (Layers::Mask(node->Layer()) & mask) && collider->Raycast(ray, &distance) &&
      distance < best->distance) {
    best->node = node;
    best->distance = distance;
    best->point = ray.At(distance);
  }
  for (int i = 0; i < node->ChildCount(); ++i) NearestCollider(node->Child(i), ray, mask, best);
}
}  // namespace

Input::Input(SceneTree& tree) : tree_(tree) {
  // Both event buffers get the same room because BeginFrame swaps them each frame.
  queue_.reserve(32);
  dispatching_.reserve(32);
  canvases_.reserve(16);
}

void Input::PushPointerDown(Vec2 screen) { queue_.push_back({Event::Kind::Down, screen}); }
void Input::PushPointerUp(Vec2 screen) { queue_.push_back({Event::Kind::Up, screen}); }
void Input::PushPointerMove(Vec2 screen) { queue_.push_back({Event::Kind::Move, screen}); }
void Input::PushBack() { queue_.push_back({Event::Kind::Back, {}}); }

void Input::BeginFrame() {
  // Cleared before dispatch, so the flags stay readable until the next BeginFrame. A press and
  // release queued together set both flags and leave held_ false.
  pressedThisFrame_ = releasedThisFrame_ = backThisFrame_ = false;
  // Handlers may push new events; those wait for the next frame.
  dispatching_.swap(queue_);
  for (const Event& event : dispatching_) Dispatch(event);
  dispatching_.clear();
}

void Input::Dispatch(const Event& event) {
  switch (event.kind) {
    case Event::Kind::Down: Press(event.position); break;
    case Event::Kind::Up: Release(event.position); break;
    case Event::Kind::Move: position_ = event.position; break;
    case Event::Kind::Back: backThisFrame_ = true; break;
  }
}

void Input::Press(Vec2 screen) {
  // Must run before position_ is overwritten. Pressed at (10, 10), moved to (40, 10), pressed
  // again at (500, 500): the old owner gets its release at (40, 10) with a distance of 30.
  if (held_) Release(position_);  // a lost release: end the old press first
  position_ = pressPosition_ = screen;
  held_ = true;
  pressedThisFrame_ = true;
  // Release leaves this set, so without the reset a press that nobody takes would send its release
  // to the previous owner.
  pressNode_.Reset();
  PointerEvent event;
  event.screenPosition = screen;
  event.hitNode = HitTest(screen, &event.worldPosition);
  for (Node* node = event.hitNode; node; node = node->Parent()) {
    bool taken = false;
    for (int i = 0; i < node->BehaviourCount(); ++i) {
      Behaviour* behaviour = node->BehaviourAt(i);
      // No break here: the node's other behaviours still get the event after one has taken it;
      // just the parents are skipped.
      if (behaviour->IsActiveAndEnabled() && behaviour->OnPointerDown(event)) taken = true;
    }
    if (taken) {
      pressNode_ = node;
      break;
    }
  }
}

void Input::Release(Vec2 screen) {
  // A release without a press is dropped whole: no flag, no position change.
  if (!held_) return;
  position_ = screen;
  held_ = false;
  releasedThisFrame_ = true;
  Node* owner = pressNode_.Get();
  if (!owner) return;
  PointerEvent event;
  event.screenPosition = screen;
  event.hitNode = HitTest(screen, &event.worldPosition);
  event.pressNode = owner;
  event.pressDistance = Vec2::Distance(screen, pressPosition_);
  // Settled before the handlers run, so whatever an OnPointerUp moves does not change the answer.
  // Distance plays no part: a long drag that ends on the owner still clicks, and handlers can read
  // pressDistance to tell.
  bool click = event.hitNode && event.hitNode->IsChildOf(owner);
  for (int i = 0; i < owner->BehaviourCount(); ++i) {
    Behaviour* behaviour = owner->BehaviourAt(i);
    if (behaviour->IsActiveAndEnabled()) behaviour->OnPointerUp(event);
  }
  // An OnPointerUp may have destroyed or hidden the node.
  if (click && pressNode_.Get() && owner->ActiveInHierarchy()) {
    for (int i = 0; i < owner->BehaviourCount(); ++i) {
      Behaviour* behaviour = owner->BehaviourAt(i);
      if (behaviour->IsActiveAndEnabled()) behaviour->OnPointerClick(event);
    }
  }
}

void Input::CollectCanvases(Node* node) const {
  if (!node->ActiveInHierarchy()) return;
  if (node->Get<Canvas>()) {
    canvases_.push_back(node);
    return;  // a canvas inside a canvas belongs to it
  }
  for (int i = 0; i < node->ChildCount(); ++i) CollectCanvases(node->Child(i));
}

Node* Input::HitTestUI(Vec2 screen) const {
  // canvases_ is scratch space kept between calls to reuse its memory; CollectCanvases appends, so
  // it has to start empty.
  canvases_.clear();
  CollectCanvases(tree_.SceneRoot());
  CollectCanvases(tree_.PersistentRoot());
  // Insertion sort by sorting order, keeping tree order among equals; a few
  // canvases at most, and no allocation.
  for (size_t i = 1; i < canvases_.size(); ++i) {
    Node* canvas = canvases_[i];
    int order = canvas->Get<Canvas>()->sortingOrder;
    size_t j = i;
    // Strictly greater keeps equals in place: orders 0, 5, 0 become 0, 0, 5 with the two zeros in
    // tree order.
    while (j > 0 && canvases_[j - 1]->Get<Canvas>()->sortingOrder > order) {
      canvases_[j] = canvases_[j - 1];
      --j;
    }
    canvases_[j] = canvas;
  }
  // The last one is drawn on top.
  for (size_t i = canvases_.size(); i-- > 0;) {
    // The screen point is used as a world point unchanged, because UI rectangles are laid out in
    // screen units; ScreenPointOf relies on the same.
    if (Node* hit = TopmostUI(canvases_[i], screen)) return hit;
  }
  return nullptr;
}

Node* Input::HitTestWorld(Vec2 screen, Vec3* worldPoint) const {
  const Camera* camera = MainCamera();
  if (!camera || !camera->GetNode()->ActiveInHierarchy()) return nullptr;
  Ray ray = camera->ScreenPointToRay(screen, screenSize_);
  // Shared by both searches, so the persistent tree wins only with a strictly nearer hit.
  WorldHit best;
  NearestCollider(tree_.SceneRoot(), ray, camera->eventMask, &best);
  NearestCollider(tree_.PersistentRoot(), ray, camera->eventMask, &best);
  if (best.node && worldPoint) *worldPoint = best.point;
  return best.node;
}

Node* Input::HitTest(Vec2 screen, Vec3* worldPoint) const {
  if (Node* ui = HitTestUI(screen)) {
    if (worldPoint) *worldPoint = {screen.x, screen.y, ui->Position().z};
    return ui;
  }
  return HitTestWorld(screen, worldPoint);
}

// On false, *screen is left untouched.
bool Input::ScreenPointOf(const Node* node, Vec2* screen) const {
  if (!node) return false;
  if (const RectTransform* rect = node->Get<RectTransform>()) {
    *screen = rect->WorldCenter().XY();
    return true;
  }
  const Camera* camera = MainCamera();
  if (!camera) {
    Log::Debug("no main camera to find '{}' on screen", node->Name());
    return false;
  }
  const Collider* collider = node->Get<Collider>();
  Vec3 world = collider ? collider->Center() : node->Position();
  *screen = camera->WorldToScreenPoint(world, screenSize_).XY();
  return true;
}
