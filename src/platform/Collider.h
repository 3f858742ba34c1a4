#pragma once
// A collision shape on a node: a box or a sphere around a local centre.
//
//   WorldBounds()     axis-aligned box around the shape in world space
//                     (through the node's rotation and scale chain)
//   ClosestPoint(p)   the point of the shape nearest to p (p when inside);
//                     exact for spheres and for rotated boxes
//   Raycast(ray, &d)  spheres exactly, boxes by their world bounds
//   Center()          world position of the shape's centre
#include "platform/Component.h"
#include "platform/ComponentSlots.h"
#include "platform/Math.h"

class Collider : public Component {
 public:
  static constexpr ComponentSlot kSlot = ComponentSlot::Collider;
  enum class Shape { Box, Sphere };

  Shape shape = Shape::Box;
  Vec3 center;        // local offset of the shape
  Vec3 size{1, 1, 1}; // box size (local units)
  float radius = 0.5f;  // sphere radius (local units, scaled by the largest axis)
  bool isTrigger = false;
  bool enabled = true;

  void SetBox(Vec3 localCenter, Vec3 localSize) { shape = Shape::Box; center = localCenter; size = localSize; }
  void SetSphere(Vec3 localCenter, float localRadius) { shape = Shape::Sphere; center = localCenter; radius = localRadius; }

  Vec3 Center() const;
  Bounds WorldBounds() const;
  Vec3 ClosestPoint(Vec3 point) const;
  bool Raycast(const Ray& ray, float* distance = nullptr) const;
};
