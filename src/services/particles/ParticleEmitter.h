#pragma once
// A small particle system simulated on the CPU, one per effect node. It
// follows the node's ParticleEffect: each Play() starts the recipe afresh,
// Stop() ends the emission (the live particles fade out on their own), and
// a one-shot effect stops itself once its last particle has died, which is
// what "finished playing" means to the particle pool.
//
// Nothing is allocated after construction: the particles live in fixed
// arrays of kCapacity (a full emitter drops new particles). The randomness
// is the emitter's own, seeded from the effect's name and how many times it
// was played, never the game's shared source: effects never change what
// happens in a battle, and the same play looks the same every time.
//
// For the renderer: Live() is a contiguous array of the particles to draw
// this frame, oldest first, each with a position, a size (across), a colour
// (tint of the white Texture(), alpha included) and a rotation (degrees
// about the view axis). Space() says where the positions are:
//   Local  in the node's own space: draw at node->TransformPoint(position),
//          size times the node's LossyScale().x; the node's rotation turns
//          the spray with it.
//   World  world positions and world sizes (trails, which stay behind the
//          moving node); draw as they are.
// Under a Canvas the units are canvas units (world space: screen units),
// otherwise lane world units. Blend() asks for additive or alpha blending.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "services/particles/ParticleRecipe.h"

#include <array>
#include <cstdint>
#include <span>

class ParticleEffect;

struct ParticleSprite {
  Vec3 position;
  float size = 0;
  Color colour;
  float rotation = 0;
};

enum class ParticleSpace : int { Local, World };

class ParticleEmitter : public Behaviour {
 public:
  static constexpr int kCapacity = 64;

  explicit ParticleEmitter(const ParticleRecipe* recipe = nullptr);

  const ParticleRecipe& Recipe() const { return *recipe_; }
  void SetRecipe(const ParticleRecipe* recipe);
  // Seconds before the first emission, in place of the recipe's (the next
  // Play uses it); a negative value goes back to the recipe's.
  void SetStartDelay(float seconds) { startDelay_ = seconds; }
  float StartDelay() const { return startDelay_ >= 0 ? startDelay_ : recipe_->startDelay; }

  // --- drawing ------------------------------------------------------------
  std::span<const ParticleSprite> Live() const { return {sprites_.data(), static_cast<size_t>(live_)}; }
  int LiveCount() const { return live_; }
  const char* Texture() const { return recipe_->texture; }
  ParticleBlend Blend() const { return recipe_->blend; }
  ParticleSpace Space() const { return recipe_->kind == EmitterKind::Trail ? ParticleSpace::World : ParticleSpace::Local; }
  // Drawn after lane sprites of lower order (units and bases use 0).
  int sortingOrder = 100;

  // --- state --------------------------------------------------------------
  // Still emitting new particles.
  bool IsEmitting() const { return emitting_; }
  // Particles made since the last Play.
  uint32_t SpawnedCount() const { return spawned_; }
  // Seconds since the last Play.
  float Elapsed() const { return clock_; }

  void Update(float dt) override;

 private:
  struct Motion {
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float sizeScale = 1;  // size variation times the units
    float unit = 1;       // units per recipe unit (canvas, node scale)
    float spin = 0;
  };

  ParticleEffect* Effect() const;
  bool Loops() const;
  void Restart(int playCount);
  void Simulate(float dt);
  void Emit(float dt);
  void Spawn(int count);
  void SpawnOne();
  void Kill(int index);
  // Canvas units per recipe unit where the node stands now.
  float UnitScale() const;

  const ParticleRecipe* recipe_;
  std::array<ParticleSprite, kCapacity> sprites_{};
  std::array<Motion, kCapacity> motion_{};
  int live_ = 0;
  int seenPlays_ = 0;
  float clock_ = 0;       // since Play, start delay included
  float emitClock_ = 0;   // into the current emission
  float owed_ = 0;        // stream particles due but not made yet
  bool burstDone_ = false;
  bool emitting_ = false;
  float startDelay_ = -1;
  uint32_t spawned_ = 0;
  uint32_t nameSeed_ = 0;
  RandomSource random_;
};

// Gives every node at or below root that has a ParticleEffect but no
// emitter one, with the recipe of its effect name (or node name); an
// unknown name logs and gets the fallback spark burst. Returns how many
// emitters were added. Layouts that add bare ParticleEffects rely on this.
int AttachParticleEmitters(Node& root);
