/*
 * Converts between screen points and world space for orthographic and perspective cameras. Screen
 * points become offsets in the camera's view, which the node's rotation and position then carry
 * into the world; the way back inverts these steps. A camera without a node acts as if it stood at
 * the origin, unrotated.
 */
#include "platform/Camera.h"

#include "platform/Node.h"

#include <cmath>

namespace {
// Screen point to view offsets: x right, y up, in world units at depth 1
// (perspective) or absolute (orthographic).
Vec2 ViewOffset(const Camera& camera, Vec2 screen, Vec2 screenSize) {
  // A zero or negative screen size counts as 1, which keeps the divisions below defined.
  float width = screenSize.x > 0 ? screenSize.x : 1;
  float height = screenSize.y > 0 ? screenSize.y : 1;
  float aspect = width / height;
  // Maps 0..width to -1..1. On an 800 x 600 screen with orthographicSize 5, the point (800, 300)
  // gives nx = 1 and ny = 0, so the offset is about (6.67, 0).
  float nx = screen.x / width * 2 - 1;
  float ny = screen.y / height * 2 - 1;
  float halfHeight = camera.orthographic ? camera.orthographicSize
                                         : std::tan(camera.fieldOfView * 0.5f * kDegToRad);
  return {nx * halfHeight * aspect, ny * halfHeight};
}
}  // namespace

Ray Camera::ScreenPointToRay(Vec2 screen, Vec2 screenSize) const {
  const Node* node = GetNode();
  Vec3 position = node ? node->Position() : Vec3{};
  Quat rotation = node ? node->Rotation() : Quat{};
  Vec2 offset = ViewOffset(*this, screen, screenSize);
  Ray ray;
  if (orthographic) {
    // Orthographic rays are parallel: the screen point shifts the origin, not the direction.
    ray.origin = position + rotation.Rotate({offset.x, offset.y, 0});
    ray.direction = rotation.Rotate(Vec3::Forward());
  } else {
    ray.origin = position;
    ray.direction = rotation.Rotate(Vec3{offset.x, offset.y, 1}.Normalized());
  }
  return ray;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen, float depth, Vec2 screenSize) const {
  const Node* node = GetNode();
  Vec3 position = node ? node->Position() : Vec3{};
  Quat rotation = node ? node->Rotation() : Quat{};
  Vec2 offset = ViewOffset(*this, screen, screenSize);
  // Perspective offsets are measured at depth 1, so they grow with depth.
  Vec3 view = orthographic ? Vec3{offset.x, offset.y, depth} : Vec3{offset.x * depth, offset.y * depth, depth};
  return position + rotation.Rotate(view);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 screenSize) const {
  const Node* node = GetNode();
  Vec3 position = node ? node->Position() : Vec3{};
  Quat rotation = node ? node->Rotation() : Quat{};
  Vec3 view = rotation.Inverse().Rotate(world - position);
  float width = screenSize.x > 0 ? screenSize.x : 1;
  float height = screenSize.y > 0 ? screenSize.y : 1;
  float aspect = width / height;
  float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * kDegToRad);
  float vx = view.x, vy = view.y;
  if (!orthographic) {
    // Points at or behind the camera are divided by a tiny positive depth, avoiding a zero
    // division or a mirrored result. The returned z keeps the true depth, so callers can recognise
    // them.
    float depth = view.z > 1e-6f ? view.z : 1e-6f;
    vx /= depth;
    vy /= depth;
  }
  float nx = vx / (halfHeight * aspect);
  float ny = vy / halfHeight;
  return {(nx + 1) * 0.5f * width, (ny + 1) * 0.5f * height, view.z};
}
