#pragma once
// One button of the summon bar: shows its deck monster's icon, elements and
// cost, greys out while unaffordable or cooling down, and summons on a tap.
#include "rules/Enums.h"
#include "ui/ClickableGenericButton.h"

#include <string_view>

class _Monster;
class Node;
class UIImage;
class UIText;
class PrefabMonsterBattle;

class PrefabMonsterSummon : public ClickableGenericButton {
 public:
  const _Monster* ThisMonster = nullptr;  // the deck's record; each summon spawns a copy
  UIImage* ThisImage = nullptr;
  UIImage* Border = nullptr;
  UIImage* IconMonster = nullptr;
  UIText* TextMana = nullptr;
  UIImage* ImageCooldown = nullptr;
  UIImage* IconElement = nullptr;
  UIImage* IconElement2 = nullptr;
  bool IsActive = false;
  float currentCooldown = 0;
  float maxCooldown = 0;
  bool canclick = false;
  int DeimosReduceCost = 0;

  void Ctr(const _Monster* whatMonster);
  void RefreshUI();
  void RefreshSprite();
  void RefreshManaCost();
  static void SetElement(UIImage* image, enumElement element);
  int GetMonsterManaCost() const;
  bool IsOnCooldown() const { return maxCooldown > 0; }
  void ReduceCooldown(float what);
  void AbilityOnAllyDead(PrefabMonsterBattle* what);
  void ButtonClick(std::string_view what) override;

  void Update(float dt) override;
};
