#pragma once
// The arithmetic of a battle's result, apart from the popups that show it:
// stars from the castle's health, the item roll with its pity values, the
// extra offer after a repeated win and the tip of the lose popup. Each
// reads and writes the live profile through the game manager it is given.
#include <memory>
#include <string>

class _Item;
class _Stage;
class BossManager;

namespace ResultRules {

// The castle's health in whole percent (integer division; 0 without a maximum).
int BaseHealthPercent(int hp, int maxHp);
// 3 at full health, 1 below 30 %, 2 in between.
int StarsFromPercent(int percent);

// Where the item chance and its pity value come from: the first win of a
// stage, or any later win.
struct ItemChance {
  float chance = 0;     // the stage's own chance, in percent
  const char* key = "";  // "PseudoItemDrop" or "PseudoItemDropDaily"
  int growth = 0;       // what a miss adds to the key
};
// Draws the daily growth (5 to 8) for a repeated win.
ItemChance ItemChanceOf(const _Stage& stage, bool wonBefore);

// The item roll of a win: the pity value is added to a chance above 0, then
// Misc::Random() (0-99) below the chance wins the stage's item reward, which
// clears the pity value; a miss adds the growth to it. A stage whose chance
// is 0 never drops, whatever the pity value. Returns the item won (not yet
// in the inventory) or nothing.
std::unique_ptr<_Item> RollItemDrop(_Stage& stage, const ItemChance& chance, BossManager& game);

// The restart button is offered on a repeated win, in the first dungeon
// only from its stage 20 on.
bool RestartOffered(const _Stage& stage, bool wonBefore);

// The occasional extra offer after a repeated win while a rewarded video can
// be watched. Advances "CounterWinAds" whenever it is asked.
struct WinAdsOffer {
  std::string placement;         // "" for no offer; "WinAds_Emerald", "WinAds_100coin", ...
  int coins = 0;                 // of a coin offer
  std::unique_ptr<_Item> item;   // of "WinAds_Item"
};
WinAdsOffer DecideWinAds(bool rewardedAdsAvailable, bool wonBefore, BossManager& game);
// The coins of a coin placement ("WinAds_50coin" gives 50), 0 for any other.
int CoinsOfPlacement(const std::string& placement);

// The number of tips on the lose popup.
inline constexpr int kMaxTipsLose = 7;
// Advances "TipsLose" (1, 2, ... 7, 1 ...), stores it and returns it. Does
// not save the profile.
int NextLoseTip(BossManager& game);

}  // namespace ResultRules
