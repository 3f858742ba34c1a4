/*
 * Turns a won battle into its results panel and profile changes. ShowPopup shows the headline and
 * schedules delayedShowPopup, which works out the stars, pays coins, experience and a possible
 * item, sets up the two video offers, then marks the stage won and saves. From there ButtonClick
 * starts a video or leaves, while DoneWatchAds and DoneWatchWinAds pay for the videos watched.
 * Order matters in the second stage: the earlier win and star count must be read before the new
 * ones are written.
 */
#include "battle/results/PopupWin.h"

#include "battle/BattleServices.h"
#include "battle/EngineBattle.h"
#include "battle/PrefabBase.h"
#include "battle/results/ResultContext.h"
#include "battle/results/ResultRules.h"
#include "campaign/Stage.h"
#include "campaign/StageManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/services/PlayServices.h"
#include "profile/BossManager.h"
#include "rules/Item.h"
#include "ui/ExtensionMethod.h"
#include "ui/LanguageManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

thread_local PopupWin* PopupWin::SharedPopupWin = nullptr;
// May be empty; ButtonClick tests it before calling.
std::function<void(const _Item&, int)> PopupWin::ShowItemInfo;

namespace {
constexpr float kSecondStageDelay = 1.5f;
constexpr float kWinSoundDelay = 0.3f;
constexpr float kHeadlineFade = 0.2f;
constexpr Vec2 kWinAdsSlidePosition{-480, 0};
// The continue button's pulse: between these scales, at this speed.
constexpr float kPulseMinScale = 0.92f;
constexpr float kPulseMaxScale = 1.0f;
constexpr float kPulseSpeed = 0.2f;

// Changes the image and the text on this node itself, whichever of them it has; child nodes are
// not touched.
void SetAlpha(Node* node, float alpha) {
  if (node == nullptr) return;
  if (auto* image = node->Get<UIImage>()) image->color.a = alpha;
  if (auto* text = node->Get<UIText>()) text->color.a = alpha;
}

void SetActive(Node* node, bool active) {
  if (node != nullptr) node->SetActive(active);
}

void SetText(UIText* text, std::string value) {
  if (text != nullptr) text->text = std::move(value);
}

// Rises from 0 to length and falls back, over and over.
float PingPong(float t, float length) {
  // A length of 0 would make fmod divide by zero and yield NaN.
  if (length <= 0) return 0;
  // With length 0.08 and t 0.1, cycle is 0.1; that is past the top, so the result is 0.16 - 0.1 =
  // 0.06.
  float cycle = std::fmod(t, length * 2);
  return cycle <= length ? cycle : length * 2 - cycle;
}

void PlaySound(std::string_view name) { BattleServices::Sound().playAudio(name); }
}  // namespace

PopupWin::PopupWin() { canBack = false; }  // the results stay until a button leaves them

PopupWin::~PopupWin() {
  if (SharedPopupWin == this) SharedPopupWin = nullptr;
}

void PopupWin::OnDestroy() {
  if (SharedPopupWin == this) SharedPopupWin = nullptr;
  PopupParent::OnDestroy();
}

// --- first stage ------------------------------------------------------------

void PopupWin::ShowPopup() {
  Node* node = GetNode();
  if (node == nullptr) return;
  // Raised before the 1.5 s wait, so that PopupPause already refuses to pause during the headline.
  begun_ = true;
  node->SetActive(true);
  node->SetLocalPosition({0, 0, 0});
  Invoke("delayedShowPopup", kSecondStageDelay, [this] { delayedShowPopup(); });
  Invoke("playWinSound", kWinSoundDelay, [] { PlaySound("BattleWin"); });
  if (Title != nullptr) ExtensionMethod::FadeIn(Title, kHeadlineFade);
  if (TextComplete != nullptr) ExtensionMethod::FadeIn(TextComplete, kHeadlineFade);
  if (HolderWinAds != nullptr) {
    HolderWinAds->SetActive(false);
    HolderWinAds->SetLocalPosition({0, 0, 0});
  }
  SetActive(Blocker, false);
  SetActive(Bg, false);

  _Stage* stage = ResultContext::Stage();
  // True for stages up to 3 of dungeon rank 1; without a stage it is false and the button simply
  // keeps its full size.
  continuePulsing = stage != nullptr && stage->ThisDungeonRank == 1 && stage->ThisStageNumber <= 3;
  // Update leaves the scale alone when the button does not pulse, so full size has to be set here.
  if (ButtonContinue != nullptr && !continuePulsing) ButtonContinue->SetLocalScale(1.0f);

  BossManager* game = ResultContext::Game();
  // The counter must be 35 or more; at 34 no event is sent.
  if (stage != nullptr && game != nullptr && stage->ThisDungeonRank == 2 && stage->ThisStageNumber == 30 &&
      game->GetIntSaveObject("FuncAdsReward") > 34) {
    BattleServices::Analytics().AttributionEvent("Clear_UndergroundMine");
  }
}

