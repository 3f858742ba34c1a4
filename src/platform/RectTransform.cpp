/*
 * Computes a UI node's rectangle from its anchors, pivot and size delta, and converts between
 * anchored and local positions. Nothing is cached: a size query climbs through the parents'
 * rectangles, so a change to an ancestor shows at the next call. The offset setters write both
 * sizeDelta and the node's position.
 */
#include "platform/RectTransform.h"

#include "platform/Node.h"

Rect RectTransform::ParentRect() const {
  const Node* node = GetNode();
  const Node* parent = node ? node->Parent() : nullptr;
  const RectTransform* parentRect = parent ? parent->Get<RectTransform>() : nullptr;
  return parentRect ? parentRect->LocalRect() : Rect{};
}

Vec2 RectTransform::Size() const {
  Rect parent = ParentRect();
  // With anchors 0 and 1 across a parent 800 wide, a sizeDelta of -20 gives 780; with equal
  // anchors the size is sizeDelta alone.
  return Vec2{(anchorMax.x - anchorMin.x) * parent.width, (anchorMax.y - anchorMin.y) * parent.height} + sizeDelta;
}

Rect RectTransform::LocalRect() const {
  Vec2 size = Size();
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference() const {
  Rect parent = ParentRect();
  Vec2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
  Vec2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
  // The pivot picks the point between the two anchors; when they coincide it makes no difference.
  return {lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
}

Vec2 RectTransform::AnchoredPosition() const {
  Vec2 local = GetNode() ? GetNode()->LocalPosition().XY() : Vec2{};
  return local - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  Node* node = GetNode();
  if (!node) return;
  Vec2 local = position + AnchorReference();
  // Layout is flat, so the node's z is carried over unchanged.
  node->SetLocalPosition({local.x, local.y, node->LocalPosition().z});
}

Vec2 RectTransform::OffsetMin() const {
  Vec2 anchored = AnchoredPosition();
  return {anchored.x - sizeDelta.x * pivot.x, anchored.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::OffsetMax() const {
  Vec2 anchored = AnchoredPosition();
  return {anchored.x + sizeDelta.x * (1 - pivot.x), anchored.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMin(Vec2 value) {
  Vec2 offset = value - OffsetMin();
  Vec2 anchored = AnchoredPosition();
  // Shrinking by the offset and moving the pivot by (1 - pivot) of it leaves the upper-right
  // corner where it was. With pivot 0.5 and an offset of 10, the size drops by 10 and the position
  // moves by 5.
  sizeDelta -= offset;
  SetAnchoredPosition({anchored.x + offset.x * (1 - pivot.x), anchored.y + offset.y * (1 - pivot.y)});
}

void RectTransform::SetOffsetMax(Vec2 value) {
  Vec2 offset = value - OffsetMax();
  Vec2 anchored = AnchoredPosition();
  sizeDelta += offset;
  SetAnchoredPosition({anchored.x + offset.x * pivot.x, anchored.y + offset.y * pivot.y});
}

void RectTransform::StretchOverParent(Vec2 insetMin, Vec2 insetMax) {
  anchorMin = {0, 0};
  // Anchors come first, since the offsets below are measured against them.
  anchorMax = {1, 1};
  SetOffsetMin(insetMin);
  // Insets point inwards, so an upper-right inset of 10 is an offset of -10.
  SetOffsetMax({-insetMax.x, -insetMax.y});
}

Vec3 RectTransform::WorldCenter() const {
  Rect local = LocalRect();
  Vec2 center = local.Center();
  return GetNode() ? GetNode()->TransformPoint({center.x, center.y, 0}) : Vec3{center.x, center.y, 0};
}

bool RectTransform::ContainsWorldPoint(Vec2 point) const {
  const Node* node = GetNode();
  if (!node) return LocalRect().Contains(point);
  // A rectangle scaled to nothing covers nothing (its z scale does not matter).
  Vec3 scale = node->LossyScale();
  if (scale.x == 0 || scale.y == 0) return false;
  Vec3 local = node->InverseTransformPoint({point.x, point.y, node->Position().z});
  return LocalRect().Contains(local.XY());
}
