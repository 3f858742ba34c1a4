#pragma once
// Simple camera controls.
//
//   CameraDrag     a view that scrolls sideways under the pointer. At start
//                  it remembers the camera's position and its reach x =
//                  ScreenFit::CameraDragLimit (limits [-x, x] on x, 0 on y
//                  and z). After every frame: a press starts a count only
//                  while no popup is open; on the third held frame the drag
//                  begins with the pointer's world position as origin; from
//                  the next frame, while dragging, camera local x = clamp(
//                  origin x - (pointer world x - camera x), -x, x), y = z = 0.
//                  Releasing stops it. ResetCamera() puts the camera back
//                  (the secondary mouse button on desktop).
//   PinchAndZoom   the orthographic size changes by wheel x 10 (Wheel) or by
//                  (previous - current finger distance) x 0.12 (Pinch) and is
//                  kept within [10, 90], after each change and every frame.
//                  The backend calls Wheel and Pinch; one pointer is all the
//                  engine's input models.
//   CameraFollowMainCamera  after every frame copies the main camera's world
//                  x, and its y and z unless frozen.
//   ObjectFollowCamera      after every frame sits at the main camera's
//                  world position + offset.
#include "platform/Component.h"
#include "platform/Math.h"

class Camera;

class CameraDrag : public Behaviour {
 public:
  static constexpr int kHeldFramesBeforeDrag = 3;
  static constexpr float kPointerDepth = 10;

  Vec3 Origin;
  Vec3 Difference;
  Vec3 ResetCameraPosition;
  bool drag = false;
  int countDelay = 0;
  Vec3 minPost;
  Vec3 maxPost;
  Camera* cam = nullptr;  // empty: the node's camera, else the main one

  void Start() override;
  void LateUpdate(float dt) override;
  void ResetCamera();

 private:
  Camera* TheCamera() const;
  bool counting_ = false;
};

class PinchAndZoom : public Behaviour {
 public:
  float MouseZoomSpeed = 10;
  float TouchZoomSpeed = 0.12f;
  float ZoomMinBound = 10;
  float ZoomMaxBound = 90;
  Camera* cam = nullptr;  // empty: the node's camera

  void Wheel(float wheel);
  void Pinch(float previousDistance, float currentDistance);
  void Update(float dt) override;

 private:
  void Zoom(float change);
  Camera* TheCamera() const;
};

class CameraFollowMainCamera : public Behaviour {
 public:
  Node* thisCamera = nullptr;  // empty: this node
  Camera* mainCamera = nullptr;  // empty: the input's main camera
  bool FreezeY = false;
  bool FreezeZ = false;
  void LateUpdate(float dt) override;
};

class ObjectFollowCamera : public Behaviour {
 public:
  Node* target = nullptr;  // the camera to follow; empty: the main one
  float smoothSpeed = 0.125f;
  Vec3 offset;
  Vec3 velocity;
  void LateUpdate(float dt) override;
};
