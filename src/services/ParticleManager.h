#pragma once
// Particle effects by name from a reusable pool. Effects come from the
// templates "Prefabs/Particle/<name>" (services/particles: one recipe row
// per name, each node with its own CPU emitter) and are parked under the
// manager's node, named after their template; effects the game plays over
// the interface are parked on the manager's own canvas instead
// ("CanvasParticles", drawn above the popups), so positions taken from
// interface nodes land where those nodes are.
//
//   PreloadParticle(name)   takes an effect: the first pooled one of that
//                           name that has finished playing (or whose node
//                           is not shown any more), else a new one, inactive;
//                           parked again, stopped, scale 1
//   PreloadParticle(name, n)  takes n distinct effects, so that many wait
//                           in the pool
//   Create(name[, world position])  takes one, activates it, plays it, moves it
//   CreateFresh(name)       a new effect outside the pool, parked and played;
//                           the caller keeps it (effects that follow a unit)
//   CreateDelayed(name, position, seconds)  Create after that many seconds
//                           of game time (the scheduler)
// Effects are never destroyed by the manager; finished ones are reused. An
// effect that someone else destroyed (its scene went) leaves the pool.
//
// While alive the manager is sharedParticleManager and the battle's particle
// service, gives the emitters to effects that scene layouts add bare (after
// every scene load) and to interface widgets built at run time.
#include "battle/BattleServices.h"
#include "platform/Component.h"
#include "platform/NameTable.h"
#include "platform/Node.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

class Engine;

class ParticleManager : public Behaviour, public IParticleService {
 public:
  static ParticleManager* sharedParticleManager;
  static constexpr int kCanvasOrder = 30;

  ~ParticleManager() override;

  // The pool: every pooled effect made so far, oldest first.
  std::vector<NodeRef> ParticlePool;

  Node* PreloadParticle(std::string_view name);
  void PreloadParticle(std::string_view name, int count);
  Node* Create(std::string_view name) { return Create(name, Vec3{}); }
  Node* Create(std::string_view name, Vec3 worldPosition) override;
  Node* CreateFresh(std::string_view name) override;
  void CreateDelayed(std::string_view name, Vec3 worldPosition, float seconds) override;

  // Where effects of that recipe are parked (the canvas for interface ones).
  Node* HolderFor(std::string_view name);
  // Finished playing, or no longer shown: free to be taken again.
  static bool IsIdle(const Node& effect);

  void Awake() override;
  void OnDestroy() override;

 private:
  Node* Take(std::string_view name, std::span<Node* const> skip);
  std::unique_ptr<Node> BuildEffect(std::string_view name);
  Node* InterfaceHolder();
  void Leave();

  NodeRef canvas_;
  Engine* listeningTo_ = nullptr;  // whose scene loads it listens to
  // Effects waiting to start (CreateDelayed); a name of -1 marks a free slot.
  struct DelayedEffect {
    int name = -1;
    Vec3 at;
  };
  std::vector<DelayedEffect> delayed_;
  NameTable delayedNames_;
};

// Binds the particle manager to its slot of the game manager's start-up
// table: on the game manager's node, which then holds the pooled effects.
void BindParticleManager();
