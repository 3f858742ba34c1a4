#pragma once
// The balance constants every part of the game reads, the element-advantage
// rule and the two random draws of equipment used by stage rewards. Nothing
// here changes while the game runs.
#include "rules/Enums.h"

#include <memory>
#include <vector>

class _Item;

struct Tuning {
  using RarityName = ::RarityName;
  using ItemRarityColor = ::ItemRarityColor;

  static constexpr const char* gameVersion = "5.1";
  static constexpr bool isDebugVersion = false;
  static constexpr bool disableSaveGame = false;
  static constexpr bool disableLoadGame = false;

  // Damage multiplier bonuses (combat).
  static constexpr float weaknessDamage = 0.5f;
  static constexpr float CriticalDamage = 0.8f;

  static constexpr int MaxEnergy = 20;        // regeneration cap and a new profile's energy
  static constexpr int MaxLevel = 10;         // top player level and top castle level
  static constexpr int MinutePerEnergy = 10;  // real minutes per regenerated energy point

  // Monster level at which equipment slot 0, 1, 2, 3 opens.
  static constexpr int EquipmentReqLevel[4] = {3, 6, 8, 10};

  static constexpr int BattleTime = 180;  // seconds
  // Units move this much faster and attack this much more often.
  static constexpr float BattleGameSpeed = 1.1f;

  static constexpr int MaxDungeonRank = 3;
  // Entry i: number of stages of dungeon i+1.
  static constexpr int DungeonStageNumber[4] = {40, 30, 30, 30};
  // Entry i: language key of the name of dungeon i+1.
  static constexpr const char* StageName[3] = {"Silent Forest", "Underground Mine", "Active Volcano"};

  // Percent chances of an item drop on a stage's first win and on a repeat.
  static constexpr float ChanceDropItem_FirstTime = 50;
  static constexpr float ChanceDropItem_Daily = 10;

  // Entry L: experience to rise from player level L to L+1 (levels start at
  // 1; entry 10 is the target shown at the top level).
  static constexpr int PlayerMaxExp[11] = {0, 48, 184, 348, 592, 957, 1502, 2314, 3526, 5334, 99999};
  // Entry L: coins to raise a monster from level L to L+1.
  static constexpr int PlayerMonsterLevelUPCost[24] = {0,    19,   53,   92,   112,  225,  277,  352,
                                                       461,  622,  860,  0,    1000, 1000, 1000, 1000,
                                                       1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000};

  // The elements an attacker of this element is strong against (a new list).
  static std::vector<enumElement> GetElementAdvantage(enumElement attacker);

  // A new item of one of the seven common kinds / nine uncommon kinds.
  static std::unique_ptr<_Item> GetRandomFirstTierItem();
  static std::unique_ptr<_Item> GetRandomUncommonItem();
  // The kind a draw of r picks: r from 0 to 98 for the common draw, 0 to 90
  // for the uncommon one (out-of-range values clamp to the nearest row).
  static const char* FirstTierItemForDraw(int r);
  static const char* UncommonItemForDraw(int r);
};
