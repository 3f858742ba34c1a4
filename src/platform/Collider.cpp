/*
 * Answers bounds, nearest-point and ray queries for a box or sphere placed by its node. World
 * bounds are the base: the sphere queries take their centre and radius from them, and box rays are
 * tested against them. Without a node, the local values serve as world values.
 */
#include "platform/Collider.h"

#include "platform/Node.h"

#include <cmath>

namespace {
float LargestAxis(Vec3 scale) { return std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}); }
Vec3 Abs(Vec3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }
}  // namespace

Vec3 Collider::Center() const { return GetNode() ? GetNode()->TransformPoint(center) : center; }

Bounds Collider::WorldBounds() const {
  const Node* node = GetNode();
  // Bounds takes full sizes here, hence twice the radius.
  if (!node) return shape == Shape::Box ? Bounds(center, size) : Bounds(center, Vec3::One() * (2 * radius));
  Vec3 worldCenter = node->TransformPoint(center);
  if (shape == Shape::Sphere) {
    float r = radius * LargestAxis(node->LossyScale());
    Bounds bounds;
    bounds.center = worldCenter;
    bounds.extents = {r, r, r};
    return bounds;
  }
  // The box's half axes in world space; the bounds enclose all of them.
  Vec3 hx = node->TransformVector({size.x * 0.5f, 0, 0});
  Vec3 hy = node->TransformVector({0, size.y * 0.5f, 0});
  Vec3 hz = node->TransformVector({0, 0, size.z * 0.5f});
  Bounds bounds;
  bounds.center = worldCenter;
  // Adding absolute half axes covers any rotation: a 2 x 2 x 2 box turned 45 degrees about y gets
  // extents of about (1.41, 1, 1.41).
  bounds.extents = Abs(hx) + Abs(hy) + Abs(hz);
  return bounds;
}

Vec3 Collider::ClosestPoint(Vec3 point) const {
  const Node* node = GetNode();
  if (shape == Shape::Sphere) {
    Bounds bounds = WorldBounds();
    Vec3 offset = point - bounds.center;
    // A sphere's extents are equal on all axes, so x alone is its world radius.
    float r = bounds.extents.x;
    if (offset.SqrLength() <= r * r) return point;
    return bounds.center + offset.Normalized() * r;
  }
  if (!node) return Bounds(center, size).ClosestPoint(point);
  // Clamp in the box's own space, so rotated boxes are exact.
  Vec3 local = node->InverseTransformPoint(point);
  Vec3 nearest = Bounds(center, size).ClosestPoint(local);
  return node->TransformPoint(nearest);
}

bool Collider::Raycast(const Ray& ray, float* distance) const {
  Bounds bounds = WorldBounds();
  if (shape == Shape::Box) return bounds.IntersectRay(ray, distance);
  float r = bounds.extents.x;
  Vec3 toCenter = bounds.center - ray.origin;
  float along = Vec3::Dot(toCenter, ray.direction);
  // Pythagoras gives the squared distance from the centre to the ray's line, which requires a
  // direction of unit length.
  float missSquared = toCenter.SqrLength() - along * along;
  if (missSquared > r * r) return false;
  float half = std::sqrt(r * r - missSquared);
  float enter = along - half;
  float leave = along + half;
  // Both crossings lie behind the origin. With the origin inside the sphere just the entry does,
  // and the distance is reported as 0.
  if (leave < 0) return false;
  if (distance) *distance = enter > 0 ? enter : 0;
  return true;
}
