/*
 * Builds a filled profile in memory from three counts, for tests that need more than a handful of
 * entries. It uses no random numbers: names, levels and values follow from the loop index, so
 * equal arguments give equal content.
 */
#pragma once
// Profiles of a realistic size for the file tests: monsters wearing items,
// an inventory, progress keys, a deck list and a stage record.
#include "profile/PlayerDatabase.h"
#include "rules/Item.h"
#include "rules/Monster.h"
#include "rules/MonsterRoster.h"

#include <string>

inline PlayerDatabase BuildLargeProfile(int monsters, int inventory, int keys) {
  static const char* kMonsters[] = {"FireDragon", "Bee", "QueenBee", "FlowerPot", "Angel", "Bomb", "Blaze"};
  static const char* kItems[] = {"Broadsword", "Dagger", "GoldenBow", "HasteGlove", "Bracer", "Emerald"};
  PlayerDatabase db;
  for (int i = 0; i < keys; ++i) {
    db.SetSaveObject("Key" + std::to_string(i), i * 37, enumCategory::PlayerProgress);
  }
  db.SetSaveObject("BattleDeck", R"([{"ArrayMonsterName":["Fire Dragon","Bee","Angel"],"IsActive":true}])",
                   enumCategory::PlayerProgress);
  std::string stages = "[";
  // The star count runs 0, 1, 2, 3 and starts again, so Stage1_5 gets 1.
  for (int i = 0; i < 100; ++i) {
    stages += std::string(i ? "," : "") + R"({"StageName":"Stage1_)" + std::to_string(i) + R"(","Star":)" +
              std::to_string(i % 4) + R"(,"IsUnlocked":true})";
  }
  db.SetSaveObject("StageManagerData", stages + "]", enumCategory::PlayerProgress);
  for (int i = 0; i < monsters; ++i) {
    auto monster = CreateMonster(kMonsters[i % std::size(kMonsters)]);
    // Levels run from 1 to 20 and then start again: monster 19 has level 20, monster 20 has level
    // 1.
    monster->level = 1 + i % 20;
    for (int slot = 0; slot < 4; ++slot) {
      // Four neighbouring indices modulo 5 differ, so no monster wears two items of one kind.
      // Monster 3 gets indices 3, 4, 0 and 1.
      auto item = CreateItem(kItems[(i + slot) % 5]);
      item->ItemSlot = slot;
      monster->EquippedItem.push_back(std::move(item));
    }
    db.ArrayMonster.push_back(std::move(monster));
  }
  for (int i = 0; i < inventory; ++i) db.ArrayInventory.push_back(CreateItem(kItems[i % std::size(kItems)]));
  return db;
}
