#include "platform/sdl/CanvasFit.h"

#include "platform/Node.h"
#include "platform/SceneTree.h"

#include <algorithm>
#include <vector>

namespace CanvasFit {

float Scale(Vec2 screen, Vec2 design) {
  if (screen.x <= 0 || screen.y <= 0 || design.x <= 0 || design.y <= 0) return 1.0f;
  return std::min(screen.x / design.x, screen.y / design.y);
}

namespace {
struct Anchored {
  RectTransform* rect;
  Vec2 position;
};

void CollectAnchored(Node& node, std::vector<Anchored>& out) {
  for (int i = 0; i < node.ChildCount(); ++i) {
    Node* child = node.Child(i);
    if (RectTransform* rect = child->Get<RectTransform>()) out.push_back({rect, rect->AnchoredPosition()});
    CollectAnchored(*child, out);
  }
}
}  // namespace

void ResizeKeepingAnchors(Node& node, Vec2 sizeDelta) {
  RectTransform* rect = node.GetOrAdd<RectTransform>();
  if (rect->sizeDelta == sizeDelta) return;
  // A rectangle's size does not depend on its position, so the anchored
  // positions can be put back in any order once every size is final.
  std::vector<Anchored> below;
  CollectAnchored(node, below);
  rect->sizeDelta = sizeDelta;
  for (const Anchored& entry : below) entry.rect->SetAnchoredPosition(entry.position);
}

void FitCanvas(Node& canvas, Vec2 screen, Vec2 design) {
  RectTransform* rect = canvas.GetOrAdd<RectTransform>();
  float scale = Scale(screen, design);
  Vec2 size = screen / scale;
  // The canvas's parent is not a rectangle, so its anchors span nothing and
  // the size is the size delta.
  ResizeKeepingAnchors(canvas, size);
  Vec3 wantedScale{scale, scale, 1};
  Vec3 parentScale = canvas.Parent() ? canvas.Parent()->LossyScale() : Vec3::One();
  if (parentScale.x != 0 && parentScale.y != 0) {
    wantedScale = {scale / parentScale.x, scale / parentScale.y, canvas.LocalScale().z};
  }
  if (canvas.LocalScale() != wantedScale) canvas.SetLocalScale(wantedScale);
  Vec3 position{rect->pivot.x * screen.x, rect->pivot.y * screen.y, canvas.Position().z};
  if (canvas.Position() != position) canvas.SetPosition(position);
}

namespace {
void FitBelow(Node& node, Vec2 screen, Vec2 design) {
  if (node.IsDestroyed()) return;
  if (node.Get<Canvas>()) {
    FitCanvas(node, screen, design);
    return;  // a canvas inside a canvas belongs to it
  }
  for (int i = 0; i < node.ChildCount(); ++i) FitBelow(*node.Child(i), screen, design);
}
}  // namespace

void FitAll(SceneTree& tree, Vec2 screen, Vec2 design) {
  FitBelow(*tree.SceneRoot(), screen, design);
  FitBelow(*tree.PersistentRoot(), screen, design);
}

}  // namespace CanvasFit
