// Abilities that fire when the unit dies: the bombs' explosions, the
// flora's parting mana and the tamago's heal of its base.
#include "battle/BattleServices.h"
#include "battle/Buffs.h"
#include "battle/EngineBattle.h"
#include "battle/PrefabBase.h"
#include "battle/PrefabMonsterBattle.h"
#include "battle/abilities/AbilityKit.h"
#include "battle/abilities/AbilityList.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "rules/Monster.h"
#include "ui/TweenManager.h"

namespace abilities {

namespace {

constexpr float kBombSwell = 1.2f;
constexpr float kBombSwellSeconds = 0.8f;
constexpr float kBombReach = 4.5f;
constexpr float kSnowBombSlow = 50;

constexpr float kFloraWait = 1.2f;
constexpr float kFloraFlight = 0.8f;

// Owner of the flora's mana call when no effect can carry it (no particle
// service or tween engine: headless runs).
constexpr char kFloraTimer = 0;

// The swollen bomb goes off: a fixed blow of its attack to every living
// combatant of the other side in reach, bases included; the snow bomb also
// slows whoever is left standing. Then the body goes at once.
void Explode(_Monster& self, bool slows) {
  Damageable* bomb = self.tempPrefab;
  // The remembered unit must still carry this record.
  if (!bomb || bomb->ThisMonster.get() != &self) return;
  EngineBattle* engine = Battle(self.ability);
  // Once the battle has ended the blast changes no one's HP: the result is
  // already decided.
  if (engine && engine->IsPlaying) {
    const int damage = self.GetAttack();
    // By index: a blow may end the battle or set off another bomb's death.
    for (size_t i = 0; i < engine->ArrayDamageable.size(); ++i) {
      Damageable* target = engine->ArrayDamageable[i];
      if (!target || target == bomb || !target->IsAlive() || target->ThisSide == bomb->ThisSide) continue;
      if (bomb->DistanceToTarget(target) > kBombReach) continue;
      target->TakeDamage(damage, "", DamageSource::Ability, bomb);
      if (slows && target->IsAlive()) ApplySlow(*target, kSnowBombSlow);
    }
  }
  PlayEffect("ParticleBombExplode", bomb->GetCenterPosition());
  PlaySound("BombExplode");
  if (PrefabMonsterBattle* body = AsUnit(bomb)) body->DisableThis();
}

// The bomb swells for a moment, then explodes.
void StartExplosion(_Monster& self, Damageable* unit, bool slows) {
  if (!unit || !unit->GetNode()) return;
  self.tempPrefab = unit;
  _Monster* record = &self;
  auto goOff = [record, slows] { Explode(*record, slows); };
  Node* node = unit->GetNode();
  if (TweenManager::CreateTween(node, TweenEnum::SCALE, Vec3{kBombSwell, kBombSwell, kBombSwell}, kBombSwellSeconds,
                                goOff)) {
    return;
  }
  // Without the tween engine the blast still comes when the swelling would
  // have ended.
  unit->Invoke("meledak", kBombSwellSeconds, goOff);
}

void GainFloraMana(int amount) {
  if (EngineBattle* engine = EngineBattle::SharedEngineBattle) engine->GainMana(static_cast<float>(amount));
}

// Where a world point shows on the screen (the interface canvas works in
// screen units), through the battle's camera.
bool ScreenPositionOf(const EngineBattle& engine, Vec3 world, Vec2* screen) {
  Engine* core = Engine::Shared();
  const Camera* camera = engine.MainCamera ? engine.MainCamera : core ? core->input.MainCamera() : nullptr;
  if (!camera || !core) return false;
  *screen = camera->WorldToScreenPoint(world, core->input.ScreenSize()).XY();
  return true;
}

}  // namespace

void BombExplosion(_Monster& self, Damageable* unit, std::string_view) { StartExplosion(self, unit, false); }

void SnowBombExplosion(_Monster& self, Damageable* unit, std::string_view) { StartExplosion(self, unit, true); }

// A player's flora leaves a petal that flies from where it fell to the mana
// icon and brings its plain ability number of mana.
void FloraBloom(_Monster& self, Damageable* unit, std::string_view) {
  if (!unit || !unit->IsPlayerUnit()) return;
  EngineBattle* engine = Battle("Flora Dead");
  if (!engine) return;
  const int amount = RawAbilityNumber(self);
  auto arrive = [amount] { GainFloraMana(amount); };

  // The petal is a pooled effect moved onto the interface canvas, which
  // works in screen units.
  Node* petal = engine->CanvasUI ? BattleServices::Particles().Create("ParticleFlora", Vec3{}) : nullptr;
  if (petal && petal->Parent()) {
    Vec2 screen;
    if (!ScreenPositionOf(*engine, unit->GetCenterPosition(), &screen)) {
      Log::Debug("Flora Dead: no camera to place the petal; it starts at the mana icon");
      screen = engine->IconMana ? engine->IconMana->Position().XY() : Vec2{};
    }
    if (petal->Parent() != engine->CanvasUI) petal->SetParent(engine->CanvasUI);
    petal->SetPosition(Vec3{screen, engine->CanvasUI->Position().z});
    petal->SetLocalScale(1);
    Vec3 icon = engine->IconMana ? engine->IconMana->Position() : petal->Position();
    if (TweenManager::CreateTween(petal, TweenEnum::MOVEWORLD, icon, kFloraFlight, kFloraWait, arrive)) return;
  }
  // Nothing to fly (no effect or no tween engine): the mana still arrives
  // when the petal would have.
  if (Scheduler* scheduler = Scheduler::Shared()) {
    scheduler->Schedule(&kFloraTimer, "FloraMana", kFloraWait + kFloraFlight, arrive);
  } else {
    Log::Debug("Flora Dead: no scheduler; the mana is given at once");
    arrive();
  }
}

// The tamago's death heals its own base.
void TamagoHatch(_Monster& self, Damageable* unit, std::string_view) {
  if (!unit) return;
  PrefabBase* base = BaseOfSide(unit->ThisSide);
  if (!base || !base->IsAlive()) return;
  base->GetHeal(self.GetAbilityNumber(), unit);
}

}  // namespace abilities
