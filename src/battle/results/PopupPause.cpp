#include "battle/results/PopupPause.h"

#include "battle/BattleServices.h"
#include "battle/EngineBattle.h"
#include "battle/results/PopupLose.h"
#include "battle/results/PopupWin.h"
#include "battle/results/ResultContext.h"
#include "campaign/Stage.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"

thread_local PopupPause* PopupPause::SharedPopupPause = nullptr;

namespace {
void SetTimeScale(float scale) {
  if (Engine* engine = Engine::Shared()) engine->time.SetTimeScale(scale);
}

// Once a result popup has begun, the battle is over and its result is
// being written: pausing now could quit past it and count the battle twice.
bool ResultUnderway() {
  return (PopupWin::SharedPopupWin != nullptr && PopupWin::SharedPopupWin->HasBegun()) ||
         (PopupLose::SharedPopupLose != nullptr && PopupLose::SharedPopupLose->HasBegun());
}
}  // namespace

PopupPause::~PopupPause() {
  if (SharedPopupPause == this) SharedPopupPause = nullptr;
}

void PopupPause::OnDestroy() {
  if (SharedPopupPause == this) SharedPopupPause = nullptr;
  PopupParent::OnDestroy();
}

void PopupPause::ButtonClick(std::string_view what) {
  if (what == "ButtonPause") {
    Pause();
  } else if (what == "ButtonResume") {
    Resume();
  } else if (what == "ButtonQuit") {
    Quit();
  }
}

void PopupPause::Pause() {
  if (IsActive || leaving_) return;
  if (ResultUnderway()) {
    Log::Debug("pause: the battle is over; not paused");
    return;
  }
  ShowPopup();
  if (TextStageName != nullptr) {
    _Stage* stage = ResultContext::Stage();
    TextStageName->text = stage != nullptr ? stage->GetName() : "";
  }
  BattleServices::Overlay().ToggleCanvasWorld(false, "pause");
  SetTimeScale(0);
  BattleServices::Sound().playAudio("SfxClick");
}

void PopupPause::Resume() {
  if (!IsActive) return;
  SetTimeScale(1);
  HidePopup();
  BattleServices::Overlay().ToggleCanvasWorld(true, "pause");
  BattleServices::Sound().playAudio("SfxClick");
}

void PopupPause::Quit() {
  if (leaving_) return;
  leaving_ = true;
  if (EngineBattle* battle = ResultContext::Battle()) {
    battle->RegisterSeenMonsters();
    // The lane stops here: nothing may end the battle (and commit it a
    // second time) while the scene change runs.
    battle->IsPlaying = false;
  }
  SetTimeScale(1);
  BattleServices::Popups().LoadScene("Scenes/SceneMain");
  BattleServices::Sound().playAudio("QuitGame");
}
