/*
 * Keeps the hit points of units and bases and turns attacks into damage, healing and death. An
 * attack enters through the TakeDamage overload that takes an attacker, which works out a figure
 * and a string of tags and passes both to the overload that takes a number. That second overload
 * is also where burn and poison ticks come in; it rolls evasion, applies reductions, changes
 * ThisHP, and then reports, draws and possibly ends the unit. AfterAttack follows with kill,
 * poison and lifesteal effects. Set-up has to fix ThisHP before ChangeLayer, which takes the
 * maximum from it.
 */
#include "battle/Damageable.h"

#include "battle/Buffs.h"
#include "battle/EngineBattle.h"
#include "battle/PrefabBase.h"
#include "campaign/Stage.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "rules/Item.h"
#include "rules/Misc.h"
#include "rules/Monster.h"
#include "rules/Tuning.h"
#include "ui/LanguageManager.h"

#include <array>
#include <charconv>
#include <cstring>
#include <limits>

namespace {

// These texts travel inside the info argument and decide how a figure is treated. Buffs.cpp passes
// "poison" and "burn" as literals, so a change here must be made there as well.
constexpr std::string_view kElementWeak = "ElementWeak";
constexpr std::string_view kCritical = "critical";
constexpr std::string_view kPoison = "poison";
constexpr std::string_view kBurn = "burn";

// Compared for exact equality with a monster's ability text; a different spelling on either side
// switches the effect off without an error.
constexpr std::string_view kGhostAbility = "Ghost Ability";
constexpr std::string_view kSnakeletAbility = "Snakelet Ability";
constexpr std::string_view kTechRobotAbility = "Tech Robot Ability";
constexpr std::string_view kHardshellAbility = "Hardshell Ability";
constexpr std::string_view kFangsAbility = "Fangs Ability";

// Substring search, so tags may be joined without separators and in any order. No tag may
// therefore contain another.
bool Has(std::string_view info, std::string_view tag) { return info.find(tag) != std::string_view::npos; }

// The tags of one hit, built without touching the heap: at most four
// weakness bonuses and a critical.
class TagText {
 public:
  // Copies only what still fits. A tag cut short at the end of the buffer would no longer be found
  // by Has. Four weakness tags and a critical take 4 * 11 + 8 = 52 of the 80 bytes.
  void Append(std::string_view tag) {
    size_t room = buffer_.size() - length_;
    size_t n = tag.size() < room ? tag.size() : room;
    std::memcpy(buffer_.data() + length_, tag.data(), n);
    length_ += n;
  }
  // The view points into this object, so it must not outlive it.
  std::string_view View() const { return {buffer_.data(), length_}; }

 private:
  std::array<char, 80> buffer_{};
  size_t length_ = 0;
};

// The elements an attacking element is strong against, looked up once per
// element so a hit does not build a new list each time.
const std::vector<enumElement>& AdvantageOf(enumElement attacker) {
  // Filled on the first call and kept for the whole run; later changes to the tuning lists are not
  // picked up. An element numbered 16 or above gets the empty list until the row count is raised.
  static const auto table = [] {
    std::array<std::vector<enumElement>, 16> rows;
    for (int e = 0; e < static_cast<int>(rows.size()); ++e) {
      rows[e] = Tuning::GetElementAdvantage(static_cast<enumElement>(e));
    }
    return rows;
  }();
  // The function returns a reference, so even the "no advantages" answer needs an object that
  // outlives the call.
  static const std::vector<enumElement> kNone;
  int index = static_cast<int>(attacker);
  return index >= 0 && index < static_cast<int>(table.size()) ? table[index] : kNone;
}

bool Contains(const std::vector<enumElement>& list, enumElement element) {
  for (enumElement e : list) {
    if (e == element) return true;
  }
  return false;
}

// The localised "MISS", fetched again only when the language changes.
std::string_view MissWord() {
  // Cached per thread, which lets callers hold the returned view without a lock. It stays valid
  // until that thread fetches the word for another language.
  static thread_local std::string word;
  static thread_local int language = -1;
  int current = static_cast<int>(LanguageManager::currentLanguage);
  if (language != current) {
    word = LanguageManager::GetString("MISS");
    language = current;
  }
  return word;
}

// Forces a value to single precision (no fused or wider intermediate).
float Single(float value) {
  // The volatile store and reload make the compiler drop any extra precision at this point.
  volatile float stored = value;
  return stored;
}

// The collision layer of a side, named on first need.
int LayerOfSide(int side) {
  std::string_view name = side == 1 ? "Enemy" : "Character";
  for (int layer = 0; layer < Layers::kCount; ++layer) {
    if (Layers::LayerToName(layer) == name) return layer;
  }
  // Unnamed so far: the battle's two layers sit at 8 ("Character") and 9 ("Enemy").
  int layer = side == 1 ? 9 : 8;
  // Naming the layer lets the search above find it on the next call.
  Layers::SetName(layer, name);
  return layer;
}

}  // namespace

