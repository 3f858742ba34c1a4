/*
 * Decides what a win or a loss brings, from the stage, random rolls and counters kept in the
 * profile. A win's castle health becomes a percentage and then stars; ItemChanceOf picks the
 * chance that RollItemDrop plays out. Counters written here carry over to the next call.
 */
#include "battle/results/ResultRules.h"

#include "campaign/Stage.h"
#include "platform/Log.h"
#include "profile/BossManager.h"
#include "rules/Item.h"
#include "rules/Misc.h"
#include "rules/Tuning.h"

namespace ResultRules {

int BaseHealthPercent(int hp, int maxHp) {
  if (maxHp == 0) return 0;
  // Rounds down, so slight damage already costs the third star: 299 of 300 gives 29900 / 300 = 99,
  // hence 2 stars.
  return hp * 100 / maxHp;
}

int StarsFromPercent(int percent) {
  if (percent >= 100) return 3;
  if (percent < 30) return 1;
  return 2;
}

ItemChance ItemChanceOf(const _Stage& stage, bool wonBefore) {
  if (wonBefore) return {stage.ChanceDropItemDaily, "PseudoItemDropDaily", Misc::Random(5, 8)};
  return {stage.ChanceDropItemFirstTime, "PseudoItemDrop", 50};
}

std::unique_ptr<_Item> RollItemDrop(_Stage& stage, const ItemChance& chance, BossManager& game) {
  float total = chance.chance;
  // With a stage chance of 10 and one first-time miss stored, 10 + 50 = 60, so rolls 0 to 59 win.
  if (total > 0) total += static_cast<float>(game.GetIntSaveObject(chance.key));
  int roll = Misc::Random();
  if (total > static_cast<float>(roll)) {
    std::unique_ptr<_Item> item = stage.GetItemReward();
    // Returns before the pity value is cleared, so it is kept for the next win.
    if (item == nullptr) {
      Log::Warn("win: stage {} gave no item reward", stage.GetOriginalName());
      return nullptr;
    }
    game.SetSaveObject(chance.key, 0, enumCategory::PlayerProgress);
    if (game.GetIntSaveObject("TutorialGetItem") == 0) {
      game.SetSaveObject("TutorialGetItem", 1, enumCategory::PlayerProgress);
    }
    return item;
  }
  game.AddSaveObject(chance.key, chance.growth, enumCategory::PlayerProgress);
  return nullptr;
}

bool RestartOffered(const _Stage& stage, bool wonBefore) {
  if (!wonBefore) return false;
  return stage.ThisDungeonRank != 1 || stage.ThisStageNumber >= 20;
}

WinAdsOffer DecideWinAds(bool rewardedAdsAvailable, bool wonBefore, BossManager& game) {
  WinAdsOffer offer;
  if (!rewardedAdsAvailable || !wonBefore) return offer;
  int d = game.GetIntSaveObject("CounterWinAds");
  game.SetSaveObject("CounterWinAds", d + 1, enumCategory::PlayerProgress);
  // d is the count before this call, so the first ask gives nothing.
  if (d == 0) return offer;

  int stars = game.GetPlayerStar();
  if (stars > 110 && d % 16 == 0) {
    offer.placement = "WinAds_Emerald";
  } else if (stars < 30 || d % 6 != 0 || Misc::Random() >= 60) {
    if (d % 2 != 0) return offer;
    int r = Misc::Random();
    // Of the 100 rolls, 4, 7, 49 and 40 give 100, 75, 50 and 25 coins.
    if (r < 4) {
      offer.placement = "WinAds_100coin";
    } else if (r <= 10) {
      offer.placement = "WinAds_75coin";
    } else if (r <= 59) {
      offer.placement = "WinAds_50coin";
    } else {
      offer.placement = "WinAds_25coin";
    }
    offer.coins = CoinsOfPlacement(offer.placement);
  } else {
    offer.placement = "WinAds_Item";
    offer.item = Tuning::GetRandomFirstTierItem();
  }
  return offer;
}

int CoinsOfPlacement(const std::string& placement) {
  if (placement == "WinAds_100coin") return 100;
  if (placement == "WinAds_75coin") return 75;
  if (placement == "WinAds_50coin") return 50;
  if (placement == "WinAds_25coin") return 25;
  return 0;
}

int NextLoseTip(BossManager& game) {
  int tip = game.GetIntSaveObject("TipsLose") + 1;
  // A stored value outside the cycle (an edited file) starts it again.
  if (tip > kMaxTipsLose || tip < 1) tip = 1;
  game.SetSaveObject("TipsLose", tip, enumCategory::PlayerProgress);
  return tip;
}

}  // namespace ResultRules