// --- second stage -------------------------------------------------------------

void PopupWin::delayedShowPopup() {
  if (resultsWritten_) return;  // the profile gets one result per battle
  _Stage* stage = ResultContext::Stage();
  BossManager* game = ResultContext::Game();
  // Leaves before resultsWritten_ is set, so a later call that finds both objects can still write
  // the results.
  if (stage == nullptr || game == nullptr) {
    Log::Warn("win popup: no stage or no game manager; results not shown");
    return;
  }
  resultsWritten_ = true;
  // Both values are taken now because SetStar and SetHasWin further down change the stage.
  // wonBefore steers the extra offer, the item chance, the restart button and the first-win bonus;
  // starBefore decides the three-star bonus.
  const bool wonBefore = stage->HasWinBefore();
  const int starBefore = stage->GetStar();

  PopupParent::ShowPopup();
  SetActive(Blocker, true);
  SetActive(Bg, true);

  FuncWinAds(wonBefore);
  stage->ResetTemporaryVariables();
  BattleServices::Overlay().ToggleCanvasWorld(false, "PopupWin");

  // Stars from what is left of the castle.
  PrefabBase* base = ResultContext::PlayerBase();
  // Without a castle the health counts as 0 percent, and the stars follow from that.
  percentBaseHP = base != nullptr ? ResultRules::BaseHealthPercent(base->ThisHP, base->ThisMaxHP) : 0;
  stars = ResultRules::StarsFromPercent(percentBaseHP);
  ShowStars();
  SetText(TextBaseHP, LanguageManager::GetString("BASE HP:") + " " + std::to_string(percentBaseHP) + "%");
  SetText(TextLevel, stage->GetName());

  // Coins and experience: read before the stage is marked won, so a first
  // win pays the first-win amounts.
  goldwin = stage->GetCoinReward();
  expwin = stage->GetEXPReward();
  SetText(TextCoin, std::to_string(goldwin));
  SetText(TextEXP, std::to_string(expwin));
  // Coins, experience and the item are all added before the single SaveGame near the end of this
  // method.
  game->AddCoin(goldwin);
  game->AddExp(expwin);

  // The item roll, and the way back into the same stage.
  ResultRules::ItemChance chance = ResultRules::ItemChanceOf(*stage, wonBefore);
  if (ButtonRestart != nullptr) {
    const bool restart = ResultRules::RestartOffered(*stage, wonBefore);
    ButtonRestart->SetActive(restart);
    ExtensionMethod::EnableButton(ButtonRestart, ResultContext::HasEnergyFor(*stage));
    // Alone, continue takes the middle of the panel; beside restart, its side.
    if (ButtonContinue != nullptr) {
      Vec3 at = ButtonContinue->LocalPosition();
      // Mirrors the restart button around the middle: with restart at x = 150, continue goes to
      // -150. Without restart it goes to 0.
      at.x = restart ? -ButtonRestart->LocalPosition().x : 0;
      ButtonContinue->SetLocalPosition(at);
    }
  }
  ItemGet = nullptr;
  if (std::unique_ptr<_Item> item = ResultRules::RollItemDrop(*stage, chance, *game)) {
    // The plain pointer is taken before the move below hands ownership away. ItemGet does not own
    // the item; it is kept for the "ItemInfo" button.
    ItemGet = item.get();
    ShowItem(*item);
    game->AddItem(std::move(item), true);
  } else {
    SetActive(HolderItem, false);
  }

  // The bonus panel: a first win or a first three stars pays more for a video.
  const bool firstThreeStars = starBefore < 3 && percentBaseHP >= 100;
  const bool firstWin = !wonBefore;
  SetActive(HolderWatchAds, (firstThreeStars || firstWin) && stage->NoRewardAds != 1);
  // DoneWatchAds reads the active state of these two rows to work out the bonus, so they decide
  // the payment as well as the display.
  SetActive(FirstThreeStars, firstThreeStars);
  SetActive(FirstWin, firstWin);
  ExtensionMethod::EnableButton(ButtonWatchAds, BattleServices::Ads().IsRewardedAdsAvailable());

  // Progress.
  stage->SetStar(stars);
  stage->SetHasWin();
  if (StageManager* stages = StageManager::sharedStageManager) {
    // The number passed is that of the following stage: after winning stage 7 it is 8.
    stages->CreateCanPlay(stage->ThisStageNumber + 1);
    stages->SaveStageManager();
  } else {
    Log::Warn("win popup: no stage manager; the next stage stays locked");
  }
  game->SaveGame();

  if (sharedPlayServices != nullptr) {
    sharedPlayServices->achievementUnlock(achievementFirstWinId);
    // Counted after SetHasWin, so the stage just won is already marked. With no stage manager the
    // count is 0 and the second achievement is skipped.
    int cleared = StageManager::sharedStageManager != nullptr ? StageManager::sharedStageManager->GetNumberStageCleared() : 0;
    if (cleared >= 40) sharedPlayServices->achievementUnlock(achievementFortyWinsId);
    sharedPlayServices->leaderboardSubmit(leaderboardStarsId, game->GetPlayerStar());
  } else {
    Log::Debug("win popup: no play services; achievements and stars not reported");
  }
}