// Constructor and destructor are defined here, where the full _Monster type is known, because
// destroying the owned monster needs it.
Damageable::Damageable() = default;
Damageable::~Damageable() = default;

// --- set-up ------------------------------------------------------------------

void Damageable::CtrDamageable(std::unique_ptr<_Monster> whatMonster, int side) {
  ThisMonster = std::move(whatMonster);
  ThisSide = side;
  // Must come before ChangeLayer, which copies ThisHP into ThisMaxHP. With no monster the unit
  // starts at 0 HP.
  ThisHP = ThisMonster ? ThisMonster->GetMaxHP() : 0;
  IsBase = false;
  if (ThisMonster) {
    ThisElement = ThisMonster->element;
  } else {
    Log::Debug("CtrDamageable: no monster for a unit on side {}", side);
    ThisElement.clear();
  }
  DelayAttack = 0;
  ChangeLayer(side);
}

void Damageable::CtrDamageableBase(int side, int hp) {
  ThisSide = side;
  ThisHP = hp;
  IsBase = true;
  ChangeLayer(side);
}

// Does more than move the node to another layer: current HP becomes the maximum, a new bar is
// requested and the target is dropped. Called on a unit with 30 of 100 HP, it would leave it at 30
// of 30.
void Damageable::ChangeLayer(int side) {
  if (Node* node = GetNode()) node->SetLayer(LayerOfSide(side));
  ThisMaxHP = ThisHP;
  ThisBarHP = BattleServices::Overlay().CreateMonsterHP(*this);
  EngagedEnemy = nullptr;
}

// Starts from zero so that repeated calls do not add up. It also refills the critical and
// survive-lethal charges that fighting uses up one by one.
void Damageable::FillModifiersFromItems() {
  CriticalHitAttack = 0;
  RegenHP = 0;
  SurviveLethal = 0;
  EvasionChance = 0;
  GainAttack = 0;
  AttackBuff = 0;
  if (!ThisMonster) return;

  // Evasion items combine: each one lets through a share (1 - e/100) of
  // what the others let through. Every step is rounded to single
  // precision, so two items of 20 give 35, not 36.
  float letThrough = 1;
  bool anyEvasion = false;
  for (const auto& item : ThisMonster->EquippedItem) {
    if (!item) continue;
    CriticalHitAttack += item->TemplateGetter(EnumItemStats::FirstAttackCritical);
    RegenHP += item->TemplateGetter(EnumItemStats::RegenHP);
    SurviveLethal += item->TemplateGetter(EnumItemStats::SurviveLethal);
    GainAttack += item->TemplateGetter(EnumItemStats::GainAttack);
    float e = item->TemplateGetterFloat(EnumItemStats::Evasion);
    if (e > 0) {
      letThrough = Single(letThrough * Single(1.0f - Single(e / 100.0f)));
      anyEvasion = true;
    }
  }
  if (anyEvasion) {
    float scaled = Single(100.0f * letThrough);
    // The cast drops the fraction: two items of 20 leave a value just under 36, which becomes 35.
    EvasionChance = static_cast<int>(Single(100.0f - scaled));
  }
}

// --- engagement ----------------------------------------------------------------

bool Damageable::CanEngage(const Damageable* what) const {
  if (!what || what->ThisHP <= 0) return false;
  // A base is only a stopgap target and may be swapped for another one. A unit target holds until
  // EngagedEnemy is cleared.
  return EngagedEnemy == nullptr || EngagedEnemy->IsBase;
}

bool Damageable::ForceEngage(Damageable* what) {
  if (!CanEngage(what)) return false;
  EngagedEnemy = what;
  CancelInvoke("FindNewTarget");
  return true;
}

// --- the attack pipeline --------------------------------------------------------

