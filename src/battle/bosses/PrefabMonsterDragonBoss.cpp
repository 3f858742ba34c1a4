/*
 * Runs the dragon as a timed cycle: Ctr starts the flight and schedules Landing, Landing opens the
 * gate in Update, and Update then alternates between waiting on DelayAttack and breathing on
 * DelayFireBreath. The two timers never run down in the same frame, because the breath branch
 * returns before the wait is touched. During a breath BurnStrip deals damage by lane position, not
 * to a chosen target. Ctr, StartFireBreath, EndFireBreath and OnDead share one effect node and
 * accept that it may be null.
 */
#include "battle/bosses/PrefabMonsterDragonBoss.h"

#include "battle/BattleServices.h"
#include "battle/EngineBattle.h"
#include "battle/bosses/BossCommon.h"
#include "platform/Node.h"
#include "rules/Monster.h"

namespace {

constexpr float kFlightTime = 6.0f;
constexpr float kLandingDelay = 5.3f;
constexpr float kTipDelay = 4.0f;

}  // namespace

void PrefabMonsterDragonBoss::Ctr(std::unique_ptr<_Monster> what, int side) {
  IsActive = false;
  isLanded = false;
  IsBoss = true;
  CountFireBreath = 0;
  DelayFireBreath = 0;
  PrefabMonsterBattle::Ctr(std::move(what), side);
  // The ordinary entrance, regeneration and attack gain are not the dragon's.
  CancelInvoke();

  Node* node = GetNode();
  if (!node) return;
  SetFlag("BossSpawn", false);
  node->SetLocalPosition(spawnPosition);
  boss_detail::MoveLocal(node, finalPosition, kFlightTime, nullptr);
  // Has to come after CancelInvoke, which would drop it. The dragon counts as landed 0.7 s before
  // its 6 s flight ends.
  Invoke("Landing", kLandingDelay, [this] { Landing(); });

  // One breath effect for the dragon's whole battle, hidden until it breathes.
  if (!ParticleFireBreath) {
    ParticleFireBreath = BattleServices::Particles().CreateFresh("ParticleFireBreathDragonBoss");
    // As a sibling of the dragon the effect uses lane coordinates, the same ones BurnStrip
    // compares, and does not move with the dragon.
    if (ParticleFireBreath && node->Parent()) ParticleFireBreath->SetParent(node->Parent());
  }
  if (ParticleFireBreath) ParticleFireBreath->SetActive(false);

  boss_detail::PlayBossEntrance("DragonRoar");
}

void PrefabMonsterDragonBoss::Landing() {
  isLanded = true;
  IsActive = true;
  DelayAttack = CooldownFireBreath;
  SetFlag("BossSpawn", true);
}

void PrefabMonsterDragonBoss::ChangeAnimation(enumAnimationMode whatMode) {
  if (whatMode == enumAnimationMode::Moving) {
    // The dragon has no walk; keep the ordinary flag handling.
    PrefabMonsterBattle::ChangeAnimation(whatMode);
    return;
  }
  // Both flags are set on each pass, so entering one state clears the other.
  SetFlag("BossSpawn", whatMode == enumAnimationMode::BossSpawn);
  SetFlag("BossAttack", whatMode == enumAnimationMode::BossAttack);
  IsMoving = false;
  if (ThisAnimator) ThisAnimator->SetTrigger(AnimationModeName(whatMode));
}

void PrefabMonsterDragonBoss::Update(float dt) {
  if (!boss_detail::BattlePlaying() || !IsActive || !IsAlive() || !isLanded) return;

  if (DelayFireBreath > 0) {
    DelayFireBreath -= dt;
    // The frame that ends the breath still feeds the damage clock below, so a last tick can land
    // just after the effect stops.
    if (DelayFireBreath <= 0) EndFireBreath();
    // Damage comes in ticks; what is left of a tick carries over.
    DelayFireBreathDamage += dt;
    if (DelayFireBreathDamage >= CooldownFireBreathDamage) {
      // At most one tick per frame: 0.48 s on the clock plus a 0.05 s frame gives 0.53, which
      // burns once and keeps 0.03.
      DelayFireBreathDamage -= CooldownFireBreathDamage;
      BurnStrip();
    }
    return;
  }

  if (DelayAttack > 0) DelayAttack -= dt;
  if (DelayAttack <= 0) StartFireBreath();
}

void PrefabMonsterDragonBoss::StartFireBreath() {
  SetFlag("BossAttack", true);
  // Raised before the wait is worked out: the first breath sets 15 + 8.5 = 23.5 s, the second 32
  // s.
  ++CountFireBreath;
  // The wait for the next breath runs once this one is over, and grows.
  DelayAttack = CooldownFireBreath + CooldownFireBreath_Increment * static_cast<float>(CountFireBreath);
  DelayFireBreath = DurationFireBreath;
  BattleServices::Sound().playAudio("DragonFireBreath");
  if (ParticleFireBreath) {
    ParticleFireBreath->SetLocalPosition(FireBreathPosition);
    ParticleFireBreath->SetActive(true);
    if (ParticleEffect* effect = ParticleFireBreath->Get<ParticleEffect>()) effect->Play();
  }
  if (CountFireBreath == 1 && !hasShowTips) Invoke("ShowTips", kTipDelay, [this] { ShowTips(); });
}

void PrefabMonsterDragonBoss::EndFireBreath() {
  SetFlag("BossAttack", false);
  if (ParticleFireBreath) {
    if (ParticleEffect* effect = ParticleFireBreath->Get<ParticleEffect>()) effect->Stop();
  }
}

void PrefabMonsterDragonBoss::BurnStrip() {
  EngineBattle* engine = EngineBattle::SharedEngineBattle;
  if (!engine) return;
  const float from = FireBreathPosition.x - FireBreathRange;
  const float to = FireBreathPosition.x;
  // By index: a death may spawn (an ability) and grow the list.
  for (size_t i = 0; i < engine->ArrayDamageable.size(); ++i) {
    Damageable* other = engine->ArrayDamageable[i];
    // Neither bases nor units still entering are filtered out; being alive on side 0 and inside
    // the strip is enough.
    if (!other || other->ThisSide != 0 || !other->IsAlive() || !other->GetNode()) continue;
    float x = other->GetNode()->LocalPosition().x;
    if (x < from || x > to) continue;
    other->TakeDamage(FireBreathDamage, "", DamageSource::Ability, this);
  }
}

void PrefabMonsterDragonBoss::ShowTips() {
  if (hasShowTips) return;
  hasShowTips = true;
  boss_detail::ShowBossTip("Stage 9 Tips");
}

void PrefabMonsterDragonBoss::OnDead() {
  PrefabMonsterBattle::OnDead();
  if (ParticleFireBreath) {
    if (ParticleEffect* effect = ParticleFireBreath->Get<ParticleEffect>()) effect->Stop();
  }
}

void PrefabMonsterDragonBoss::SetFlag(std::string_view name, bool value) {
  if (ThisAnimator) ThisAnimator->SetBool(name, value);
}
