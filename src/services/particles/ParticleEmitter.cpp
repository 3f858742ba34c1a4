/*
 * Runs one effect's particles from its node's ParticleEffect. Each Update compares the effect's
 * play count with the last one seen and restarts on a change, then ages and moves the live
 * particles, and only then emits new ones. The first live_ entries of sprites_ and motion_
 * describe the same particles index by index, so the two arrays must be changed together. When a
 * one-shot has stopped emitting and its last particle is gone, the emitter stops the effect
 * itself.
 */
#include "services/particles/ParticleEmitter.h"

#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/ParticleEffect.h"
#include "services/particles/EffectPalette.h"

#include <cmath>

namespace {

// Multiplies channel by channel, alpha included, so a white tint changes nothing and a
// half-transparent one halves the opacity.
Color Tinted(Color colour, Color tint) {
  return {colour.r * tint.r, colour.g * tint.g, colour.b * tint.b, colour.a * tint.a};
}

// Degrees run from +x towards +y: 0 is right and 90 is up.
Vec3 Heading(float degrees) { return {std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad), 0}; }

}  // namespace

ParticleEmitter::ParticleEmitter(const ParticleRecipe* recipe) { SetRecipe(recipe); }

void ParticleEmitter::SetRecipe(const ParticleRecipe* recipe) {
  // Falls back on null, so recipe_ can be used without a check everywhere else. Only the pointer
  // is kept: the recipe must outlive the emitter.
  recipe_ = recipe != nullptr ? recipe : &FallbackParticleRecipe();
  nameSeed_ = EffectPalette::NameSeed(recipe_->name);
  live_ = 0;
}

ParticleEffect* ParticleEmitter::Effect() const {
  Node* node = GetNode();
  return node != nullptr ? node->Get<ParticleEffect>() : nullptr;
}

bool ParticleEmitter::Loops() const {
  if (recipe_->loop) return true;
  const ParticleEffect* effect = Effect();
  return effect != nullptr && effect->loop;
}

float ParticleEmitter::UnitScale() const {
  Node* node = GetNode();
  return node != nullptr && node->GetInParent<Canvas>() != nullptr ? kCanvasUnitsPerWorldUnit : 1.0f;
}

void ParticleEmitter::Restart(int playCount) {
  seenPlays_ = playCount;
  live_ = 0;
  clock_ = emitClock_ = owed_ = 0;
  burstDone_ = false;
  spawned_ = 0;
  const ParticleEffect* effect = Effect();
  // An effect played and stopped again before this update restarts the clocks but emits nothing.
  emitting_ = effect != nullptr && effect->IsPlaying();
  // The same effect played the same number of times sprays the same way.
  random_.Seed((static_cast<uint64_t>(nameSeed_) << 32) | static_cast<uint32_t>(playCount));
}

void ParticleEmitter::Update(float dt) {
  ParticleEffect* effect = Effect();
  if (effect == nullptr) return;
  if (effect->PlayCount() != seenPlays_) Restart(effect->PlayCount());
  if (emitting_ && !effect->IsPlaying()) emitting_ = false;  // stopped from outside
  // With no time passing, plays and stops are still noticed but no particle moves.
  if (dt <= 0) return;
  Simulate(dt);
  if (emitting_) Emit(dt);
  // A one-shot play is over once nothing more comes and the last particle died.
  if (!emitting_ && live_ == 0 && effect->IsPlaying() && !Loops()) effect->Stop();
}

void ParticleEmitter::Simulate(float dt) {
  const ParticleRecipe& r = *recipe_;
  const Color tint = Effect() != nullptr ? Effect()->startColor : Color::White();
  // Survivors are packed to the front in their old order, which keeps the array oldest first.
  // `kept` never passes `i`, so no unread entry is overwritten.
  int kept = 0;
  for (int i = 0; i < live_; ++i) {
    Motion m = motion_[i];
    ParticleSprite p = sprites_[i];
    m.age += dt;
    if (m.age >= m.lifetime) continue;
    m.velocity.y -= r.gravity * m.unit * dt;
    p.position += m.velocity * dt;
    const float t = m.age / m.lifetime;
    p.size = (r.sizeStart + (r.sizeEnd - r.sizeStart) * t) * m.sizeScale;
    Color colour = Color::Lerp(r.startColour, r.endColour, t);
    // fadeIn is a share of the lifetime: with 0.2, a particle a tenth of the way through has half
    // its alpha.
    if (r.fadeIn > 0 && t < r.fadeIn) colour.a *= t / r.fadeIn;
    p.colour = Tinted(colour, tint);
    if (r.kind == EmitterKind::Sparks) {
      p.rotation = std::atan2(m.velocity.y, m.velocity.x) * kRadToDeg;
    } else {
      p.rotation += m.spin * dt;
    }
    motion_[kept] = m;
    sprites_[kept] = p;
    ++kept;
  }
  live_ = kept;
}

