/*
 * Sends a currency icon through a chain of tweens: Ctr starts the burst, its end calls Fly, and
 * the end of that flight calls Arrive, which runs the callback and destroys the node. When a tween
 * cannot be created the chain skips straight to Arrive, so the callback still runs.
 * CreateFlyingCurrency instantiates the template, starts the chain and reports whether the icon is
 * still alive.
 */
#include "ui/widgets/FlyingCurrency.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "ui/TweenManager.h"
#include "ui/widgets/ScreenFit.h"
#include "ui/widgets/WidgetHooks.h"

namespace {

// The interface's own random source: decoration only. One per thread, like
// the rest of the engine's shared state, so battles running side by side
// (the simulator) never share it.
RandomSource& FlightRandom() {
  // The seed is fixed, so each thread draws the same sequence from its first icon on.
  static thread_local RandomSource source(0x466c79696e67ULL);
  return source;
}

constexpr Vec2 kIconSize{64, 64};

}  // namespace

void FlyingCurrency::Ctr(std::string_view sprite, Color colour, Vec2 start, Vec2 target,
                         std::function<void()> callback) {
  Node* node = GetNode();
  if (thisImage == nullptr) thisImage = node->Get<UIImage>();
  if (thisImage != nullptr) thisImage->sprite = std::string(sprite);
  if (pt != nullptr) pt->startColor = colour;
  TargetPost = Vec3{target, 0};
  // Target and callback must be stored before the tween is requested, because a refused tween
  // calls Arrive within this very call.
  CallbackFunc = std::move(callback);
  node->SetPosition(Vec3{start, 0});

  const bool onCanvas = node->GetInParent<Canvas>() != nullptr;
  // The reach bounds x and y separately, so bursts fill a square, not a circle. If a world unit
  // were 80 screen units, a canvas icon would land up to 80 away on each axis.
  const float reach =
      kBurstReach * (onCanvas ? ScreenFit::ScreenUnitsPerWorldUnit(ScreenFit::CurrentScreenSize()) : 1.0f);
  RandomSource& random = FlightRandom();
  const Vec3 burst{start.x + random.RangeFloat(-reach, reach), start.y + random.RangeFloat(-reach, reach), 0};
  if (!TweenManager::CreateTween(node, TweenEnum::MOVEWORLD, burst, kBurstSeconds, 0, [this] { Fly(); })) {
    Log::Debug("flying currency: no tween engine; it lands at once");
    Arrive();
  }
}

void FlyingCurrency::Fly() {
  RandomSource& random = FlightRandom();
  const float wait = random.RangeFloat(kMinWait, kMaxWait);
  const float flight = random.RangeFloat(kMinFlight, kMaxFlight);
  // Wait and flight are drawn per icon, so several icons launched together spread out and land one
  // by one.
  if (!TweenManager::CreateTween(GetNode(), TweenEnum::MOVEWORLD, TargetPost, flight, wait, [this] { Arrive(); })) {
    Arrive();
  }
}

void FlyingCurrency::Arrive() {
  Node* node = GetNode();
  node->SetPosition(TargetPost);
  if (CallbackFunc) {
    // The callback is moved out and the member cleared before the call, so it can run only once.
    // The node is destroyed after it returns, so the callback must not delete the node itself.
    auto callback = std::move(CallbackFunc);
    CallbackFunc = nullptr;
    callback();
  }
  node->Destroy();
}

std::unique_ptr<Node> BuildFlyingCurrency() {
  auto node = std::make_unique<Node>("FlyingCurrency");
  node->Add<RectTransform>()->sizeDelta = kIconSize;
  auto* image = node->Add<UIImage>();
  image->raycastTarget = false;
  Node* trail = node->CreateChild("Trail");
  trail->Add<RectTransform>()->sizeDelta = kIconSize;
  trail->SetAsFirstSibling();
  auto* effect = trail->Add<ParticleEffect>();
  effect->effect = "ParticleCurrencyTrail";
  effect->loop = true;
  effect->Play();
  auto* flying = node->Add<FlyingCurrency>();
  flying->thisImage = image;
  flying->pt = effect;
  return node;
}

void RegisterWidgetTemplates(TemplateRegistry& templates) {
  templates.Register(FlyingCurrency::kTemplatePath, [] { return BuildFlyingCurrency(); });
}

FlyingCurrency* CreateFlyingCurrency(Node* parent, std::string_view sprite, Color colour, Vec2 start, Vec2 target,
                                     std::function<void()> callback) {
  Engine* engine = Engine::Shared();
  if (engine == nullptr || parent == nullptr) {
    Log::Debug("flying currency: no engine or parent; the callback runs at once");
    // Here and below the callback runs even though no icon appears, so a caller may hang game
    // state on it. A null result therefore does not mean the callback was skipped.
    if (callback) callback();
    return nullptr;
  }
  // Registering only when the path is missing keeps a template that was already registered there.
  if (!engine->templates.Contains(FlyingCurrency::kTemplatePath)) RegisterWidgetTemplates(engine->templates);
  Node* node = engine->templates.Instantiate(FlyingCurrency::kTemplatePath, parent);
  FlyingCurrency* flying = node != nullptr ? node->Get<FlyingCurrency>() : nullptr;
  if (flying == nullptr) {
    Log::Warn("'{}' is not a flying currency; the callback runs at once", FlyingCurrency::kTemplatePath);
    if (callback) callback();
    return nullptr;
  }
  WidgetHooks::PrepareEffects(*node);
  // The reference is taken before Ctr, since Ctr may land the icon at once and destroy the node;
  // the raw pointer could not tell.
  const NodeRef ref = node;
  flying->Ctr(sprite, colour, start, target, std::move(callback));
  return ref.IsAlive() ? flying : nullptr;  // gone when it landed at once
}
