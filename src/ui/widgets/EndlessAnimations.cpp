/*
 * Drives small looping decorations: alpha, colour, scale, position, rotation, sprite swaps and
 * trailing dots on a node. The ping-pong swings read the engine's running time rather than a
 * counter of their own, so nodes with equal settings swing in step. The others add up frame time
 * or use a repeating timer, and so start from their own moment. Most steps write straight to the
 * node, so nothing else should own the same property while they run.
 */
#include "ui/widgets/EndlessAnimations.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "ui/widgets/ScreenFit.h"

namespace endless_detail {

float RunningTime() {
  Engine* engine = Engine::Shared();
  return engine != nullptr ? static_cast<float>(engine->time.RunningTime()) : 0.0f;
}

// The caller's own dt stands in when no engine exists, so the real-time animations still advance.
float UnscaledDeltaTime(float fallback) {
  Engine* engine = Engine::Shared();
  return engine != nullptr ? engine->time.UnscaledDeltaTime() : fallback;
}

void SetAlpha(Node* node, float alpha, bool sprite, bool imageAndText) {
  if (node == nullptr) return;
  if (sprite) {
    if (auto* renderer = node->Get<SpriteRenderer>()) renderer->color.a = alpha;
  }
  if (imageAndText) {
    if (auto* image = node->Get<UIImage>()) image->color.a = alpha;
    if (auto* text = node->Get<UIText>()) text->color.a = alpha;
  }
}

}  // namespace endless_detail

using endless_detail::RunningTime;
using ScreenFit::PingPong;

void GraduallyBlink::Update(float dt) {
  count += endless_detail::UnscaledDeltaTime(dt);
  if (time <= 0 || count < time) return;
  count = 0;
  Node* node = GetNode();
  // Image and text each flip from their own alpha, so a pair that starts opposite stays opposite.
  // A partial alpha such as 0.4 goes to 0 first, then to 1.
  if (auto* image = node->Get<UIImage>()) image->color.a = image->color.a > 0 ? 0.0f : 1.0f;
  if (auto* text = node->Get<UIText>()) text->color.a = text->color.a > 0 ? 0.0f : 1.0f;
}

void GraduallyChangeLightColor::Start() {
  if (thisLight == nullptr) thisLight = GetNode()->Get<SpriteRenderer>();
  if (thisLight == nullptr) Log::Debug("No Light attached");
}

void GraduallyChangeLightColor::Update(float) {
  if (thisLight == nullptr) return;
  // The mix is clamped to 0..1: a speed above 1 lingers on EndColor.
  thisLight->color = Color::Lerp(StartColor, EndColor, PingPong(RunningTime(), speed));
}

void GraduallyFadeinFadeout::Update(float) {
  // With opacities 0.2 and 0.8 the ping-pong runs over 0.6, so alpha swings between 0.2 and 0.8.
  const float alpha = minOpacity + PingPong(RunningTime() * speed, maxOpacity - minOpacity);
  endless_detail::SetAlpha(GetNode(), alpha, true, true);
}

void GraduallyMoving::Start() {
  Invoke("Ctr", kSettleDelay, [this] { UpdatePosition(); });
}

void GraduallyMoving::UpdatePosition() {
  startPosition = GetNode()->LocalPosition();
  // The extra 0.01 gives an axis with a zero offset a small span of 0.01 instead of none.
  targetPosition = startPosition + endPosition + Vec3{0.01f, 0.01f, 0.01f};
  hasctr = true;
}

void GraduallyMoving::ResetPosition() {
  if (startPosition.x == 0 && startPosition.y == 0) return;
  GetNode()->SetLocalPosition(startPosition);
}

void GraduallyMoving::Update(float) {
  // Until UpdatePosition has run there is no start to swing from, and moving the node would put it
  // at the default position.
  if (!hasctr || !isactive) return;
  const float t = RunningTime() * speed;
  const Vec3 span = targetPosition - startPosition;
  GetNode()->SetLocalPosition(startPosition + Vec3{PingPong(t, span.x), PingPong(t, span.y), PingPong(t, span.z)});
}

