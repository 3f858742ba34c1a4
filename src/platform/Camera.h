#pragma once
// A camera on a node. It looks along the node's forward axis (+z) with +y up.
//
//   ScreenPointToRay(screen, screenSize)   ray through a screen point
//   ScreenToWorldPoint(screen, depth, screenSize)   point depth units in front
//   WorldToScreenPoint(world, screenSize)  x, y in screen units, z = depth
//   eventMask   the layers whose colliders receive pointer input through it
#include "platform/Component.h"
#include "platform/ComponentSlots.h"
#include "platform/Math.h"

#include <cstdint>

class Camera : public Component {
 public:
  static constexpr ComponentSlot kSlot = ComponentSlot::Camera;

  bool orthographic = true;
  float orthographicSize = 5;  // half the view height in world units
  float fieldOfView = 60;      // vertical, degrees (perspective)
  float nearClip = 0.3f;
  float farClip = 1000;
  uint32_t eventMask = 0xFFFFFFFFu;

  Ray ScreenPointToRay(Vec2 screen, Vec2 screenSize) const;
  Vec3 ScreenToWorldPoint(Vec2 screen, float depth, Vec2 screenSize) const;
  Vec3 WorldToScreenPoint(Vec3 world, Vec2 screenSize) const;
};
