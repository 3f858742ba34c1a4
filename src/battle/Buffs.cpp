#include "battle/Buffs.h"

#include "battle/BattleServices.h"
#include "battle/Damageable.h"
#include "platform/Log.h"
#include "platform/Node.h"

namespace {

// The combatant on the buff's own node.
Damageable* CombatantOf(const Behaviour& buff) {
  Node* node = buff.GetNode();
  return node ? node->Get<Damageable>() : nullptr;
}

// Height at which an effect sits on its combatant: the middle of a box, the
// centre of a sphere.
float EffectHeight(const Node& node) {
  const Collider* collider = node.Get<Collider>();
  if (!collider) return 0;
  return collider->shape == Collider::Shape::Box ? collider->size.y * 0.5f : collider->center.y;
}

// Frame times add up with rounding drift (thirty steps of 1/30 s fall just
// short of 1 s in single precision), so a tick whose moment has come up to
// that drift counts as due. Without it a 10 s burn at 30 frames a second
// would lose its last tick to the end of its duration.
constexpr float kTickSlack = 1e-4f;

// The effect node's rotation back to none (slow and haste effects).
void ResetRotation(Node* effect) {
  if (effect) effect->SetLocalRotation(Quat::Identity());
}

}  // namespace

// --- the shared part of every buff ---------------------------------------------

void _Buff::CtrBuff() {
  IsActive = true;
  SetEnabled(true);
  if (ParticleEff) {
    ParticleEff->SetActive(true);
    if (auto* particle = ParticleEff->Get<ParticleEffect>()) particle->Play();
  }
  ThisDamageable = CombatantOf(*this);
}

Node* _Buff::GetParticleSystem(std::string_view what) {
  if (ParticleEff) return ParticleEff;
  Node* node = GetNode();
  if (!node) return nullptr;
  Node* effect = BattleServices::Particles().CreateFresh(what);
  if (!effect) return nullptr;  // no effects installed (headless)
  if (effect->Parent()) {
    effect->SetParent(node);
  } else {
    // The particle service keeps its fresh effects under a holder; one
    // without a parent cannot be handed over.
    Log::Debug("effect '{}' came without a parent; left where it is", what);
  }
  effect->SetLocalScale(1);
  effect->SetLocalPosition({0, EffectHeight(*node), 0});
  ParticleEff = effect;
  return effect;
}

void _Buff::CheckDuration(float dt) {
  Duration -= dt;
  if (Duration <= 0 || (ThisDamageable && !ThisDamageable->IsAlive())) ClearBuff();
}

void _Buff::ClearBuff() {
  IsActive = false;
  SetEnabled(false);
  if (ParticleEff) {
    ParticleEff->SetActive(false);
    if (auto* particle = ParticleEff->Get<ParticleEffect>()) particle->Stop();
  }
}

void _Buff::RemoveBuff() {
  Duration = 0;
  ClearBuff();
}

void _Buff::Update(float dt) {
  if (!IsActive) {
    // Added but never started: nothing to run.
    SetEnabled(false);
    return;
  }
  Tick(dt);
  CheckDuration(dt);
}

// --- burn -------------------------------------------------------------------------

void Burn::Ctr(int damage) {
  ThisDamageable = CombatantOf(*this);
  ctrBurn = 0;
  BurnDamage = damage;
  Duration = 10;
  GetParticleSystem("ParticleBurn");
  CtrBuff();
  if (ThisDamageable) BattleServices::Trace().OnBuff(*ThisDamageable, "burn", static_cast<float>(damage));
}

void Burn::Tick(float dt) {
  ctrBurn += dt;
  if (ctrBurn >= 2 - kTickSlack) {
    ctrBurn -= 2;
    if (ThisDamageable) ThisDamageable->TakeDamage(BurnDamage, "burn", DamageSource::Burn);
  }
}

// --- poison -----------------------------------------------------------------------

void PoisonDebuff::Ctr(int damage) {
  ThisDamageable = CombatantOf(*this);
  if (ThisDamageable && ThisDamageable->HasElement(enumElement::Poison)) {
    // Poison-element combatants shrug it off.
    SetEnabled(false);
    return;
  }
  // The tick clock runs on across restarts: a poison renewed just before a
  // tick still ticks on time.
  PoisonDebuffDamage = damage;
  Duration = 3;
  GetParticleSystem("ParticlePoison");
  CtrBuff();
  if (ThisDamageable) BattleServices::Trace().OnBuff(*ThisDamageable, "poison", static_cast<float>(damage));
}

void PoisonDebuff::Tick(float dt) {
  ctrPoisonDebuff += dt;
  if (ctrPoisonDebuff >= 1 - kTickSlack) {
    ctrPoisonDebuff -= 1;
    if (ThisDamageable) ThisDamageable->TakeDamage(PoisonDebuffDamage, "poison", DamageSource::Poison);
  }
}

// --- slow -------------------------------------------------------------------------

void SlowDebuff::Ctr(float slowpower) {
  ThisDamageable = CombatantOf(*this);
  SlowDebuffMove = slowpower / 100;
  Duration = 3;
  if (ThisDamageable) ThisDamageable->SlowDebuff = SlowDebuffMove;
  ResetRotation(GetParticleSystem("ParticleSlow"));
  // A slow ends a running haste (a haste does not end a slow).
  if (Node* node = GetNode()) {
    if (BlitzBuff* haste = node->Get<BlitzBuff>()) haste->RemoveBuff();
  }
  CtrBuff();
  if (ThisDamageable) BattleServices::Trace().OnBuff(*ThisDamageable, "slow", SlowDebuffMove);
}

void SlowDebuff::ClearBuff() {
  _Buff::ClearBuff();
  if (ThisDamageable) ThisDamageable->SlowDebuff = 0;
}

// --- haste ------------------------------------------------------------------------

void BlitzBuff::Ctr(float msbuff) {
  ThisDamageable = CombatantOf(*this);
  BlitzBuffMove = msbuff;
  Duration = 6;
  if (ThisDamageable) ThisDamageable->BlitzMovePlus = msbuff;
  ResetRotation(GetParticleSystem("ParticleBlitz"));
  CtrBuff();
  if (ThisDamageable) BattleServices::Trace().OnBuff(*ThisDamageable, "blitz", msbuff);
}

void BlitzBuff::ClearBuff() {
  _Buff::ClearBuff();
  if (ThisDamageable) ThisDamageable->BlitzMovePlus = 0;
}

// --- applying ---------------------------------------------------------------------

namespace {
template <typename Kind>
Kind* BuffOn(Damageable& target, const char* what) {
  Node* node = target.GetNode();
  if (!node) {
    Log::Debug("cannot apply {} to a combatant without a node", what);
    return nullptr;
  }
  return node->GetOrAdd<Kind>();
}
}  // namespace

void ApplyBurn(Damageable& target, int damage) {
  if (Burn* burn = BuffOn<Burn>(target, "a burn")) burn->Ctr(damage);
}

void ApplyPoison(Damageable& target, int damage) {
  if (PoisonDebuff* poison = BuffOn<PoisonDebuff>(target, "a poison")) poison->Ctr(damage);
}

void ApplySlow(Damageable& target, float slowPercent) {
  if (SlowDebuff* slow = BuffOn<SlowDebuff>(target, "a slow")) slow->Ctr(slowPercent);
}

void ApplyBlitz(Damageable& target, float moveBonus) {
  if (BlitzBuff* haste = BuffOn<BlitzBuff>(target, "a haste")) haste->Ctr(moveBonus);
}
