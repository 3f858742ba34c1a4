/*
 * Moves a node along a raised curve at a steady rate of progress, then hides it and reports
 * arrival. Ctr fixes the ends and the rate; Update advances until progress reaches 1. A stepScale
 * of 0 marks the idle state.
 */
#include "ui/widgets/ParabolicMoveToPoint.h"

#include "platform/Node.h"

#include <cmath>

void ParabolicMoveToPoint::Ctr(Vec3 target, std::function<void()> callback, float delay) {
  Node* node = GetNode();
  node->SetActive(true);
  startPosition = node->Position();
  targetPosition = target;
  FuncOnArrived = std::move(callback);
  progress = 0;
  const float distance = Vec3::Distance(startPosition, targetPosition);
  // Nowhere to go: it arrives on its first frame.
  stepScale = distance > 1e-4f ? speed / distance : 1e6f;
  if (delay > 0) {
    node->SetActive(false);
    Invoke("Show", delay, [this] { GetNode()->SetActive(true); });
  }
}

Vec3 ParabolicMoveToPoint::PointAt(float t) const {
  Vec3 point = Vec3::Lerp(startPosition, targetPosition, t);
  // With arcHeight 4 the lift is 3 at t = 0.25, 4 at 0.5 and 0 at both ends.
  point.y += (1 - 4 * (t - 0.5f) * (t - 0.5f)) * arcHeight;
  return point;
}

void ParabolicMoveToPoint::Update(float dt) {
  if (stepScale <= 0) return;  // never started
  Node* node = GetNode();
  progress = std::min(progress + dt * stepScale, 1.0f);
  const Vec3 before = node->Position();
  const Vec3 next = PointAt(progress);
  node->SetPosition(next);
  const Vec3 moved = next - before;
  if (moved.x != 0 || moved.y != 0) {
    node->SetRotation(Quat::AngleAxis(std::atan2(moved.y, moved.x) * kRadToDeg, Vec3::Forward()));
  }
  if (progress < 1) return;
  // All flight state is cleared before the callback runs, so the callback may call Ctr to start a
  // new flight.
  stepScale = 0;
  node->SetActive(false);
  if (FuncOnArrived) {
    auto arrived = std::move(FuncOnArrived);
    FuncOnArrived = nullptr;
    arrived();
  }
}
