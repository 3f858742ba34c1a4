/*
 * Moves and zooms cameras and keeps nodes lined up with them. A drag runs through LateUpdate: a
 * press with no popup open starts a frame count, a long enough hold fixes the grabbed world point,
 * and later frames shift the camera within the limits worked out in Start. Zoom changes all pass
 * through one clamp, and the two followers set their node's position in LateUpdate.
 */
#include "ui/widgets/CameraControls.h"

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "ui/PopupParent.h"
#include "ui/widgets/ScreenFit.h"

#include <algorithm>

namespace {

Camera* MainCamera() {
  Engine* engine = Engine::Shared();
  return engine != nullptr ? engine->input.MainCamera() : nullptr;
}

bool AnyPopupOpen() {
  // The hook for the popup list may be unset; then no popup counts as open.
  const PopupParent::OpenedList* opened = PopupParent::OpenedPopupList ? PopupParent::OpenedPopupList() : nullptr;
  return opened != nullptr && !opened->empty();
}

}  // namespace

// --- drag --------------------------------------------------------------------------

Camera* CameraDrag::TheCamera() const {
  if (cam != nullptr) return cam;
  if (Camera* own = GetNode()->Get<Camera>()) return own;
  return MainCamera();
}

void CameraDrag::Start() {
  if (Camera* camera = TheCamera()) ResetCameraPosition = camera->GetNode()->Position();
  const Vec2 screen = ScreenFit::CurrentScreenSize();
  const float reach = ScreenFit::CameraDragLimit(screen.x, screen.y);
  minPost = {-reach, 0, 0};
  maxPost = {reach, 0, 0};
}

void CameraDrag::LateUpdate(float) {
  Engine* engine = Engine::Shared();
  Camera* camera = TheCamera();
  if (engine == nullptr || camera == nullptr) return;
  const Input& input = engine->input;
  // Counting starts only on the press itself, so a press made while a popup is open cannot become
  // a drag after the popup closes.
  if (input.PointerPressed() && !AnyPopupOpen()) {
    counting_ = true;
    countDelay = 0;
  }
  if (!input.IsPointerHeld()) {
    counting_ = false;
    drag = false;
    return;
  }
  const Vec3 pointer = camera->ScreenToWorldPoint(input.PointerPosition(), kPointerDepth, input.ScreenSize());
  Node* node = camera->GetNode();
  if (drag) {
    Difference = pointer - node->Position();
    // Puts the grabbed point back under the pointer. With the camera at 0 and the grab at 3, a
    // pointer now at 5 gives a difference of 5 and moves the camera to -2, within the limits.
    const float x = std::clamp(Origin.x - Difference.x, minPost.x, maxPost.x);
    node->SetLocalPosition({x, 0, 0});
    return;
  }
  if (counting_ && ++countDelay >= kHeldFramesBeforeDrag) {
    counting_ = false;
    drag = true;
    Origin = pointer;
  }
}

void CameraDrag::ResetCamera() {
  drag = false;
  counting_ = false;
  if (Camera* camera = TheCamera()) camera->GetNode()->SetPosition(ResetCameraPosition);
}

// --- zoom --------------------------------------------------------------------------

Camera* PinchAndZoom::TheCamera() const { return cam != nullptr ? cam : GetNode()->Get<Camera>(); }

void PinchAndZoom::Zoom(float change) {
  Camera* camera = TheCamera();
  if (camera == nullptr) return;
  camera->orthographicSize = std::clamp(camera->orthographicSize + change, ZoomMinBound, ZoomMaxBound);
}

void PinchAndZoom::Wheel(float wheel) { Zoom(wheel * MouseZoomSpeed); }

void PinchAndZoom::Pinch(float previousDistance, float currentDistance) {
  // Fingers spreading from 100 to 150 give a change of -50 times the speed.
  Zoom((previousDistance - currentDistance) * TouchZoomSpeed);
}

// A zero change still applies the clamp, so a size set elsewhere is brought back within the bounds
// each frame.
void PinchAndZoom::Update(float) { Zoom(0); }

// --- following -----------------------------------------------------------------------

void CameraFollowMainCamera::LateUpdate(float) {
  Camera* main = mainCamera != nullptr ? mainCamera : MainCamera();
  Node* follower = thisCamera != nullptr ? thisCamera : GetNode();
  if (main == nullptr || follower == nullptr) return;
  const Vec3 from = main->GetNode()->Position();
  const Vec3 at = follower->Position();
  // A frozen axis keeps the follower's own coordinate; x is always copied.
  follower->SetPosition({from.x, FreezeY ? at.y : from.y, FreezeZ ? at.z : from.z});
}

void ObjectFollowCamera::LateUpdate(float) {
  Node* followed = target;
  if (followed == nullptr) {
    Camera* main = MainCamera();
    followed = main != nullptr ? main->GetNode() : nullptr;
  }
  if (followed == nullptr) return;
  GetNode()->SetPosition(followed->Position() + offset);
}
