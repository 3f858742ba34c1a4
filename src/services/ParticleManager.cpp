#include "services/ParticleManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ParticleEffect.h"
#include "platform/RectTransform.h"
#include "profile/ManagerList.h"
#include "services/particles/ParticleEmitter.h"
#include "services/particles/ParticleTemplates.h"
#include "ui/widgets/WidgetHooks.h"

#include <algorithm>

ParticleManager* ParticleManager::sharedParticleManager = nullptr;

namespace {
// The interface canvas of the effects is laid out at the design size.
constexpr Vec2 kDesignSize{1280, 720};
}  // namespace

ParticleManager::~ParticleManager() { Leave(); }

void ParticleManager::Awake() {
  if (sharedParticleManager != nullptr && sharedParticleManager != this) {
    Log::Warn("a second particle manager replaces the shared one");
  }
  sharedParticleManager = this;
  BattleServices::Current().particles = this;
  WidgetHooks::SetEffectPreparer(&AttachParticleEmitters);
  Engine* engine = Engine::Shared();
  if (engine == nullptr) {
    Log::Debug("particle manager: no engine; effects cannot be made");
    return;
  }
  RegisterParticleTemplates(engine->templates);
  // Layouts may add bare effects; they get their emitters once their scene is built.
  listeningTo_ = engine;
  engine->scenes.AddLoadedListener(this, [engine](const std::string&) {
    AttachParticleEmitters(*engine->tree.SceneRoot());
  });
  AttachParticleEmitters(*engine->tree.SceneRoot());
}

void ParticleManager::OnDestroy() { Leave(); }

void ParticleManager::Leave() {
  if (sharedParticleManager == this) sharedParticleManager = nullptr;
  if (BattleServices::Current().particles == this) BattleServices::Current().particles = nullptr;
  if (WidgetHooks::CurrentEffectPreparer() == &AttachParticleEmitters && sharedParticleManager == nullptr) {
    WidgetHooks::SetEffectPreparer(nullptr);
  }
  // While an engine goes down it is no longer the shared one, and its scene
  // manager may be gone already.
  if (listeningTo_ != nullptr && Engine::Shared() == listeningTo_) listeningTo_->scenes.RemoveLoadedListeners(this);
  listeningTo_ = nullptr;
}

bool ParticleManager::IsIdle(const Node& effect) {
  const ParticleEffect* particles = effect.Get<ParticleEffect>();
  return particles == nullptr || !particles->IsPlaying() || !effect.ActiveInHierarchy();
}

Node* ParticleManager::InterfaceHolder() {
  if (Node* canvas = canvas_.Get()) {
    // The game manager's display set-up may have switched it off.
    if (!canvas->ActiveSelf()) canvas->SetActive(true);
    return canvas;
  }
  Node* node = GetNode();
  if (node == nullptr) return nullptr;
  Node* canvas = node->CreateChild("CanvasParticles");
  canvas->Add<Canvas>()->sortingOrder = kCanvasOrder;
  canvas->Add<RectTransform>()->sizeDelta = kDesignSize;
  canvas_ = canvas;
  return canvas;
}

Node* ParticleManager::HolderFor(std::string_view name) {
  const ParticleRecipe* recipe = FindParticleRecipe(name);
  if (recipe != nullptr && recipe->onCanvas) return InterfaceHolder();
  return GetNode();
}

std::unique_ptr<Node> ParticleManager::BuildEffect(std::string_view name) {
  Engine* engine = Engine::Shared();
  if (engine == nullptr || GetNode() == nullptr) {
    Log::Debug("particle manager: no engine or node to make '{}'", name);
    return nullptr;
  }
  const std::string path = ParticleTemplatePath(name);
  // The templates may have been cleared since the manager started.
  if (!engine->templates.Contains(path) && FindParticleRecipe(name) != nullptr) {
    RegisterParticleTemplates(engine->templates);
  }
  std::unique_ptr<Node> node = engine->templates.Build(path);
  if (!node) return nullptr;
  node->SetName(name);
  AttachParticleEmitters(*node);
  return node;
}

Node* ParticleManager::PreloadParticle(std::string_view name) { return Take(name, {}); }

Node* ParticleManager::Take(std::string_view name, std::span<Node* const> skip) {
  std::erase_if(ParticlePool, [](const NodeRef& ref) { return !ref.IsAlive(); });
  Node* taken = nullptr;
  for (const NodeRef& ref : ParticlePool) {
    Node* effect = ref.Get();
    if (effect->Name() == name && IsIdle(*effect) && std::find(skip.begin(), skip.end(), effect) == skip.end()) {
      taken = effect;
      break;
    }
  }
  Node* holder = HolderFor(name);
  if (holder == nullptr) return nullptr;
  if (taken == nullptr) {
    std::unique_ptr<Node> built = BuildEffect(name);
    if (!built) return nullptr;
    built->SetActive(false);
    taken = holder->AddChild(std::move(built));
    ParticlePool.push_back(taken->Ref());
  }
  // A caller may have moved it elsewhere (onto a scene's canvas); it comes home.
  if (taken->Parent() != holder) taken->SetParent(holder);
  if (auto* effect = taken->Get<ParticleEffect>()) effect->Stop();
  taken->SetLocalScale(1);
  return taken;
}

void ParticleManager::PreloadParticle(std::string_view name, int count) {
  // That many distinct effects: each one taken is passed over by the next take.
  std::vector<Node*> taken;
  for (int i = 0; i < count; ++i) {
    Node* effect = Take(name, taken);
    if (effect == nullptr) break;
    taken.push_back(effect);
  }
}

Node* ParticleManager::Create(std::string_view name, Vec3 worldPosition) {
  Node* effect = PreloadParticle(name);
  if (effect == nullptr) return nullptr;
  effect->SetActive(true);
  if (auto* particles = effect->Get<ParticleEffect>()) particles->Play();
  effect->SetPosition(worldPosition);
  return effect;
}

Node* ParticleManager::CreateFresh(std::string_view name) {
  Node* holder = HolderFor(name);
  std::unique_ptr<Node> built = holder != nullptr ? BuildEffect(name) : nullptr;
  if (!built) return nullptr;
  Node* effect = holder->AddChild(std::move(built));
  effect->SetActive(true);
  if (auto* particles = effect->Get<ParticleEffect>()) particles->Play();
  return effect;
}

void ParticleManager::CreateDelayed(std::string_view name, Vec3 worldPosition, float seconds) {
  if (Scheduler::Shared() == nullptr) {
    Log::Debug("particle manager: no scheduler; '{}' plays now", name);
    Create(name, worldPosition);
    return;
  }
  // The call captures only a slot number, so it fits the call's inline
  // storage; the slot keeps the effect's name number and position.
  size_t slot = 0;
  while (slot < delayed_.size() && delayed_[slot].name >= 0) ++slot;
  if (slot == delayed_.size()) delayed_.emplace_back();
  delayed_[slot] = {delayedNames_.Intern(name), worldPosition};
  Invoke("CreateDelayed", seconds, [this, slot] {
    DelayedEffect effect = delayed_[slot];
    delayed_[slot].name = -1;
    Create(delayedNames_.Name(effect.name), effect.at);
  });
}

void BindParticleManager() {
  // On the game manager's own node, not a child: the manager switches its
  // display children off when it starts, which would hide every effect.
  BindNodeManager(ManagerSlot::Particle, [](Node& managerNode) { managerNode.GetOrAdd<ParticleManager>(); });
}
