#pragma once
// The combat component of every combatant: both bases and every unit. It
// holds hit points, side, elements and the modifiers items, buffs and
// abilities set; answers whether two combatants may engage; turns an attack
// into a damage figure (elements, criticals, bonuses, ability rules, items);
// applies damage through the defender's defences; heals, raises maximum HP,
// kills and reports deaths.
//
// Units (PrefabMonsterBattle) and bases (PrefabBase) derive from it.
#include "battle/BattleServices.h"
#include "platform/Component.h"
#include "rules/Enums.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class _Monster;
class Collider;
class BarMonsterHP;

class Damageable : public Behaviour {
 public:
  // Both out of line, so code that makes or destroys combatants needs no
  // full _Monster.
  Damageable();
  ~Damageable() override;

  bool IsActive = false;  // takes part in targeting and acts
  int ThisSide = 0;       // 0 player, 1 enemy
  int ThisHP = 0;
  int ThisMaxHP = 0;
  std::vector<enumElement> ThisElement;  // the monster's elements; empty for bases
  bool IsBase = false;
  bool IsDummy = false;
  bool IsBoss = false;
  // The unit's private copy of its monster (the battle never touches the
  // profile's records); null for bases.
  std::unique_ptr<_Monster> ThisMonster;
  Damageable* EngagedEnemy = nullptr;  // combatants live as long as the battle scene
  BarMonsterHP* ThisBarHP = nullptr;
  float DelayAttack = 0;  // seconds before the next action
  std::string DropItemOnDead;
  float BlitzMovePlus = 0;
  float SlowDebuff = 0;  // fraction 0..1
  int CriticalHitAttack = 0;
  int RegenHP = 0;
  int SurviveLethal = 0;
  int EvasionChance = 0;  // percent
  int GainAttack = 0;
  int AttackBuff = 0;
  float PercentageReduceDamage = 0;  // fraction

  // Makes the component a unit / a base.
  void CtrDamageable(std::unique_ptr<_Monster> whatMonster, int side);
  // The combat modifiers a unit takes from its worn items, computed anew at
  // each start: CriticalHitAttack, RegenHP, SurviveLethal, GainAttack (sums),
  // EvasionChance (each item's chance combined with the others'), and
  // AttackBuff back to 0.
  void FillModifiersFromItems();
  void CtrDamageableBase(int side, int hp);
  // Collision layer by side, maximum HP = current HP, a fresh health bar,
  // no opponent.
  void ChangeLayer(int side);

  bool CanEngage(const Damageable* what) const;
  virtual bool ForceEngage(Damageable* what);

  // The attack pipeline: the attacker's attack against this combatant.
  void TakeDamage(Damageable* attacker) { TakeDamage(attacker, 0.0f); }
  virtual void TakeDamage(Damageable* attacker, float multiplier, DamageSource source = DamageSource::Attack);
  // Applies a damage figure through this combatant's defences. `source` and
  // `attacker` only feed the battle trace.
  virtual void TakeDamage(int damage, std::string_view info, DamageSource source = DamageSource::Ability,
                          const Damageable* attacker = nullptr);
  virtual void OnTakeDamage() {}
  virtual void OnDead();

  // Weakness to damage over time of one element: 0.5 or 0.
  float FindWeakwess(enumElement attackerElement) const;
  bool HasElement(enumElement element) const;
  // Shows the amount asked for; the trace gets the amount actually gained.
  void GetHeal(int nmb, const Damageable* healer);
  void IncreaseMaxHP(int nmb);
  void KillUnit();

  bool IsAlive() const { return ThisHP > 0; }
  bool IsPlayerUnit() const { return ThisSide == 0; }
  bool IsBaseOrDummy() const { return IsBase || IsDummy || IsBoss; }
  // A monster with a non-empty name (bases have none).
  bool HasMonster() const;

  Collider* GetCollider();
  // World position raised to the middle of the collision shape.
  Vec3 GetCenterPosition();
  // Distance from this combatant's world position to the closest point of
  // what's collision bounds (0 inside).
  float DistanceToTarget(Damageable* what);
  void HideBarHP();

  // Unique id of this combatant in its battle (trace and object names).
  int uid = 0;

 protected:
  // Sum of an item statistic over the monster's worn items (0 for bases).
  int SumItemStat(EnumItemStats stat) const;

 private:
  // The attacker's side of a landed (or evaded) attack: kill or hit
  // abilities, the drop roll, poison from items, life steal.
  void AfterAttack(Damageable& attacker, _Monster& attackerMonster, int dmg);
  // A burn or poison currently running on this combatant.
  bool HasActiveDamageOverTime() const;
  // A floating number at this combatant's local position.
  void ShowNumber(std::string_view text, EnumTextType type) const;
  void RefreshBarHP();

  Collider* thisCollider = nullptr;
  bool colliderLooked = false;
};
