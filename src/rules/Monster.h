#pragma once
// One owned (or enemy) monster: its kind's constant data and its own
// progress (level and worn items). The getters turn base values, per-level
// growth and worn items into the effective statistics the battle, the
// monster screens and the deck's total power read. The record never changes
// during a battle: units keep their own running values.
//
// Ownership: a monster owns the items it wears (EquippedItem holds
// unique_ptrs). An item is in exactly one list at a time, a monster's or the
// inventory; taking an item off hands it to the inventory through the
// MonsterHost below. Copies (Clone) copy the worn items too.
#include "rules/Enums.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class _Item;
class Damageable;  // a battle unit or base; the battle layer defines it

// What a monster asks of the profile it belongs to: taking back an item it
// stops wearing, and a save. The game manager installs itself at start and
// clears the pointer when it goes; with no host (tests, previews, the
// simulator) a removed item goes back to the caller instead.
class MonsterHost {
 public:
  virtual ~MonsterHost() = default;
  // Puts the item into the inventory, without a new-item notice.
  virtual void AddItem(std::unique_ptr<_Item> item) = 0;
  // A save request (the profile is written a moment later).
  virtual void SaveGame() = 0;

  static thread_local MonsterHost* sharedMonsterHost;
};

class _Monster {
 public:
  using enumElement = ::enumElement;
  using EnumTag = ::EnumTag;

  virtual ~_Monster();
  _Monster& operator=(const _Monster&) = delete;

  // Saved with the profile.
  std::string name;        // kind name with spaces; language key and library key
  std::string prefabName;  // name without white space: template and icon name
  int cost = 0;
  RarityName ThisRarity = RarityName::Common;
  std::vector<enumElement> element;  // one or two; the first is the primary
  std::vector<EnumTag> ArrayTags;    // each tag at most once
  int level = 1;
  std::vector<std::unique_ptr<_Item>> EquippedItem;  // each item's ItemSlot tells its slot
  std::string ability;  // language key of the ability text; empty: no ability

  // Filled again from the kind whenever the monster is created or loaded.
  float hp = 0;
  float atk = 0;
  float luck = 0;
  float growthhp = 0;
  float growthatk = 0;
  float growthluck = 0;
  float aspd = 0;      // seconds between attacks
  float move = 0;      // 0: never moves
  float range = 0;     // below 2: melee
  float cooldown = 0;  // summon button recharge
  float abilityNumber = 0;
  float abilityGrowth = 0;
  std::string sfxAttack;        // empty: the kind has no attack sound
  std::string sfxAttackImpact;  // empty for most kinds
  float PrefabScale = 1;
  float OffsetAttackImpact = 0;  // added to the 0.25 s before an attack lands
  float OffsetDelaySpawn = 0;    // added to the 1 s before a new unit acts

  // Per-battle references kept by some abilities (the exploding bomb, the
  // delivery robot and the ally it carries). Never saved, never copied.
  Damageable* tempPrefab = nullptr;
  Damageable* thismonster = nullptr;
  Damageable* draggedMonster = nullptr;

  // --- identity ---
  // Level 1, prefabName from name, then the kind's constants.
  void Ctr();
  // Writes the kind's constant statistics and sounds.
  virtual void ResetVariable() = 0;
  // The kind's class name ("FireDragon"), as the registry and the profile
  // file's "$type" know it.
  virtual const std::string& ClassName() const = 0;
  // A full deep copy of this monster, worn items included (the per-battle
  // references stay empty).
  virtual std::unique_ptr<_Monster> Clone() const = 0;

  std::string GetName() const;  // localised name
  const std::string& GetOriginalName() const { return name; }
  // First form of this monster's evolution line ("Fire Dragon" for "Inferno
  // Dragon"); decks store this name.
  std::string GetBaseMonsterOriginalName() const;
  // Localised ability text with every "xxx" replaced by GetAbilityNumber.
  std::string GetDesc() const;
  // Sprite path of the icon: "MonsterIcon/" + prefabName.
  std::string GetIcon() const;
  float GetPrefabScale() const;
  float GetOffsetAttackImpact() const { return OffsetAttackImpact; }
  // Takes over level and worn items of `what` (evolving into a new kind);
  // `what` is left wearing nothing.
  void CopySavedData(_Monster& what);

  // --- effective statistics ---
  int GetCost() const;
  int GetMaxHP() const;
  int GetAttack() const;
  int GetLuck() const;
  float GetAspd() const;
  float GetMove() const;
  float GetRange() const;
  bool IsMelee() const { return GetRange() < 2; }
  float GetCooldown() const;
  int GetAbilityNumber() const;
  int GetTotalPower() const;

  // --- progress and tags ---
  void LevelUP() { ++level; }
  // Raises the base attack until the next ResetVariable.
  void IncreaseAttack(float nmb) { atk += nmb; }
  void addTag(EnumTag whattag);
  bool HasTag(EnumTag what) const;
  void RemoveTag(EnumTag whattag);

  // --- equipment ---
  // Takes off what is in `slot`, then wears whatItem there; requests a save.
  // Returns the displaced item when no host took it back.
  std::unique_ptr<_Item> AddEquipItem(std::unique_ptr<_Item> whatItem, int slot);
  // Takes off the item in `slot` (the last one when several claim it) and
  // hands it to the host's inventory; requests a save in every case. Returns
  // the item when there is no host to take it.
  std::unique_ptr<_Item> RemoveItem(int slot);
  // The item worn in `slot` (the last one when several claim it), or nothing.
  _Item* GetItemInSlot(int slot) const;

  // --- ability hooks (the battle gives them their behaviour) ---
  void AbilityTrigger() { AbilityTrigger(nullptr, ""); }
  void AbilityTrigger(Damageable* unitBattle) { AbilityTrigger(unitBattle, ""); }
  // The kind's ability; `info` is empty in this game. Nothing here.
  virtual void AbilityTrigger(Damageable* unitBattle, std::string_view info);
  // The kind's entrance effect when a unit of it spawns. Nothing here.
  virtual void ParticleOnSpawn(Damageable* unitBattle);

 protected:
  _Monster();
  // Deep copy: worn items are cloned, per-battle references left empty.
  _Monster(const _Monster& other);

 private:
  float SumItemStatsFloat(EnumItemStats what) const;
  int SumItemStatsInt(EnumItemStats what) const;
  static void RequestSave();
};
