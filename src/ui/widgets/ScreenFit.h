#pragma once
// Fitting the game to the screen's shape, as pure figures the renderer, the
// battle camera and the layouts can all use, and the components that apply
// them.
//
//   CameraOrthographicSize(w, h)  r = h / w: 6 for r in [1.245, 1.27],
//       [1.325, 1.337], [1.595, 1.63] or [1.62, 1.69]; 5.5 for [1.77, 1.78];
//       otherwise 7 when r >= 2.16, else 6. (The ratio is height over width,
//       so every landscape screen gets 6.)
//   GameHolderFit(w, h)   r = w / h, the first matching row:
//       1.245-1.27: 0.81, y -0.4   1.325-1.337: 0.85, y 0   1.595-1.63: 0.95, y -0.2
//       1.62-1.69: 1, y -0.55      1.77-1.78: 0.95, y 0     >= 2.2: 1.2 with y scale 1, y -0.7
//       >= 1.99: 1, y -0.7         else r / 1.6, y 0
//   CameraDragLimit(w, h) the horizontal reach of a dragged camera view:
//       (floor(16 / (w / h)) - 7) * 1.2 + 0.8, less 1 when w / h <= 1.4.
//   ScreenUnitsPerWorldUnit(screen)  how many screen units one lane world
//       unit spans with the lane camera (half height 6): offsets the game
//       gives in world units (a tooltip's gap, a coin's burst) become
//       interface offsets through it.
//   PingPong(t, length)   rises from 0 to length and falls back, repeating
//       (a negative length swings the other way).
#include "platform/Component.h"
#include "platform/Math.h"

#include <string>

class Camera;

namespace ScreenFit {

inline constexpr float kLaneOrthographicSize = 6.0f;

float CameraOrthographicSize(float width, float height);

struct HolderFit {
  float scale = 1;
  float scaleY = 0;  // 0: the same as scale
  float positionY = 0;
  Vec3 LocalScale() const { return {scale, scaleY > 0 ? scaleY : scale, scale}; }
};
HolderFit GameHolderFit(float width, float height);

float CameraDragLimit(float width, float height);
float ScreenUnitsPerWorldUnit(Vec2 screen, float orthographicSize = kLaneOrthographicSize);
float PingPong(float t, float length);

// The screen size the input knows (1920 x 1080 without an engine).
Vec2 CurrentScreenSize();

}  // namespace ScreenFit

// The camera's orthographic size for the screen, when it starts and on every
// frame while UpdateScreen is set.
class CameraScaler : public Behaviour {
 public:
  bool UpdateScreen = false;
  Camera* cam = nullptr;  // empty: the node's own camera

  void Start() override { Refit(); }
  void Update(float) override {
    if (UpdateScreen) Refit();
  }
  void Refit();
};

// The scale and height of the node that holds the game field, the same way.
class ScalerHolderGame : public Behaviour {
 public:
  bool UpdateScreen = false;

  void Start() override { Refit(); }
  void Update(float) override {
    if (UpdateScreen) Refit();
  }
  void Refit();
};

// Sizes the node's rectangle to its image's sprite in pixels, each side
// capped by limitWidth / limitHeight when those are above 0, whenever the
// sprite changes. Adds an image when the node has none.
class ImageUIAutoResize : public Behaviour {
 public:
  int limitWidth = 0;
  int limitHeight = 0;
  std::string thisSpriteName;

  void Awake() override;
  void Update(float) override;
  static Vec2 FittedSize(Vec2 pixels, int limitWidth, int limitHeight);
};