void PopupWin::ShowStars() {
  // playStarSound counts the stars as they appear, so its counter has to start from 0 here.
  cntstar = 0;
  for (int k = 0; k < static_cast<int>(ArrayStar.size()); ++k) {
    Node* star = ArrayStar[k];
    if (star == nullptr) continue;
    if (k < stars) {
      star->SetActive(true);
      // Active but invisible until its turn; the delayed callback below fades it in.
      SetAlpha(star, 0);
      // Star k appears after 1.0 + 0.2 * k seconds, so three stars come at 1.0, 1.2 and 1.4 s.
      // playStarSound is not told which star it serves and relies on this order.
      Invoke("showStar", 1.0f + 0.2f * static_cast<float>(k), [this, star] {
        star->SetLocalScale(1.0f);
        playStarSound();
        ExtensionMethod::FadeTo(star, 1.0f, 0.3f);
      });
    } else {
      star->SetActive(false);
    }
  }
}

void PopupWin::playStarSound() {
  // cntstar is still the index of the star now appearing: 0 and 1 play "Star1", 2 plays "Star2".
  // It goes up only after the particles have been placed.
  PlaySound(cntstar == 2 ? "Star2" : "Star1");
  if (cntstar < static_cast<int>(ArrayStar.size()) && ArrayStar[cntstar] != nullptr) {
    BattleServices::Particles().Create("ParticleStar", ArrayStar[cntstar]->Position());
  }
  ++cntstar;
}

void PopupWin::ShowItem(const _Item& item) {
  SetActive(HolderItem, true);
  if (BgItem != nullptr) BgItem->sprite = item.GetBackgroundFrame();
  if (IconItem != nullptr) IconItem->sprite = item.GetSprite();
  SetText(TextItem, item.GetName());
}

// --- the extra offer ------------------------------------------------------------

void PopupWin::FuncWinAds(bool wonBefore) {
  BossManager* game = ResultContext::Game();
  if (game == nullptr) return;
  ResultRules::WinAdsOffer offer =
      ResultRules::DecideWinAds(BattleServices::Ads().IsRewardedAdsAvailable(), wonBefore, *game);
  WinAdsVariable = offer.placement;
  // The popup owns the offered item until the video is reported; only then does DoneWatchWinAds
  // move it to the inventory.
  TempItemReward = std::move(offer.item);
  // An empty placement means there is no offer. HolderWinAds, which ShowPopup switched off, then
  // stays hidden.
  if (WinAdsVariable.empty()) return;

  // Coins come first, then an offered item, and the emerald is what remains. The emerald made here
  // only supplies a frame and an icon and is destroyed at the end of its branch; DoneWatchWinAds
  // creates the one that is paid.
  if (offer.coins > 0) {
    ShowOfferSlot("UI/ItemFrame_brown", "UI/IconGold", std::to_string(offer.coins));
  } else if (TempItemReward != nullptr) {
    ShowOfferSlot(TempItemReward->GetBackgroundFrame(), TempItemReward->GetSprite(), "");
  } else if (std::unique_ptr<_Item> emerald = CreateItem("Emerald")) {
    ShowOfferSlot(emerald->GetBackgroundFrame(), emerald->GetSprite(), "");
  }
  if (HolderWinAds != nullptr) {
    HolderWinAds->SetActive(true);
    ExtensionMethod::MoveTo(HolderWinAds, kWinAdsSlidePosition, 0.5f, 1.0f);
  }
  SetActive(ButtonWinAds, true);
  SetActive(TextCollected, false);
}

