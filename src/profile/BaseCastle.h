#pragma once
// The player's own castle in battle. Its health, attack, shown mana rate and
// upgrade price come from one row per level; only the level is saved
// ("PlayerBaseLevel"), everything else is read from the table again.

class BaseCastle {
 public:
  // One row of the level table.
  struct LevelRow {
    int basehp;
    int basedamage;
    float basemana;
    int upgradecost;
  };
  static constexpr int kTableLevels = 10;
  // The row of a level from 1 to 10, or nothing for any other level.
  static const LevelRow* GetLevelRow(int level);

  int baselevel = 1;
  int basehp = 0;
  int basedamage = 0;
  float basemana = 0.0f;  // seconds per mana point, as the castle screen shows it
  int upgradecost = 0;    // coins from this level to the next; 0 at the top

  // Sets the level and, for a level in the table, that level's values. A
  // level outside the table changes only the level and keeps the old values.
  void Ctr(int lvl);

  int GetBaseHP() const { return basehp; }
  int GetBaseDamage() const { return basedamage; }
  float GetTimerMana() const { return basemana; }
  float GetManaPerSecond() const;
  int GetUpgradeCost() const { return upgradecost; }

  // One level up with the new row. With saveit the level is stored in the
  // profile and a save is requested; without it the castle is a preview copy.
  void UpgradeBase() { UpgradeBase(true); }
  void UpgradeBase(bool saveit);

  // The castle screen's rule: below the player's level and enough coins.
  bool CanUpgrade(int playerLevel, int coins) const;
};
