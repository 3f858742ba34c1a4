#pragma once
// One running tween: what it animates, from where to where, how long, and
// what to call at the end. Records are pooled by TweenManager; game code gets
// a pointer at creation to adjust fields right away (EndVariable_2,
// isReversed) and should not keep it: a finished record is reused.
#include "platform/Math.h"
#include "platform/Node.h"

#include "ui/TweenMaterial.h"

#include <cstdint>
#include <functional>
#include <memory>

// What a tween animates. Stored as a 32-bit number.
enum class TweenEnum : int32_t {
  MOVE = 0,                        // local position
  MOVEWORLD = 1,                   // world position
  MOVEANCHOR = 2,                  // anchored position of the UI rectangle
  FADE = 3,                        // alpha of a material, sprite, image or text
  SCALE = 4,                       // local scale
  SHAKE = 5,                       // local position: one kick that settles back
  ROTATE = 6,                      // local rotation
  MOVE_REBOUND = 7,                // local position, there and back
  MOVEWORLD_REBOUND = 8,           // world position, there and back
  SCALE_REBOUND = 9,               // local scale, there and back (or on to a second target)
  ROTATE_REBOUND = 10,             // local rotation, there and back
  COLOR = 11,                      // full colour of a sprite, image or text
  CUSTOM_ATTACK_UNIT = 12,         // a unit's attack lunge, first phase
  CUSTOM_ATTACK_UNIT_RETURN = 13,  // the lunge's pull-back
  DISABLE = 14,                    // deactivates the node at the end
  ENABLE = 15,                     // activates the node at the end
};

struct TweenObject {
  using Callback = std::function<void()>;

  NodeRef AnimationObject;
  std::weak_ptr<Material> AnimationMaterial;  // material fades only
  Vec3 StartVariable;  // FADE: x is the start alpha
  Vec3 EndVariable;    // FADE: x is the target alpha
  Vec3 EndVariable_2;  // SCALE_REBOUND's second target; zero x and y = none
  float AnimationTime = 0;
  TweenEnum AnimationType = TweenEnum::MOVE;
  float animationDelay = 0;
  float currentTime = 0;
  Callback CallbackFunction;
  // Looked up at creation (FADE and COLOR); valid while AnimationObject lives,
  // since a node keeps its engine components for its whole life.
  SpriteRenderer* AnimationSprite = nullptr;
  UIImage* AnimationImage = nullptr;
  UIText* AnimationText = nullptr;
  Color StartColor{0, 0, 0, 0};
  Color EndColor{0, 0, 0, 0};
  bool isReversed = false;

 private:
  friend class TweenManager;
  void Clear();
  bool removed_ = false;  // left the list during a pass; recycled after it
  // ROTATE: the arc between the two rotations, worked out on the first
  // running frame (after any change the caller made at creation) so a frame
  // costs two sines.
  bool arcReady_ = false;
  Quat arcStart_;
  Quat arcEnd_;          // on the same hemisphere as arcStart_
  float arcAngle_ = 0;   // 0: too close for an arc, blend linearly
  float arcInvSin_ = 0;
};
