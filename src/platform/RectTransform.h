#pragma once
// The rectangle of a UI node in its parent's rectangle, as UI layouts are
// written: anchors (fractions of the parent's rectangle), a pivot (fraction
// of its own), and a size delta added to the anchored span.
//
// The node's local position stays the one source of truth: the anchored
// position is derived from it (local position = anchor reference point -
// parent pivot + anchored position), so tweens of either agree.
//
//   Size()                 anchored span of the parent + sizeDelta
//   LocalRect()            the rectangle in the node's own space (pivot at 0)
//   AnchoredPosition() / SetAnchoredPosition(v)
//   OffsetMin() / OffsetMax() and their setters (lower-left and upper-right
//                          insets against the anchors)
//   StretchOverParent(insetMin, insetMax)   anchors to the corners, insets
//   ContainsWorldPoint(p)  p (x, y in the canvas plane) inside the rectangle
//                          as drawn (through scale and rotation)
//
// Canvas marks the root of a UI tree. UI world space is screen space: the
// canvas root sits so that its world x, y are screen units with the origin
// at the lower left (the backend places it). sortingOrder orders canvases
// for drawing and hit tests (higher on top).
#include "platform/Component.h"
#include "platform/ComponentSlots.h"
#include "platform/Math.h"

class RectTransform : public Component {
 public:
  static constexpr ComponentSlot kSlot = ComponentSlot::RectTransform;

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  Vec2 Size() const;
  Rect LocalRect() const;
  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);
  Vec2 OffsetMin() const;
  Vec2 OffsetMax() const;
  void SetOffsetMin(Vec2 value);
  void SetOffsetMax(Vec2 value);
  void StretchOverParent(Vec2 insetMin = {}, Vec2 insetMax = {});
  // Centre of the rectangle in world (canvas) space.
  Vec3 WorldCenter() const;
  bool ContainsWorldPoint(Vec2 point) const;

 private:
  // The parent's rectangle in the parent's space, or an empty one at 0.
  Rect ParentRect() const;
  Vec2 AnchorReference() const;
};

class Canvas : public Component {
 public:
  static constexpr ComponentSlot kSlot = ComponentSlot::Canvas;

  int sortingOrder = 0;
};
