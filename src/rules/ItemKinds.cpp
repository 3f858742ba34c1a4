/*
 * Defines the item kinds as one table and turns its rows into items. The name index and the
 * registry are each built from that table on first use and keep pointers to its rows, so the table
 * must not change afterwards. CreateItem goes through the registry to an ItemKind, which copies
 * the row's identity and then adds the row's entries.
 */
#include "rules/ItemKinds.h"

#include <map>

namespace {

using S = EnumItemStats;
constexpr RarityName kCommon = RarityName::Common;
constexpr RarityName kUncommon = RarityName::Uncommon;

const std::vector<ItemKindRow>& Rows() {
  // Static, so that the row addresses held by the index, the registry and the items stay valid.
  static const std::vector<ItemKindRow> rows = {
      {"AdventurerBoots", "Adventurer Boots", kCommon, "", {{S::Move, 1}}},
      {"Bracer", "Bracer", kCommon, "", {{S::HP, 4}}},
      {"Broadsword", "Broadsword", kCommon, "", {{S::Attack, 2}}},
      {"Buckler", "Buckler", kCommon, "", {{S::ReduceIncomingDamage, 1}}},
      {"Dagger", "Dagger", kCommon, "", {{S::Aspd, 4}}},
      {"DiscountRing", "Discount Ring", kCommon, "", {{S::Cost, -1}}},
      {"RubyNecklace", "Ruby Necklace", kCommon, "", {{S::Luck, 3}}},
      {"AegisShield", "Aegis Shield", kUncommon, "", {{S::ReduceIncomingDamage, 1}, {S::SurviveLethal, 1}}},
      {"CriticalMallet", "Critical Mallet", kUncommon, "", {{S::Attack, 2}, {S::FirstAttackCritical, 1}}},
      {"DeadlyPlant", "Deadly Plant", kUncommon, "", {{S::PoisonAttack, 2}}},
      {"EvasiveBoots", "Evasive Boots", kUncommon, "", {{S::Move, 1}, {S::Evasion, 15}}},
      {"GoldenBow", "Golden Bow", kUncommon, "", {{S::Attack, 2}, {S::RangePlus, 0.5f}}},
      {"HasteGlove", "Haste Glove", kUncommon, "", {{S::Aspd, 20}, {S::IncreaseIncomingDamage, 100}}},
      {"HealingOrb", "Healing Orb", kUncommon, "", {{S::Cost, -1}, {S::DeadHealing, 6}}},
      {"RegenerationRing", "Regeneration Ring", kUncommon, "", {{S::HP, 6}, {S::RegenHP, 1}}},
      {"WarriorSword", "Warrior Sword", kUncommon, "", {{S::Attack, 1}, {S::GainAttack, 1}}},
      {"Emerald", "Emerald", kUncommon, "Emerald Desc", {{S::NonEquipment, 1}}},
  };
  return rows;
}

const std::map<std::string, const ItemKindRow*, std::less<>>& ByName() {
  static const auto byName = [] {
    std::map<std::string, const ItemKindRow*, std::less<>> map;
    // emplace keeps the first row if a class name appears twice.
    for (const ItemKindRow& row : Rows()) map.emplace(row.className, &row);
    return map;
  }();
  return byName;
}

void RegisterKinds(ClassRegistry<_Item>& registry) {
  for (const ItemKindRow& row : Rows()) {
    // The lambda captures this pointer by value and runs long after the loop has ended; the row it
    // points to lives in the static table.
    const ItemKindRow* kind = &row;
    registry.Register(row.className, [kind] { return std::make_unique<ItemKind>(*kind); });
  }
}

}  // namespace

std::span<const ItemKindRow> ItemKindTable() { return Rows(); }

const ItemKindRow* FindItemKind(std::string_view name) {
  const auto& byName = ByName();
  auto found = byName.find(RemoveWhitespaceText(name));
  return found == byName.end() ? nullptr : found->second;
}

ItemKind::ItemKind(const ItemKindRow& kind) : kind_(&kind), className_(kind.className) {
  ItemName = kind.ItemName;
  ThisIcon = std::string("Equipment/") + kind.className;
  ThisRarity = kind.rarity;
  desc = kind.desc;
  // Comes last because it calls ResetData, which reads kind_. The virtual call already reaches
  // ItemKind's own override here, but would not reach one in a class derived further.
  Ctr();
}

void ItemKind::ResetData() {
  // Going through AddItemStats makes a second run harmless: a Warrior Sword still has one Attack
  // and one GainAttack entry, set back to 1 each.
  for (const ItemStats& entry : kind_->entries) AddItemStats(entry.ThisItemStats, entry.ThisItemNumber);
}

// The copy constructor is protected, so make_unique could not call it. The copy points to the same
// row but owns its entries.
std::unique_ptr<_Item> ItemKind::Clone() const { return std::unique_ptr<_Item>(new ItemKind(*this)); }

ClassRegistry<_Item>& ItemRegistry() {
  static ClassRegistry<_Item> registry = [] {
    ClassRegistry<_Item> filled("item");
    RegisterKinds(filled);
    return filled;
  }();
  return registry;
}

// Every item name is its class name with spaces, so one lookup serves both.
std::unique_ptr<_Item> CreateItem(std::string_view name) { return ItemRegistry().Create(name); }
