#pragma once
// Flies its node to a point along an arc: position = lerp(start, target,
// progress) raised in y by (1 - 4 (progress - 0.5)^2) * arcHeight (highest
// half-way), progress growing by frame time * speed / distance. The node's
// right axis turns along each frame's movement. At the end the node hides
// and FuncOnArrived runs. Ctr with a delay hides the node for that long
// first.
#include "platform/Component.h"
#include "platform/Math.h"

#include <functional>

class ParabolicMoveToPoint : public Behaviour {
 public:
  Vec3 targetPosition;
  float speed = 15;
  float arcHeight = 4;
  Vec3 startPosition;
  float stepScale = 0;
  float progress = 0;
  std::function<void()> FuncOnArrived;

  void Ctr(Vec3 target, std::function<void()> callback, float delay = 0);
  void Update(float dt) override;
  // The point at a progress, on the arc.
  Vec3 PointAt(float t) const;
};
