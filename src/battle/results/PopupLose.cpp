/*
 * Shows a lost battle in two steps and handles the two ways out of it. ShowPopup brings up the
 * headline and schedules delayedShowPopup, which opens the panel, enables or disables the retry
 * button and picks the tip. ButtonClick then quits or pays energy for another try. Stage, game and
 * battle are fetched through ResultContext when needed, and a missing one is handled on the spot.
 */
#include "battle/results/PopupLose.h"

#include "battle/BattleServices.h"
#include "battle/EngineBattle.h"
#include "battle/results/ResultContext.h"
#include "battle/results/ResultRules.h"
#include "campaign/Stage.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "profile/BossManager.h"
#include "ui/ExtensionMethod.h"
#include "ui/LanguageManager.h"

#include <string>

thread_local PopupLose* PopupLose::SharedPopupLose = nullptr;

namespace {
constexpr float kSecondStageDelay = 1.5f;
constexpr float kLoseSoundDelay = 0.3f;
constexpr float kHeadlineFade = 0.2f;

void SetActive(Node* node, bool active) {
  if (node != nullptr) node->SetActive(active);
}
}  // namespace

PopupLose::PopupLose() { canBack = false; }  // left only by its buttons

PopupLose::~PopupLose() {
  if (SharedPopupLose == this) SharedPopupLose = nullptr;
}

void PopupLose::OnDestroy() {
  if (SharedPopupLose == this) SharedPopupLose = nullptr;
  PopupParent::OnDestroy();
}

void PopupLose::ShowPopup() {
  Node* node = GetNode();
  if (node == nullptr) return;
  // Set before the 1.5 s wait, because PopupPause asks HasBegun and must refuse to pause from this
  // moment on.
  begun_ = true;
  node->SetActive(true);
  node->SetLocalPosition({0, 0, 0});
  if (Title != nullptr) {
    ExtensionMethod::FadeIn(Title, kHeadlineFade);
    for (int i = 0; i < Title->ChildCount(); ++i) ExtensionMethod::FadeIn(Title->Child(i), kHeadlineFade);
  }
  SetActive(Bg, false);
  SetActive(Blocker, false);
  Invoke("delayedShowPopup", kSecondStageDelay, [this] { delayedShowPopup(); });
  Invoke("playLoseSound", kLoseSoundDelay, [] { BattleServices::Sound().playAudio("SfxBattleLose"); });
}

void PopupLose::delayedShowPopup() {
  PopupParent::ShowPopup();
  SetActive(Bg, true);
  SetActive(Blocker, true);
  BattleServices::Overlay().ToggleCanvasWorld(false, "PopupLose");
  _Stage* stage = ResultContext::Stage();
  ExtensionMethod::EnableButton(ButtonTryAgain, stage != nullptr && ResultContext::HasEnergyFor(*stage));

  BossManager* game = ResultContext::Game();
  if (game == nullptr) {
    Log::Warn("lose popup: no game manager; no tip");
    return;
  }
  int tip = ResultRules::NextLoseTip(*game);
  // The place in the tip cycle is part of the profile, so it is saved now, whichever button is
  // pressed afterwards.
  game->SaveGame();
  if (TextTips != nullptr) TextTips->text = LanguageManager::GetString("LoseTips" + std::to_string(tip));
}

void PopupLose::ButtonClick(std::string_view what) {
  if (what == "ButtonQuit") {
    if (leaving_) return;
    // Shared by both buttons: after one exit has started, a further tap can neither load a second
    // scene nor charge energy again.
    leaving_ = true;
    if (EngineBattle* battle = ResultContext::Battle()) {
      battle->BackToMainMenu(false);
    } else {
      BattleServices::Popups().LoadScene("Scenes/SceneMain");
    }
    BattleServices::Sound().playAudio("QuitGame");
  } else if (what == "ButtonTryAgain") {
    _Stage* stage = ResultContext::Stage();
    BossManager* game = ResultContext::Game();
    if (leaving_ || stage == nullptr || game == nullptr) return;
    if (!ResultContext::HasEnergyFor(*stage)) {
      Log::Debug("lose popup: not enough energy to try again");
      return;
    }
    leaving_ = true;
    // The cost is taken and saved before the scene load is requested.
    game->ReduceEnergy(stage->GetEnergyReq());
    game->SaveGame();
    BattleServices::Popups().LoadScene("Scenes/SceneBattle");
    BattleServices::Sound().playAudio("SfxStartGame");
  }
}