void Damageable::TakeDamage(Damageable* attacker, float multiplier, DamageSource source) {
  // Bonuses add up in one factor instead of multiplying each other. With a multiplier of 0.5, an
  // attack of 21 and no other bonus, the blow is 1.5 * 21 = 31.5, cut to 31.
  if (!attacker) {
    Log::Debug("TakeDamage: an attack without an attacker on '{}'", GetNode() ? GetNode()->Name() : "");
    return;
  }
  // A body still on the field takes no further blows: no second kill
  // effect, no second drop roll.
  if (!IsAlive()) return;

  float factor = 1 + multiplier;
  TagText tags;
  int blow = 0;
  // HasMonster also rejects a monster with an empty name, so such an attacker takes the base route
  // and, not being a PrefabBase, deals a blow of 0.
  _Monster* attackerMonster = attacker->HasMonster() ? attacker->ThisMonster.get() : nullptr;

  if (!attackerMonster) {
    // A base's attack: its fixed damage, no elements, criticals or abilities.
    const auto* base = dynamic_cast<const PrefabBase*>(attacker);
    blow = base ? base->ThisDamage : 0;
  } else {
    int atk = attackerMonster->GetAttack();

    // Each matching pair counts, so two attacking elements that both beat two defending ones add
    // the bonus four times.
    for (enumElement defending : ThisElement) {
      for (enumElement attacking : attackerMonster->element) {
        if (Contains(AdvantageOf(attacking), defending)) {
          factor += Tuning::weaknessDamage;
          tags.Append(kElementWeak);
        }
      }
    }

    int criticalChance = 0;
    // A defender without a monster has no luck to compare, so its critical chance stays 0 unless
    // the attacker holds a charge. An ability number of 50 adds 0.5 to the factor here.
    if (!HasMonster()) {
      if (attackerMonster->ability == kTechRobotAbility) {
        factor += static_cast<float>(attackerMonster->GetAbilityNumber()) / 100.0f;
        tags.Append(kElementWeak);
      }
    } else {
      const _Monster& defender = *ThisMonster;
      // The random number is drawn last, only for a Ghost defender facing a ranged attacker. This
      // return comes before the critical charge is touched, so a miss here does not use one up.
      if (defender.ability == kGhostAbility && !attackerMonster->IsMelee() &&
          Misc::Random() < defender.GetAbilityNumber()) {
        ShowNumber(MissWord(), EnumTextType::Miss);
        IBattleTrace::Hit hit;
        hit.source = source;
        hit.attacker = attacker;
        hit.defender = this;
        hit.miss = true;
        hit.hpBefore = hit.hpAfter = ThisHP;
        BattleServices::Trace().OnHit(hit);
        return;
      }
      // Half the luck difference in whole numbers: 15 against 10 gives 2, and lower luck gives
      // zero or less.
      criticalChance = (attackerMonster->GetLuck() - defender.GetLuck()) / 2;
      if (attackerMonster->ability == kSnakeletAbility && HasActiveDamageOverTime()) {
        // Multiplies before dividing to keep the whole-number result: attack 15 with ability
        // number 50 gives 15 + 750 / 100 = 22.
        atk = atk + atk * attackerMonster->GetAbilityNumber() / 100;
      }
    }

    // A charge replaces the luck-based chance. It is spent before the other overload rolls
    // evasion, so a dodged blow costs it too.
    if (attacker->CriticalHitAttack > 0) {
      criticalChance = 100;
      --attacker->CriticalHitAttack;
    }
    if (Misc::Random() < criticalChance) {
      factor += Tuning::CriticalDamage;
      tags.Append(kCritical);
    }
    // AttackBuff is flat and joins after the Snakelet increase, but the factor still multiplies
    // it.
    blow = atk + attacker->AttackBuff;
  }

  if (ThisMonster) {
    for (const auto& item : ThisMonster->EquippedItem) {
      if (item) factor += static_cast<float>(item->TemplateGetter(EnumItemStats::IncreaseIncomingDamage) / 100);
    }
  }

  const int dmg = static_cast<int>(factor * static_cast<float>(blow));
  TakeDamage(dmg, tags.View(), source, attacker);

  if (attackerMonster) AfterAttack(*attacker, *attackerMonster, dmg);
}

// Receives the figure from before the defender's evasion and reductions. A unit saved by
// SurviveLethal has 1 HP and so takes the survivor branch.
void Damageable::AfterAttack(Damageable& attacker, _Monster& attackerMonster, int dmg) {
  if (ThisHP < 1) {
    if (attackerMonster.HasTag(EnumTag::AbilityOnKill) && !IsBase) attackerMonster.AbilityTrigger(this);
    EngineBattle* engine = EngineBattle::SharedEngineBattle;
    // Only losses on side 1 roll for mana. A battle without a stage counts as one that allows
    // rewards.
    if (engine && ThisSide == 1 && (!engine->ThisStage || engine->ThisStage->NoRewardAds == 0)) {
      engine->RollManaDrop(attackerMonster, *this);
    }
  } else {
    if (attackerMonster.HasTag(EnumTag::AbilityOnDealDamage)) attackerMonster.AbilityTrigger(this);
    int poison = attacker.SumItemStat(EnumItemStats::PoisonAttack);
    if (poison >= 1) ApplyPoison(*this, poison);
  }
  if (attackerMonster.ability == kFangsAbility) {
    // Runs after kills and non-kills alike; ability number 30 and a figure of 25 heal 750 / 100 =
    // 7.
    attacker.GetHeal(attackerMonster.GetAbilityNumber() * dmg / 100, &attacker);
  }
}

