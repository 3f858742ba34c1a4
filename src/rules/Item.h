#pragma once
// Equipment. An item is a small bag of statistic entries: numeric kinds
// (health, attack, luck, attack speed, move, range, cost) feed a monster's
// effective statistics; the others are keywords the battle checks by name
// and uses with their number. Emerald is a crafting material that can
// never be worn (it carries the NonEquipment keyword).
//
// Every field of an item is saved with the profile. ResetData is run again
// on every loaded item, so its entries always match its kind.
#include "platform/Registry.h"
#include "rules/Enums.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One statistic entry of an item.
struct ItemStats {
  using EnumItemStats = ::EnumItemStats;

  EnumItemStats ThisItemStats = EnumItemStats::HP;
  float ThisItemNumber = 0;

  // The number truncated toward zero.
  int GetItemStatsInt() const;
  float GetItemStatsFloat() const { return ThisItemNumber; }
};

class _Item {
 public:
  using EnumItemStats = ::EnumItemStats;

  virtual ~_Item() = default;
  _Item& operator=(const _Item&) = delete;

  // All saved with the profile.
  std::string ThisIcon;  // "Equipment/" + class name
  std::string ItemName;  // "Warrior Sword": language key and identifier
  RarityName ThisRarity = RarityName::Common;
  std::string desc;                       // language key of an extra line; empty but for Emerald
  int ItemSlot = 0;                       // 0 to 3 while worn; meaningless in the inventory
  std::vector<ItemStats> ArrayItemStats;  // in the order the kind adds them

  // --- identity ---
  // Called once after the kind has set its identity: runs ResetData.
  virtual void Ctr() { ResetData(); }
  // The kind (re)adds its entries. Nothing here.
  virtual void ResetData() {}
  // The kind's class name ("WarriorSword"), as the registry and the
  // profile file's "$type" know it.
  virtual const std::string& ClassName() const = 0;
  // A full deep copy of this item.
  virtual std::unique_ptr<_Item> Clone() const = 0;

  // --- entries ---
  // Sets the first entry of that kind to `number`, or appends a new entry.
  void AddItemStats(EnumItemStats whatStats, float number);
  // Sum of the entries of that kind, each truncated before summing; 0 when none.
  int TemplateGetter(EnumItemStats what) const;
  // Sum of the entries' numbers of that kind.
  float TemplateGetterFloat(EnumItemStats what) const;
  // Whether at least one entry of that kind exists, whatever its number.
  bool HasKeyword(EnumItemStats what) const;

  int GetCost() const { return TemplateGetter(EnumItemStats::Cost); }
  int GetMaxHealth() const { return TemplateGetter(EnumItemStats::HP); }
  int GetAttack() const { return TemplateGetter(EnumItemStats::Attack); }
  int GetLuck() const { return TemplateGetter(EnumItemStats::Luck); }
  int GetReduceIncomingDamage() const { return TemplateGetter(EnumItemStats::ReduceIncomingDamage); }
  float GetAspd() const { return TemplateGetterFloat(EnumItemStats::Aspd); }
  float GetMove() const { return TemplateGetterFloat(EnumItemStats::Move); }
  float GetCooldown() const { return TemplateGetterFloat(EnumItemStats::Cooldown); }
  // Range + RangePlus.
  float GetRange() const;

  // --- presentation ---
  const std::string& GetID() const { return ItemName; }
  std::string GetName() const;  // localised ItemName
  // Sprite path of the picture (ThisIcon).
  const std::string& GetSprite() const { return ThisIcon; }
  // Sprite path of the frame for the item's rarity.
  std::string GetBackgroundFrame() const;
  // Empty when nmb is 0; otherwise the localised text of `info` with every
  // "xxx" replaced by nmb in its shortest form (1, 0.5, -1), and a line break.
  static std::string GetStringStats(std::string_view info, float nmb);
  // One line per entry the player should know about, in a fixed order, then
  // the localised desc line when there is one.
  std::string GetDesc() const;

 protected:
  _Item() = default;
  _Item(const _Item& other) = default;
};

// Creating an item kind by name: the registry is filled on first use.
ClassRegistry<_Item>& ItemRegistry();
// A new item of the named kind (class name or item name; white space is
// ignored), or nothing (with a log line) when no kind has that name.
std::unique_ptr<_Item> CreateItem(std::string_view name);
