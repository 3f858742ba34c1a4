#pragma once
// A coin, gem or energy icon that bursts out of a point and flies to the
// top bar, calling back when it lands.
//
// Ctr(sprite, colour, start, target, callback): the image shows the sprite,
// the tail's start colour is `colour`, the icon stands at the start (z 0);
// it bursts to a random point within 1 world unit (each of x and y) of the
// start in 0.1 s, waits a random 0.3 to 0.8 s, flies to the target (z 0) in
// a random 0.5 to 1 s (world-position tweens), then runs the callback and
// destroys itself. On an interface canvas the burst's world unit is the
// lane camera's, in screen units (ScreenFit). The random draws come from a
// source of the interface's own, so flying icons never shift the game's
// random sequence.
//
// CreateFlyingCurrency builds one from the template "Prefabs/FlyingCurrency"
// under a parent (registering the template when it is missing) and calls Ctr.
#include "platform/Component.h"
#include "platform/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class ParticleEffect;
class TemplateRegistry;
class UIImage;

class FlyingCurrency : public Behaviour {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/FlyingCurrency";
  static constexpr float kBurstSeconds = 0.1f;
  static constexpr float kBurstReach = 1.0f;  // lane world units
  static constexpr float kMinWait = 0.3f, kMaxWait = 0.8f;
  static constexpr float kMinFlight = 0.5f, kMaxFlight = 1.0f;

  UIImage* thisImage = nullptr;
  ParticleEffect* pt = nullptr;  // the tail, may be empty
  Vec3 TargetPost;
  std::function<void()> CallbackFunc;

  void Ctr(std::string_view sprite, Color colour, Vec2 start, Vec2 target, std::function<void()> callback);

 private:
  void Fly();
  void Arrive();
};

// The icon with its tail ("Trail", effect "ParticleCurrencyTrail").
std::unique_ptr<Node> BuildFlyingCurrency();
void RegisterWidgetTemplates(TemplateRegistry& templates);
FlyingCurrency* CreateFlyingCurrency(Node* parent, std::string_view sprite, Color colour, Vec2 start, Vec2 target,
                                     std::function<void()> callback);
