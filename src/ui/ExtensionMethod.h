#pragma once
// The shorthand operations the game calls instead of building tweens by hand,
// and a few small presentation helpers. Each tween shorthand creates one
// tween through TweenManager (the kinds and targets are listed with each).
// "callback" may be empty; it runs once when the animation is over.
#include "platform/Math.h"
#include "ui/TweenManager.h"

#include <cstdint>
#include <memory>
#include <string_view>

class Node;
class RectTransform;
class SpriteRenderer;
class UIImage;
class UIText;

class ExtensionMethod {
 public:
  using Callback = TweenManager::Callback;

  // --- scale ----------------------------------------------------------------
  static void ScaleTo(Node* node, float scale, float duration, float delay, Callback callback = {});  // (s, s, 0)
  static void ScaleTo(Node* node, float scale, float duration, Callback callback = {});               // (s, s, s)
  static void ScaleTo(Node* node, Vec2 scale, float duration, float delay, Callback callback = {});   // (x, y, 1)
  static void ScaleTo(Node* node, Vec2 scale, float duration, Callback callback = {});                // (x, y, 1)
  // There, then back to unit scale (not to the start scale).
  static void ScaleRebound(Node* node, float scale, float duration, Callback callback = {});  // (s, s, s)
  static void ScaleRebound(Node* node, Vec2 scale, float duration, Callback callback = {});   // (x, y, 1)
  // There, then on to second (a second target with zero x and y counts as none).
  static void ScaleReboundToTarget(Node* node, Vec3 first, Vec3 second, float duration, Callback callback = {});

  // --- fade -----------------------------------------------------------------
  static void FadeTo(Node* node, float alpha, float duration, float delay, Callback callback = {});
  static void FadeTo(Node* node, float alpha, float duration, Callback callback = {});
  static void FadeTo(const std::shared_ptr<Material>& material, float alpha, float duration,
                     Callback callback = {});
  // Sets the alpha to 0 (FadeIn) or 1 (FadeOut) at once, then fades.
  static void FadeIn(Node* node, float duration, Callback callback = {});
  static void FadeOut(Node* node, float duration, Callback callback = {});

  // --- move -----------------------------------------------------------------
  static void MoveTo(Node* node, Vec3 position, float duration, Callback callback = {});
  static void MoveTo(Node* node, Vec2 position, float duration, float delay, Callback callback = {});  // z 0
  static void MoveToWorldPosition(Node* node, Vec3 position, float duration, float delay, Callback callback = {});
  static void MoveToWorldPosition(Node* node, Vec3 position, float duration, Callback callback = {});
  static void MoveAnchorPosition(Node* node, Vec2 position, float duration, Callback callback = {});
  // There and back, twice the duration in all.
  static void MoveRebound(Node* node, Vec2 position, float duration, Callback callback = {});               // z 1
  static void MoveReboundWorldPosition(Node* node, Vec2 position, float duration, Callback callback = {});  // z 1

  // --- rotate (Euler angles in degrees) -------------------------------------
  static void RotateTo(Node* node, float angle, float duration, float delay, Callback callback = {});  // (a, 0, 0)
  static void RotateTo(Node* node, float angle, float duration, Callback callback = {});               // (a, 0, 1)
  static void RotateTo(Node* node, Vec3 angles, float duration, float delay, Callback callback = {});
  static void RotateTo(Node* node, Vec3 angles, float duration, Callback callback = {});
  static void RotateRebound(Node* node, float angle, float duration, float delay, Callback callback = {});  // (a, 0, 0)
  static void RotateRebound(Node* node, float angle, float duration, Callback callback = {});  // (a, 0, 1)

  // --- colour ---------------------------------------------------------------
  static void ColorTo(Node* node, Color color, float duration, Callback callback = {});
  static void ColorTo(Node* node, Color color, float duration, float delay, Callback callback = {});

  // --- units ----------------------------------------------------------------
  // The attack lunge: to the target in duration, pulled back past the start
  // by CustomUnitAttackPostX in duration / 1.8, back onto the start in as
  // long again; the callback runs once, at the end. The enemy form pulls
  // back the other way.
  static void CustomUnitAttack(Node* node, Vec2 position, float duration, Callback callback = {});
  static void CustomEnemyAttack(Node* node, Vec2 position, float duration, Callback callback = {});
  // One kick of random size around the average distance (x and y in 0.7..1.3
  // of it, random signs) that settles back onto the start.
  static void Shake(Node* node, Vec3 averageDistance, float duration, Callback callback = {});

  // --- active flag ----------------------------------------------------------
  static void DisableGameObject(Node* node, float seconds);
  static void EnableGameObject(Node* node, float seconds);
  // Removes every tween of the node; no callback runs.
  static void ClearAllTween(Node* node);

  // --- small presentation helpers -------------------------------------------
  // The red badge: the direct child "notif" of the node.
  static void ShowNotif(Node* node, bool on);
  static void EnableButton(Node* node);
  static void DisableButton(Node* node);
  static void EnableButton(Node* node, bool state);
  static void SetActive(UIImage* image, bool value);
  static void SetActive(UIText* text, bool value);
  static void SetActive(SpriteRenderer* sprite, bool value);
  // The node and its direct children (not deeper) go on the named layer.
  static void ChangeLayerByName(Node* node, std::string_view layerName);
  // The sum of the text's UTF-16 code units.
  static int32_t GetStringID(std::string_view text);
  static RectTransform* SetLeft(RectTransform* rect, float x);
  static RectTransform* SetRight(RectTransform* rect, float x);
  static RectTransform* SetBottom(RectTransform* rect, float y);
  static RectTransform* SetTop(RectTransform* rect, float y);
};
