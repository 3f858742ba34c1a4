#pragma once
// The 57 monster kinds. Each kind is one row: what its class sets when a
// monster is created (identity) and what its ResetVariable writes
// (statistics and sounds). A kind may derive from another kind; creation
// walks the derivation path from the root down, so an evolved kind's
// elements are its ancestors' followed by its own, its tags are the union
// along the path, and rarity, name and ability key are the last ones set.
//
// Every kind is registered under its class name ("FireDragon") and can be
// created from any text naming it with the white space removed ("Fire
// Dragon"). Behaviour in battle (abilities, entrance effects) is attached to
// a kind through the hooks below.
#include "platform/Registry.h"
#include "rules/Monster.h"

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

// What ResetVariable writes, level-1 values and per-level growth.
struct MonsterStatsRow {
  int cost;
  float hp, atk, luck;
  float growthhp, growthatk, growthluck;
  float aspd, move, range, cooldown;
  float abilityNumber, abilityGrowth;
  float PrefabScale, OffsetAttackImpact, OffsetDelaySpawn;
};

struct MonsterKindRow {
  // Flags for the two kinds whose identity is set a little differently.
  enum Flags : unsigned {
    kClearsElements = 1u << 0,  // drops the ancestors' elements before adding its own
    kAbilityOnReset = 1u << 1,  // writes its ability key in ResetVariable, not at creation
  };

  const char* className;    // "FireDragon"
  const char* parentClass;  // the kind it derives from; "" for none
  // Identity this class sets at creation.
  const char* name;  // "Fire Dragon"
  RarityName rarity;
  std::vector<enumElement> elements;  // appended to the ancestors'
  std::vector<EnumTag> tags;          // added unless already present
  const char* ability;                // nullptr: sets no key (keeps the ancestor's)
  unsigned flags;
  // Written by ResetVariable.
  MonsterStatsRow stats;
  const char* sfxAttack;        // "" for kinds without an attack sound
  const char* sfxAttackImpact;  // "" for most kinds

  // Resolved when the roster is built.
  const MonsterKindRow* parent = nullptr;
  int index = 0;  // position in MonsterRoster()
};

// Every kind, in class-name order.
std::span<const MonsterKindRow> MonsterRoster();
// The kind of that class name (white space ignored), or nothing.
const MonsterKindRow* FindMonsterKind(std::string_view className);

// Creating a kind by name: the registry is filled on first use.
ClassRegistry<_Monster>& MonsterRegistry();
// A new level-1 monster of the named kind with no items, or nothing (with a
// log line) when no kind has that name.
std::unique_ptr<_Monster> CreateMonster(std::string_view name);

// --- behaviour hooks ---
// The battle gives kinds their behaviour here. A kind without a hook of its
// own uses the nearest ancestor's, as an evolved form keeps its earlier
// form's ability and entrance unless it has its own.
using AbilityTriggerHook = std::function<void(_Monster& self, Damageable* unitBattle, std::string_view info)>;
using ParticleOnSpawnHook = std::function<void(_Monster& self, Damageable* unitBattle)>;

// False (with a log line) when no kind has that class name. An empty hook
// removes the kind's own hook.
bool SetAbilityTriggerHook(std::string_view className, AbilityTriggerHook hook);
bool SetParticleOnSpawnHook(std::string_view className, ParticleOnSpawnHook hook);
// Removes every hook (tests, the end of a battle layer's life).
void ClearMonsterHooks();
// The hook a kind runs: its own or its nearest ancestor's; nothing when none.
const AbilityTriggerHook* FindAbilityTriggerHook(const MonsterKindRow& kind);
const ParticleOnSpawnHook* FindParticleOnSpawnHook(const MonsterKindRow& kind);
