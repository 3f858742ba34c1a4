#pragma once
// The tween engine: every animated move, scale, fade, rotation and colour
// change of the game. One instance lives on the game-wide manager's node; it
// keeps a flat list of running tweens and advances them once per frame by the
// scaled frame time (a time scale of 0 freezes them).
//
// Rules worth knowing:
//   - At most one tween per (node, kind): a new one replaces the old, whose
//     callback never runs. Different kinds on one node run side by side.
//   - Start values are read when the tween is created, not when its delay
//     runs out.
//   - Every kind runs linearly. The frame that passes the duration writes the
//     clamped value; the next frame writes the exact end, runs the callback
//     and drops the tween.
//   - Rebounds and the attack lunge chain follow-up tweens and hand the
//     callback on, so it runs once, at the very end.
//   - Tweens created during a pass (by callbacks) start on the next frame.
//
// Records are pooled: once warm, a frame allocates nothing.
#include "platform/Component.h"
#include "platform/Math.h"
#include "ui/TweenObject.h"

#include <memory>
#include <vector>

class Node;

class TweenManager : public Behaviour {
 public:
  using TweenEnum = ::TweenEnum;
  using Callback = TweenObject::Callback;

  TweenManager();
  ~TweenManager() override;

  void OnEnable() override { SharedTweenManager = this; }
  void Update(float dt) override { Advance(dt); }

  // One frame of dt seconds of game time.
  void Advance(float dt);

  // --- creation (all reach the shared instance; null without one) ----------
  static TweenObject* CreateTween(Node* node, TweenEnum kind, Vec3 target, float duration, float delay,
                                  Callback callback);
  // Target (0, 0, 0), no delay, no callback (DISABLE / ENABLE).
  static TweenObject* CreateTween(Node* node, TweenEnum kind, float duration);
  static TweenObject* CreateTween(Node* node, TweenEnum kind, Vec3 target, float duration, Callback callback);
  // The third component is 1, except for SCALE and SCALE_REBOUND where it is x.
  static TweenObject* CreateTween(Node* node, TweenEnum kind, Vec2 target, float duration, Callback callback);
  // A material tween; only FADE is meaningful.
  static TweenObject* CreateTween(const std::shared_ptr<Material>& material, TweenEnum kind, Vec3 target,
                                  float duration, Callback callback);
  static void CreateTweenColor(Node* node, Color target, float duration, float delay, Callback callback);

  // --- removal: no callback runs ------------------------------------------
  static void RemoveAllTween();
  static void RemoveAllTween(Node* node);

  // Tweens in the list that have not been removed.
  int RunningCount() const;

  static thread_local TweenManager* SharedTweenManager;

  std::vector<TweenObject*> ArrayListTween;  // oldest first
  // Offset along x between the lunge's start and where its pull-back goes.
  float CustomUnitAttackPostX = 0.35f;

 private:
  TweenObject* Append(TweenEnum kind, float duration, float delay, Callback callback);
  void RemoveMatching(const NodeRef& node, TweenEnum kind);
  void RemoveMatching(const Material* material, TweenEnum kind);
  void Remove(TweenObject* tween);
  void Compact();

  TweenObject* NewNodeTween(Node* node, TweenEnum kind, Vec3 target, float duration, float delay,
                            Callback callback);
  // The running step: advance time and write the interpolated value.
  void Run(TweenObject& tween, Node* node, Material* material, float dt);
  // The finishing step: exact end, follow-up, callback. The tween is already
  // out of the list when this runs.
  void Finish(TweenObject& tween, Node* node, Material* material);
  static Quat ArcRotation(TweenObject& tween, float t);

  std::vector<std::unique_ptr<TweenObject>> records_;
  std::vector<TweenObject*> free_;
  int passDepth_ = 0;
  int removedInPass_ = 0;
};