void PopupWin::ShowOfferSlot(const std::string& frame, const std::string& icon, const std::string& amount) {
  if (ItemReward == nullptr) return;
  if (auto* image = ItemReward->Get<UIImage>()) image->sprite = frame;
  if (Node* iconNode = ItemReward->FindChild("Icon")) {
    if (auto* image = iconNode->Get<UIImage>()) image->sprite = icon;
  }
  if (Node* amountNode = ItemReward->FindChild("TextAmount")) {
    if (auto* text = amountNode->Get<UIText>()) text->text = amount;
  }
}

// --- videos watched -------------------------------------------------------------

void PopupWin::DoneWatchAds() {
  BossManager* game = ResultContext::Game();
  if (game == nullptr) return;
  // The panel on screen is the offer: a video reported twice, or one that
  // was not offered here, pays nothing.
  if (HolderWatchAds == nullptr || !HolderWatchAds->ActiveSelf()) {
    Log::Debug("win popup: no bonus panel open; bonus not paid");
    return;
  }
  // Hiding the panel is what makes the check above turn away a repeated report.
  SetActive(HolderWatchAds, false);
  bonusgold = 0;
  cntflying = 0;
  maxflying = 0;
  // Three coins fly from each bonus row shown; the whole sum is known (and
  // paid) before the first one can land.
  std::vector<Node*> sources;
  // The three-star row is worth 50 and the first-win row 25, so both together pay 75.
  if (FirstThreeStars != nullptr && FirstThreeStars->ActiveSelf()) {
    bonusgold += 50;
    sources.push_back(FirstThreeStars);
  }
  if (FirstWin != nullptr && FirstWin->ActiveSelf()) {
    bonusgold += 25;
    sources.push_back(FirstWin);
  }
  maxflying = static_cast<int>(sources.size()) * kCoinsPerBonus;
  // Integer division drops the remainder: 75 over 6 coins gives 12 each, and 25 over 3 gives 8.
  // doneMoveCurrency makes up the difference on the last coin.
  incrementflying = maxflying > 0 ? bonusgold / maxflying : 0;
  if (bonusgold > 0) {
    // Paid and saved before any coin flies, so the animation changes only the number on screen.
    game->AddCoin(bonusgold);
    game->SaveGame();
  }
  for (Node* from : sources) FlyCoins(from, kCoinsPerBonus);
}

// Gold icons on the battle's interface canvas, from the bonus row to the
// coin text; each landing counts the text up.
void PopupWin::FlyCoins(Node* from, int count) {
  static constexpr Color kGold{255 / 255.0f, 213 / 255.0f, 43 / 255.0f, 1};
  // Coins hang under the canvas node when there is one, otherwise under the popup itself.
  Canvas* canvas = GetNode()->GetInParent<Canvas>();
  Node* parent = canvas != nullptr ? canvas->GetNode() : GetNode();
  const Vec2 start = from->Position().XY();
  // Without a coin text the coins end where they started, but their landings are still counted.
  const Vec2 target = TextCoin != nullptr ? TextCoin->GetNode()->Position().XY() : start;
  for (int i = 0; i < count; ++i) {
    // A coin may land after the popup has been destroyed. The callback asks this reference first,
    // since calling through a dead popup would be undefined behaviour.
    const NodeRef popup = GetNode();
    BossManager::CreateFlyingCurrency(parent, "UI/IconGold", kGold, start, target, [this, popup] {
      if (popup.IsAlive()) doneMoveCurrency();
    });
  }
}

