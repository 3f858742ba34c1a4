/*
 * Turns the screen's shape into a camera size and into a scale and height for the game field, and
 * caps sprite sizes for image rectangles. The two Refit methods read CurrentScreenSize, pass it to
 * a plain calculation and write the answer to a camera or a node, or do nothing when that target
 * is absent.
 */
#include "ui/widgets/ScreenFit.h"

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "ui/widgets/WidgetHooks.h"

#include <cmath>

namespace {
bool Within(float r, float low, float high) { return r >= low && r <= high; }
}  // namespace

namespace ScreenFit {

float CameraOrthographicSize(float width, float height) {
  if (width <= 0 || height <= 0) return kLaneOrthographicSize;
  const float r = height / width;
  if (Within(r, 1.245f, 1.27f) || Within(r, 1.325f, 1.337f) || Within(r, 1.595f, 1.63f) || Within(r, 1.62f, 1.69f)) {
    return 6.0f;
  }
  if (Within(r, 1.77f, 1.78f)) return 5.5f;
  return r >= 2.16f ? 7.0f : 6.0f;
}

HolderFit GameHolderFit(float width, float height) {
  if (width <= 0 || height <= 0) return {};
  const float r = width / height;
  if (Within(r, 1.245f, 1.27f)) return {0.81f, 0, -0.4f};
  if (Within(r, 1.325f, 1.337f)) return {0.85f, 0, 0};
  // This row and the next overlap from 1.62 to 1.63, so their order decides: 1.625 stops here with
  // scale 0.95.
  if (Within(r, 1.595f, 1.63f)) return {0.95f, 0, -0.2f};
  if (Within(r, 1.62f, 1.69f)) return {1, 0, -0.55f};
  if (Within(r, 1.77f, 1.78f)) return {0.95f, 0, 0};
  if (r >= 2.2f) return {1.2f, 1, -0.7f};
  if (r >= 1.99f) return {1, 0, -0.7f};
  return {r / 1.6f, 0, 0};
}

float CameraDragLimit(float width, float height) {
  if (width <= 0 || height <= 0) return 0;
  const float r = width / height;
  // A 2:1 screen gives floor(8) - 7 = 1, so 1.2 + 0.8 = 2. At 1280 x 1024 the ratio is 1.25 and
  // floor(12.8) gives 6.8, which the next line lowers to 5.8.
  float limit = (std::floor(16.0f / r) - 7.0f) * 1.2f + 0.8f;
  if (r <= 1.4f) limit -= 1;
  return limit;
}

float ScreenUnitsPerWorldUnit(Vec2 screen, float orthographicSize) {
  if (orthographicSize <= 0) return 1;
  return screen.y / (2 * orthographicSize);
}

float PingPong(float t, float length) {
  // A zero length would make the fmod below divide by zero and yield NaN.
  if (length == 0) return 0;
  const float span = std::fabs(length);
  float phase = std::fmod(std::fabs(t), 2 * span);
  // With length 2 and t 3 the phase is 3, past the span, so the value has fallen back to 4 - 3 =
  // 1.
  const float value = phase <= span ? phase : 2 * span - phase;
  return length > 0 ? value : -value;
}

Vec2 CurrentScreenSize() {
  Engine* engine = Engine::Shared();
  return engine != nullptr ? engine->input.ScreenSize() : Vec2{1920, 1080};
}

}  // namespace ScreenFit

void CameraScaler::Refit() {
  Camera* camera = cam;
  if (camera == nullptr && GetNode() != nullptr) camera = GetNode()->Get<Camera>();
  if (camera == nullptr) return;
  const Vec2 screen = ScreenFit::CurrentScreenSize();
  camera->orthographicSize = ScreenFit::CameraOrthographicSize(screen.x, screen.y);
}

void ScalerHolderGame::Refit() {
  Node* node = GetNode();
  if (node == nullptr) return;
  const Vec2 screen = ScreenFit::CurrentScreenSize();
  const ScreenFit::HolderFit fit = ScreenFit::GameHolderFit(screen.x, screen.y);
  node->SetLocalScale(fit.LocalScale());
  const Vec3 at = node->Position();
  node->SetPosition({at.x, fit.positionY, at.z});
}

void ImageUIAutoResize::Awake() {
  if (GetNode() != nullptr) GetNode()->GetOrAdd<UIImage>();
}

// Each side is capped on its own, so the shape can change: 300 x 200 with limits 100 and 0 becomes
// 100 x 200.
Vec2 ImageUIAutoResize::FittedSize(Vec2 pixels, int limitWidth, int limitHeight) {
  if (limitWidth > 0) pixels.x = std::min(pixels.x, static_cast<float>(limitWidth));
  if (limitHeight > 0) pixels.y = std::min(pixels.y, static_cast<float>(limitHeight));
  return pixels;
}

void ImageUIAutoResize::Update(float) {
  Node* node = GetNode();
  const UIImage* image = node != nullptr ? node->Get<UIImage>() : nullptr;
  if (image == nullptr || image->sprite == thisSpriteName) return;
  // Stored before the size lookup, so a sprite of unknown size is asked for once per change and
  // not on every frame.
  thisSpriteName = image->sprite;
  Vec2 pixels;
  auto* rect = node->Get<RectTransform>();
  if (rect == nullptr || !WidgetHooks::SpriteSize(thisSpriteName, &pixels)) return;
  rect->sizeDelta = FittedSize(pixels, limitWidth, limitHeight);
}
