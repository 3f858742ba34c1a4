#pragma once
// The 17 item kinds. Each kind is one row: the identity its class sets when
// the item is created and the entries its ResetData adds. Every kind is
// registered under its class name ("WarriorSword").
#include "rules/Item.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ItemKindRow {
  const char* className;  // "WarriorSword"; the icon is "Equipment/" + className
  const char* ItemName;   // "Warrior Sword"
  RarityName rarity;
  const char* desc;                // "" for every kind but Emerald
  std::vector<ItemStats> entries;  // what ResetData adds, in order
};

// Every kind, in the order of the item table.
std::span<const ItemKindRow> ItemKindTable();
// The kind with that class name (white space ignored; every item name is its
// class name with spaces), or nothing.
const ItemKindRow* FindItemKind(std::string_view name);

// An item of one row of the table.
class ItemKind : public _Item {
 public:
  // A fresh item: the kind's identity, then Ctr.
  explicit ItemKind(const ItemKindRow& kind);

  void ResetData() override;
  const std::string& ClassName() const override { return className_; }
  std::unique_ptr<_Item> Clone() const override;

  const ItemKindRow& Kind() const { return *kind_; }

 protected:
  ItemKind(const ItemKind& other) = default;

 private:
  const ItemKindRow* kind_;
  std::string className_;
};