void ParticleEmitter::Emit(float dt) {
  const ParticleRecipe& r = *recipe_;
  const float delay = StartDelay();
  const float before = clock_;
  clock_ += dt;
  if (clock_ < delay) return;
  // Only the part of this frame after the start delay counts.
  const float step = before < delay ? clock_ - delay : dt;
  const float from = emitClock_;
  emitClock_ += step;
  if (!burstDone_) {
    burstDone_ = true;
    Spawn(r.burst);
  }
  if (r.rate > 0) {
    // A one-shot's last frame streams only up to the duration, so a long frame adds no extra
    // particles.
    const float inside = Loops() ? step : std::max(0.0f, std::min(emitClock_, r.duration) - from);
    owed_ += r.rate * inside;
    // The fraction is carried over: 25 a second at 0.1 s steps owes 2.5, makes 2, then owes 3.0
    // and makes 3.
    const int due = static_cast<int>(owed_);
    owed_ -= static_cast<float>(due);
    Spawn(due);
  }
  if (emitClock_ >= r.duration) {
    if (Loops()) {
      // Keeps the overshoot so loops hold their rhythm: 1.03 into a duration of 1 goes on from
      // 0.03. The next update fires the burst again, and the start delay is not repeated since
      // clock_ runs on.
      emitClock_ = r.duration > 0 ? std::fmod(emitClock_, r.duration) : 0;
      burstDone_ = false;
    } else {
      emitting_ = false;
    }
  }
}

void ParticleEmitter::Spawn(int count) {
  for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleEmitter::SpawnOne() {
  if (live_ >= kCapacity) return;  // full: this one is dropped
  const ParticleRecipe& r = *recipe_;
  Node* node = GetNode();
  const ParticleEffect* effect = Effect();
  if (node == nullptr || effect == nullptr) return;

  const float unit = UnitScale();
  const float half = r.spread * 0.5f;
  Vec3 heading = Heading(r.direction + random_.RangeFloat(-half, half));
  float speed = r.speed * random_.RangeFloat(0.6f, 1.0f);
  const float around = random_.RangeFloat(0, 2 * kPi);
  // The square root spreads births evenly over the disc: a draw of 0.25 gives half the radius,
  // which encloses a quarter of the area.
  const float reach = r.radius * std::sqrt(random_.NextFloat01());
  Vec3 offset{std::cos(around) * reach, std::sin(around) * reach, 0};

  switch (r.kind) {
    case EmitterKind::Burst: break;
    case EmitterKind::Sparks: speed = r.speed * random_.RangeFloat(0.8f, 1.2f); break;
    case EmitterKind::Trail: heading = Heading(random_.RangeFloat(0, 360)); break;
    case EmitterKind::RisingGlow:
      // Braced values are evaluated left to right, so x is drawn before y. Changing the order or
      // number of draws changes how a seeded play looks.
      offset = {random_.RangeFloat(-r.radius, r.radius), random_.RangeFloat(-r.radius, r.radius) * 0.3f, 0};
      heading = Heading(r.direction + random_.RangeFloat(-15, 15));
      break;
    case EmitterKind::Ring:
      offset = {};
      speed = 0;
      break;
    // Multiplies the earlier draw, so smoke leaves at 0.24 to 1.0 of the recipe's speed.
    case EmitterKind::Smoke: speed *= random_.RangeFloat(0.4f, 1.0f); break;
  }

  Motion m;
  m.lifetime = r.lifetime * random_.RangeFloat(0.8f, 1.2f);
  m.sizeScale = (r.kind == EmitterKind::Ring ? 1.0f : random_.RangeFloat(0.8f, 1.2f)) * unit;
  m.unit = unit;
  m.spin = r.spin * random_.RangeFloat(-1, 1);
  m.velocity = heading * (speed * unit);
  ParticleSprite p;
  p.position = offset * unit;
  p.rotation = r.kind == EmitterKind::Ring ? 0 : random_.RangeFloat(0, 360);
  if (Space() == ParticleSpace::World) {
    // Trails live in the world: born where the node is now, sized by its scale.
    const float scale = node->LossyScale().x;
    p.position = node->TransformPoint(p.position);
    m.velocity = node->TransformVector(m.velocity);
    // Size and gravity need the node's scale as well, or a trail on a node scaled by 2 would have
    // particles of half the fitting size.
    m.sizeScale *= scale;
    m.unit *= scale;
  }
  p.size = r.sizeStart * m.sizeScale;
  Color colour = r.startColour;
  // Simulate has not yet run on a newborn, so without this it would show at full alpha for one
  // frame.
  if (r.fadeIn > 0) colour.a = 0;
  p.colour = Tinted(colour, effect->startColor);
  // Comes after the world transform so that the spark points along its final velocity.
  if (r.kind == EmitterKind::Sparks) p.rotation = std::atan2(m.velocity.y, m.velocity.x) * kRadToDeg;

  motion_[live_] = m;
  sprites_[live_] = p;
  ++live_;
  ++spawned_;
}

int AttachParticleEmitters(Node& root) {
  int added = 0;
  // Nodes that already have an emitter are passed over, so calling this again on the same tree
  // adds no second one.
  if (ParticleEffect* effect = root.Get<ParticleEffect>(); effect != nullptr && root.Get<ParticleEmitter>() == nullptr) {
    const std::string& name = effect->effect.empty() ? root.Name() : effect->effect;
    const ParticleRecipe* recipe = FindParticleRecipe(name);
    if (recipe == nullptr) Log::Debug("particle effect '{}' has no recipe; it plays a plain spark burst", name);
    root.Add<ParticleEmitter>(recipe);
    ++added;
  }
  for (int i = 0; i < root.ChildCount(); ++i) added += AttachParticleEmitters(*root.Child(i));
  return added;
}