void GraduallyScale::Update(float) {
  GetNode()->SetLocalScale(minScale + PingPong(RunningTime() * speed, maxScale - minScale));
}

void ScaleFadeForever::Update(float dt) {
  currentTime += dt;
  // The overshoot is dropped and the values jump from max back to min, without a return swing.
  // With times 2, a currentTime of 1.5 gives t = 0.75; with times 0, t stays 1 and the max values
  // hold.
  if (currentTime > times) currentTime = 0;
  const float t = times > 0 ? currentTime / times : 1.0f;
  endless_detail::SetAlpha(GetNode(), LerpFloat(minOpacity, maxOpacity, t), true, true);
  GetNode()->SetLocalScale(LerpFloat(minScale, maxScale, t));
}

void ShineMoving::Start() {
  startPosition = GetNode()->LocalPosition();
  targetPosition = startPosition + endPosition + Vec3{0.01f, 0.01f, 0.01f};
  counterAnimate = 0;
  counterDelay = kFirstWait;
}

void ShineMoving::Update(float dt) {
  if (counterDelay > 0) {
    counterDelay -= dt;
    return;
  }
  counterAnimate += dt;
  Node* node = GetNode();
  // The time is a fraction of the way, not a distance: at speed 0.5 the full slide would take 2 s
  // however far the target is.
  node->SetLocalPosition(Vec3::Lerp(startPosition, targetPosition, counterAnimate * speed));
  if (Vec3::Distance(node->LocalPosition(), targetPosition) < kArrived) {
    node->SetLocalPosition(startPosition);
    counterAnimate = 0;
    counterDelay = Delay;
  }
}

void RotateForever::Update(float dt) {
  if (spd == 0) return;
  if (pt != nullptr && !pt->IsPlaying()) return;
  // A turn per frame does not look at the time scale, so the rays behind a
  // popup keep turning while the battle is paused.
  const float step = spd * endless_detail::UnscaledDeltaTime(dt) * kFramesPerSecond;
  Node* node = GetNode();
  Quat turn = Quat::Identity();
  if (rotateZ) turn = Quat::AngleAxis(step, Vec3::Forward()) * turn;
  if (rotateX) turn = Quat::AngleAxis(step, Vec3::Right()) * turn;
  if (rotateY) turn = Quat::AngleAxis(step, Vec3::Up()) * turn;
  // Normalizing each frame keeps rounding errors from building up in the stored rotation.
  node->SetLocalRotation((node->LocalRotation() * turn).Normalized());
}

void ForeverChangeImage::Update(float dt) {
  UIImage* image = thisImage != nullptr ? thisImage : GetNode()->Get<UIImage>();
  if (image == nullptr || timeDelay <= 0) return;
  counter += dt;
  if (counter < timeDelay) return;
  counter = 0;
  // The state flips before the sprite is picked, so the first swap shows sprite2.
  currentState = !currentState;
  image->sprite = currentState ? sprite2 : sprite1;
}

void TextChangeDot::OnEnable() {
  InvokeRepeating("ChangeDot", 0, 1, [this] { ChangeDot(); });
}

void TextChangeDot::OnDisable() { CancelInvoke("ChangeDot"); }

void TextChangeDot::ChangeDot() {
  UIText* text = ThisText != nullptr ? ThisText : GetNode()->Get<UIText>();
  if (text == nullptr) return;
  text->text = textHere + std::string(static_cast<size_t>(cnt), '.');
  // The count is not reset on disable, so the dots resume where they stopped.
  cnt = cnt >= 3 ? 0 : cnt + 1;
}

void TimerDisableGameObject::Update(float dt) {
  count += dt;
  if (count < lifespan) return;
  count = 0;
  GetNode()->SetActive(false);
}
