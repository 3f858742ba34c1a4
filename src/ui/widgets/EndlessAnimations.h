#pragma once
// The endless decorative animations the layouts put on their nodes. Every
// field is the layout's to set. Unless said otherwise, "time" is the game's
// running time since start (Time::RunningTime), and a pause freezes them.
//
//   GraduallyBlink          every `time` seconds of real time toggles the
//                           image's and the text's alpha between 0 and 1
//   GraduallyChangeLightColor  the light's colour swings between StartColor
//                           and EndColor (ping-pong of time over `speed`);
//                           the light is the node's sprite (a soft glow
//                           standing in for one); logs "No Light attached"
//   GraduallyFadeinFadeout  alpha of sprite, image and text =
//                           minOpacity + ping-pong(time * speed, max - min)
//   GraduallyMoving         0.4 s after it starts takes its local position as
//                           start and start + endPosition + 0.01 per axis as
//                           target, then swings between them (per axis,
//                           ping-pong of time * speed) while isactive
//   GraduallyScale          uniform scale = minScale + ping-pong(time * speed, max - min)
//   ScaleFadeForever        currentTime runs 0..times over and over: alpha
//                           (sprite, image, text) and uniform scale lerp with it
//   ShineMoving             after 0.8 s, slides from start to start +
//                           endPosition + 0.01 at `speed`; within 0.5 of the
//                           target jumps back and waits Delay seconds
//   RotateForever           spd degrees per frame of the game's 30 about each
//                           chosen axis (measured on real frame time, so a
//                           faster display does not spin faster and a pause
//                           does not stop it); not while spd is 0 or its
//                           particle effect exists and is not playing
//   ForeverChangeImage      every timeDelay seconds swaps the image between
//                           sprite1 and sprite2
//   TextChangeDot           once a second: textHere followed by 0, 1, 2, 3
//                           dots, round and round
//   TimerDisableGameObject  lifespan seconds after it is shown, hides its node
#include "platform/Component.h"
#include "platform/Math.h"

#include <string>

class ParticleEffect;
class SpriteRenderer;
class UIImage;
class UIText;

namespace endless_detail {
// The game's running time, 0 without an engine.
float RunningTime();
float UnscaledDeltaTime(float fallback);
// Alpha of the node's sprite, image and text, whichever it has.
void SetAlpha(Node* node, float alpha, bool sprite, bool imageAndText);
}  // namespace endless_detail

class GraduallyBlink : public Behaviour {
 public:
  float time = 1;
  float count = 0;
  void Update(float dt) override;
};

class GraduallyChangeLightColor : public Behaviour {
 public:
  SpriteRenderer* thisLight = nullptr;  // empty: the node's sprite
  Color StartColor = Color::White();
  Color EndColor = Color::White();
  float speed = 1;
  void Start() override;
  void Update(float dt) override;
};

class GraduallyFadeinFadeout : public Behaviour {
 public:
  float minOpacity = 0;
  float maxOpacity = 1;
  float speed = 1;
  void Update(float dt) override;
};

class GraduallyMoving : public Behaviour {
 public:
  static constexpr float kSettleDelay = 0.4f;

  Vec3 startPosition;
  Vec3 endPosition;  // offset from the start
  Vec3 targetPosition;
  float speed = 1;
  bool isactive = true;
  bool hasctr = false;

  void Start() override;
  void Update(float dt) override;
  void SetActive(bool active) { isactive = active; }
  // Takes the current local position as the new start.
  void UpdatePosition();
  // Back on the start (unless the start is (0, 0)).
  void ResetPosition();
};

class GraduallyScale : public Behaviour {
 public:
  float minScale = 0;
  float maxScale = 1;
  float speed = 1;
  void Update(float dt) override;
};

class ScaleFadeForever : public Behaviour {
 public:
  float minOpacity = 0;
  float maxOpacity = 1;
  float minScale = 1;
  float maxScale = 1;
  float times = 1;
  float currentTime = 0;
  void Update(float dt) override;
};

class ShineMoving : public Behaviour {
 public:
  static constexpr float kFirstWait = 0.8f;
  static constexpr float kArrived = 0.5f;

  Vec3 startPosition;
  Vec3 endPosition;  // offset from the start
  Vec3 targetPosition;
  float speed = 1;
  float Delay = 4;
  float counterAnimate = 0;
  float counterDelay = 0;

  void Start() override;
  void Update(float dt) override;
};

class RotateForever : public Behaviour {
 public:
  static constexpr float kFramesPerSecond = 30;

  float spd = 0;
  ParticleEffect* pt = nullptr;  // may be empty
  bool rotateX = false;
  bool rotateY = false;
  bool rotateZ = true;
  void Update(float dt) override;
};

class ForeverChangeImage : public Behaviour {
 public:
  std::string sprite1;
  std::string sprite2;
  float timeDelay = 0.5f;
  UIImage* thisImage = nullptr;  // empty: the node's image
  float counter = 0;
  bool currentState = false;  // false: sprite1 is showing
  void Update(float dt) override;
};

class TextChangeDot : public Behaviour {
 public:
  std::string textHere;
  UIText* ThisText = nullptr;  // empty: the node's text
  int cnt = 0;
  void OnEnable() override;
  void OnDisable() override;
  void ChangeDot();
};

class TimerDisableGameObject : public Behaviour {
 public:
  float lifespan = 1;
  float count = 0;
  void OnEnable() override { count = 0; }
  void Update(float dt) override;
};
