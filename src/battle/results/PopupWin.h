#pragma once
// The win popup. In two stages: the headline at once, then 1.5 s later the
// results, written to the profile once: stars from the castle's remaining
// health, coins and experience, the item roll, the bonus panel (coins for
// watching a video after a first win or first three stars), the occasional
// extra offer after a repeated win, the stage's progress with the next stage
// unlocked, achievements and the stars leaderboard. Left by continue (main
// menu) or restart (the same stage again).
//
// Coins of the bonus count up in TextCoin as each coin arrives; until the
// flying-coin widget exists they arrive on their own schedule, without an
// icon on the screen.
#include "ui/PopupParent.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class _Item;
class Node;
class UIImage;
class UIText;

class PopupWin : public PopupParent {
 public:
  static thread_local PopupWin* SharedPopupWin;

  PopupWin();
  ~PopupWin() override;

  // Scene objects, wired by the layout.
  Node* Title = nullptr;
  Node* TextComplete = nullptr;
  Node* Blocker = nullptr;
  Node* Bg = nullptr;
  std::vector<Node*> ArrayStar;  // the three stars, in order
  UIText* TextBaseHP = nullptr;
  UIText* TextLevel = nullptr;
  UIText* TextCoin = nullptr;
  UIText* TextEXP = nullptr;
  Node* HolderItem = nullptr;
  UIImage* BgItem = nullptr;
  UIImage* IconItem = nullptr;
  UIText* TextItem = nullptr;
  Node* ButtonContinue = nullptr;
  Node* ButtonRestart = nullptr;
  Node* HolderWatchAds = nullptr;
  Node* FirstThreeStars = nullptr;
  Node* FirstWin = nullptr;
  Node* ButtonWatchAds = nullptr;
  Node* HolderWinAds = nullptr;
  Node* ItemReward = nullptr;  // the reward slot of the extra offer: frame, "Icon", "TextAmount"
  Node* ButtonWinAds = nullptr;
  Node* TextCollected = nullptr;

  // State of this result.
  int cntstar = 0;
  int goldwin = 0;
  int bonusgold = 0;  // bonus coins paid, or 1 once an extra offer was collected
  _Item* ItemGet = nullptr;  // the item won (held by the inventory)
  int cntflying = 0;
  int maxflying = 0;
  int incrementflying = 0;
  std::string WinAdsVariable;
  std::unique_ptr<_Item> TempItemReward;

  // Worked out by the second stage.
  int stars = 0;
  int percentBaseHP = 0;
  int expwin = 0;
  // The continue button pulses on the first tutorial stages.
  bool continuePulsing = false;

  // Play-services identifiers (settings of the play-services configuration).
  std::string achievementFirstWinId = "achievement_first_victory";
  std::string achievementFortyWinsId = "achievement_40_victories";
  std::string leaderboardStarsId = "leaderboard_stars";

  // Opens the item information popup for the won item (display only, click
  // state 99); set by the equipment screens.
  static std::function<void(const _Item& item, int clickState)> ShowItemInfo;

  // First stage: the headline; the results follow after 1.5 s.
  void ShowPopup() override;
  // Second stage.
  void delayedShowPopup();
  // The extra offer after a repeated win.
  void FuncWinAds(bool wonBefore);
  void playStarSound();
  // The bonus video ("BattleWatchAds") was watched to the end.
  void DoneWatchAds();
  // A video of the extra offer was watched to the end.
  void DoneWatchWinAds();
  // A bonus coin arrived at TextCoin.
  void doneMoveCurrency();

  void ButtonClick(std::string_view what) override;
  void Update(float dt) override;
  void OnDestroy() override;

  // The first stage has begun in this battle.
  bool HasBegun() const { return begun_; }

 private:
  void ShowStars();
  void ShowItem(const _Item& item);
  void ShowOfferSlot(const std::string& frame, const std::string& icon, const std::string& amount);
  static constexpr int kCoinsPerBonus = 3;
  void FlyCoins(Node* from, int count);

  bool begun_ = false;
  bool resultsWritten_ = false;
  bool leaving_ = false;
};