void PopupWin::doneMoveCurrency() {
  ++cntflying;
  // With goldwin 100, a bonus of 75 and six coins, the text runs 112, 124, 136, 148, 160 and then
  // 175. The last landing uses the full sum, which covers the remainder lost in the division.
  int shown = cntflying >= maxflying ? goldwin + bonusgold : goldwin + incrementflying * cntflying;
  SetText(TextCoin, std::to_string(shown));
  if (TextCoin != nullptr) ExtensionMethod::ScaleRebound(TextCoin->GetNode(), 1.1f, 0.1f);
  PlaySound("SfxBuyCoin");
}

void PopupWin::DoneWatchWinAds() {
  BossManager* game = ResultContext::Game();
  if (game == nullptr) return;
  if (WinAdsVariable.empty()) {
    Log::Debug("win popup: no extra offer to collect");
    return;
  }
  // A placement worth coins is settled here; the two item placements are recognised by name in the
  // branches below.
  if (int coins = ResultRules::CoinsOfPlacement(WinAdsVariable); coins > 0) {
    game->AddCoin(coins);
  } else if (WinAdsVariable == "WinAds_Emerald") {
    game->AddItem(CreateItem("Emerald"), true);
  } else if (WinAdsVariable == "WinAds_Item") {
    game->AddItem(std::move(TempItemReward), true);
  }
  // One reward per offer, however often the video reports back.
  WinAdsVariable.clear();
  game->SaveGame();
  bonusgold = 1;
  SetActive(ButtonWinAds, false);
  if (TextCollected != nullptr) {
    TextCollected->SetActive(true);
    ExtensionMethod::ScaleRebound(TextCollected, 1.15f, 0.2f);
  }
  if (ItemReward != nullptr) BattleServices::Particles().Create("ParticleWinAds", ItemReward->Position());
}

// --- buttons ----------------------------------------------------------------------

void PopupWin::ButtonClick(std::string_view what) {
  if (what == "ButtonContinue") {
    if (leaving_) return;
    // Shared with restart, so only one of the two exits can run, and only once.
    leaving_ = true;
    if (EngineBattle* battle = ResultContext::Battle()) {
      // The argument is true once a video has paid: bonusgold is then 25, 50 or 75 from the bonus
      // panel, or 1 from the extra offer.
      battle->BackToMainMenu(bonusgold > 0);
    } else {
      BattleServices::Popups().LoadScene("Scenes/SceneMain");
    }
    PlaySound("SfxClick");
  } else if (what == "ButtonRestart") {
    _Stage* stage = ResultContext::Stage();
    BossManager* game = ResultContext::Game();
    if (leaving_ || stage == nullptr || game == nullptr) return;
    // Checked again at the tap, because the button was enabled from the energy at the time the
    // results opened.
    if (!ResultContext::HasEnergyFor(*stage)) {
      Log::Debug("win popup: not enough energy to restart");
      return;
    }
    leaving_ = true;
    // The energy is taken and saved before the new battle is requested.
    game->ReduceEnergy(stage->GetEnergyReq());
    game->SaveGame();
    BattleServices::Popups().LoadScene("Scenes/SceneBattle");
    PlaySound("SfxStartGame");
  } else if (what == "ButtonWatchAds") {
    // This only starts the video; the coins are paid in DoneWatchAds.
    BattleServices::Ads().ShowRewardedAds("BattleWatchAds");
    PlaySound("SfxClick");
  } else if (what == "ButtonWinAds") {
    // Once the offer has been collected the placement is empty, so a further tap only clicks.
    if (!WinAdsVariable.empty()) BattleServices::Ads().ShowRewardedAds(WinAdsVariable);
    PlaySound("SfxClick");
  } else if (what == "ItemInfo") {
    if (ItemGet != nullptr && ShowItemInfo) {
      ShowItemInfo(*ItemGet, 99);
    } else {
      Log::Debug("win popup: no item information popup to show");
    }
    PlaySound("SfxClick");
  }
}

void PopupWin::Update(float dt) {
  PopupParent::Update(dt);
  if (!continuePulsing || ButtonContinue == nullptr) return;
  Engine* engine = Engine::Shared();
  float time = engine != nullptr ? static_cast<float>(engine->time.RunningTime()) : 0;
  // The scale moves between 0.92 and 1.0. At 0.2 per second the 0.08 difference takes 0.4 s each
  // way, so one pulse lasts 0.8 s.
  ButtonContinue->SetLocalScale(kPulseMinScale + PingPong(time * kPulseSpeed, kPulseMaxScale - kPulseMinScale));
}