// --- applying a damage figure -------------------------------------------------------

void Damageable::TakeDamage(int damage, std::string_view info, DamageSource source, const Damageable* attacker) {
  if (!IsAlive()) return;

  IBattleTrace::Hit hit;
  hit.source = source;
  hit.attacker = attacker;
  hit.defender = this;
  hit.raw = damage;
  hit.tags = info;
  hit.hpBefore = ThisHP;

  // Rolled before the tags are read, so burn and poison ticks can be evaded as well.
  if (EvasionChance > 0 && Misc::Random() < EvasionChance) {
    ShowNumber(MissWord(), EnumTextType::Miss);
    hit.miss = true;
    hit.hpAfter = ThisHP;
    BattleServices::Trace().OnHit(hit);
    return;
  }

  const bool poisonTick = Has(info, kPoison);
  const bool burnTick = Has(info, kBurn);
  // Ticks skip every reduction below and are scaled only by the element weakness that follows.
  if (HasMonster() && !poisonTick && !burnTick) {
    // PercentageReduceDamage is used as a fraction: 0.25 takes 12 off a figure of 50. The flat
    // reductions then come off the remaining 38.
    if (PercentageReduceDamage > 0) damage -= static_cast<int>(PercentageReduceDamage * static_cast<float>(damage));
    if (ThisMonster->ability == kHardshellAbility) damage -= ThisMonster->GetAbilityNumber();
    for (const auto& item : ThisMonster->EquippedItem) {
      if (item) damage -= item->GetReduceIncomingDamage();
    }
  }
  if (poisonTick) damage += static_cast<int>(FindWeakwess(enumElement::Poison) * static_cast<float>(damage));
  if (burnTick) damage += static_cast<int>(FindWeakwess(enumElement::Fire) * static_cast<float>(damage));
  // Flat reductions can exceed the figure; without this floor the hit would raise ThisHP.
  if (damage < 0) damage = 0;

  ThisHP -= damage;
  bool dies = false;
  if (ThisHP <= 0) {
    if (SurviveLethal > 0) {
      ThisHP = 1;
      --SurviveLethal;
    } else {
      ThisHP = 0;
      dies = true;
    }
  }
  hit.damage = damage;
  hit.hpAfter = ThisHP;
  BattleServices::Trace().OnHit(hit);

  if (dies) {
    // Drops all scheduled calls before OnDead, so nothing queued while alive runs afterwards,
    // while calls that OnDead schedules itself survive.
    CancelInvoke();
    BattleServices::Trace().OnDeath(*this);
    OnDead();
  } else {
    OnTakeDamage();
  }

  // The number: the figure, "!" after a critical.
  char text[16];
  // One byte is held back for the "!" added below. The text has no terminator, so it is passed on
  // with its length.
  auto [end, error] = std::to_chars(text, text + sizeof(text) - 1, damage);
  if (error != std::errc()) end = text;
  if (Has(info, kCritical)) *end++ = '!';
  EnumTextType kind = poisonTick ? EnumTextType::Poison
                      : Has(info, kElementWeak) ? EnumTextType::DamageWeakness
                                                : EnumTextType::Damage;
  ShowNumber(std::string_view(text, static_cast<size_t>(end - text)), kind);

  // The hit effect; a unit's splash faces away from the side it stands on.
  if (IsBase) {
    BattleServices::Particles().Create("ParticleCastleGetHit", GetCenterPosition());
  } else if (Node* effect = BattleServices::Particles().Create("ParticleGetHit", GetCenterPosition())) {
    effect->SetRotation(ThisSide == 0 ? Quat::FromEuler(0, 180, 0) : Quat::Identity());
  }
  RefreshBarHP();
}

// Gives the bonus at most once, however many of the defender's elements are weak, unlike the pair
// count in an attack. The result is the share to add, 0 for none.
float Damageable::FindWeakwess(enumElement attackerElement) const {
  const auto& strongAgainst = AdvantageOf(attackerElement);
  for (enumElement mine : ThisElement) {
    if (Contains(strongAgainst, mine)) return Tuning::weaknessDamage;
  }
  return 0;
}

bool Damageable::HasElement(enumElement element) const { return Contains(ThisElement, element); }

// --- healing, maximum HP, death ---------------------------------------------------

void Damageable::GetHeal(int nmb, const Damageable* /*healer*/) {
  if (!IsAlive()) return;
  int before = ThisHP;
  // Healing stops at the maximum, but the number shown is the full amount. At 90 of 100 HP a heal
  // of 25 shows 25 and reports 10 to the trace.
  ThisHP = ThisHP + nmb < ThisMaxHP ? ThisHP + nmb : ThisMaxHP;
  char text[16];
  auto [end, error] = std::to_chars(text, text + sizeof(text), nmb);
  if (error != std::errc()) end = text;
  ShowNumber(std::string_view(text, static_cast<size_t>(end - text)), EnumTextType::Heal);
  BattleServices::Particles().Create("ParticleLifesteal", GetCenterPosition());
  RefreshBarHP();
  BattleServices::Trace().OnHeal(*this, ThisHP - before);
}

// Raises both values, so the missing HP stays the same: 40 of 100 plus 20 becomes 60 of 120.
void Damageable::IncreaseMaxHP(int nmb) {
  ThisMaxHP += nmb;
  ThisHP += nmb;
  RefreshBarHP();
}

void Damageable::KillUnit() {
  // Killing what is already dead would run its death a second time.
  if (!IsAlive()) return;
  // Set directly, so evasion, reductions and SurviveLethal have no say, and no hit is traced.
  ThisHP = 0;
  CancelInvoke();
  BattleServices::Trace().OnDeath(*this);
  OnDead();
}

void Damageable::OnDead() {
  // The fall of a base on either side ends the battle; for a unit this does nothing.
  if (!IsBase) return;
  if (EngineBattle* engine = EngineBattle::SharedEngineBattle) {
    engine->GameOver();
  } else {
    Log::Debug("a base fell with no battle running");
  }
}

bool Damageable::HasMonster() const { return ThisMonster && !ThisMonster->name.empty(); }

// --- shape and distance ------------------------------------------------------------

Collider* Damageable::GetCollider() {
  // A failed lookup is remembered too, so the collider has to be on the node before the first call
  // and must not be replaced later.
  if (!colliderLooked) {
    thisCollider = GetNode() ? GetNode()->Get<Collider>() : nullptr;
    colliderLooked = true;
  }
  return thisCollider;
}

Vec3 Damageable::GetCenterPosition() {
  Node* node = GetNode();
  if (!node) return {};
  Vec3 position = node->Position();
  if (Collider* collider = GetCollider()) {
    if (collider->shape == Collider::Shape::Box) {
      // Adds half the box's height to the node's own height, which gives the middle for a box
      // standing on the node's position.
      position.y += collider->WorldBounds().extents.y;
    } else {
      position.y += collider->Center().y - node->Position().y;
    }
  }
  return position;
}

float Damageable::DistanceToTarget(Damageable* what) {
  Node* node = GetNode();
  // The largest float makes an unreachable target lose any nearest-distance comparison.
  if (!what || !what->GetNode() || !node) return std::numeric_limits<float>::max();
  Vec3 from = node->Position();
  Collider* shape = what->GetCollider();
  // Measures to the nearest point of the target's box, not its centre: from x = 5 to a box 2 wide
  // centred at x = 10 the distance is 4.
  Vec3 to = shape ? shape->WorldBounds().ClosestPoint(from) : what->GetNode()->Position();
  return Vec3::Distance(from, to);
}

void Damageable::HideBarHP() { BattleServices::Overlay().HideBar(ThisBarHP); }

// --- helpers ---------------------------------------------------------------------------

int Damageable::SumItemStat(EnumItemStats stat) const {
  if (!ThisMonster) return 0;
  int sum = 0;
  for (const auto& item : ThisMonster->EquippedItem) {
    if (item) sum += item->TemplateGetter(stat);
  }
  return sum;
}

bool Damageable::HasActiveDamageOverTime() const {
  Node* node = GetNode();
  if (!node) return false;
  const Burn* burn = node->Get<Burn>();
  const PoisonDebuff* poison = node->Get<PoisonDebuff>();
  // Finding the component is not enough: an expired effect stays on the node with IsActive false.
  return (burn && burn->IsActive) || (poison && poison->IsActive);
}

void Damageable::ShowNumber(std::string_view text, EnumTextType type) const {
  Vec3 at = GetNode() ? GetNode()->LocalPosition() : Vec3{};
  BattleServices::Overlay().SpawnDamageNumber(text, at.x, at.y, at.z, type);
}

void Damageable::RefreshBarHP() {
  if (ThisBarHP) BattleServices::Overlay().RefreshBar(ThisBarHP);
}
