// The game as its executable starts it, on a new profile, played with taps
// through the real hit test and drawn offscreen: the first battle, its
// summon buttons, pause and resume, a win and its popup, the way back to the
// stage list and on to the next stage, a loss and its popup, and the sounds
// the device was asked to play.
#include "app/game/GameSetup.h"
#include "app/game/StageListScene.h"
#include "battle/BattleScene.h"
#include "battle/EngineBattle.h"
#include "battle/PrefabBase.h"
#include "battle/PrefabMonsterSummon.h"
#include "battle/overlay/PopupTutorialElement.h"
#include "battle/results/PopupLose.h"
#include "battle/results/PopupPause.h"
#include "battle/results/PopupWin.h"
#include "campaign/Stage.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Prefs.h"
#include "platform/Storage.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlScreenshot.h"
#include "profile/BossManager.h"
#include "sdl/SdlTestSupport.h"
#include "services/SoundManager.h"
#include "support/TempDir.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The real device backend (SDL's dummy driver), remembering what it played.
// The test runs faster than real time, so effect channels count as free
// again at once (the dummy device would still be playing them); the music
// keeps its channel.
class ListeningAudio : public IAudioBackend {
 public:
  int LoadClip(const std::string& path) override {
    int clip = device.LoadClip(path);
    if (clip >= 0) {
      if (paths.size() <= static_cast<size_t>(clip)) paths.resize(clip + 1);
      paths[clip] = path;
    }
    return clip;
  }
  bool IsPlaying(int channel) const override {
    return channel == SoundManager::kMusicChannel && device.IsPlaying(channel);
  }
  void Play(int channel, int clip, float volume, float pitch, bool loop) override {
    device.Play(channel, clip, volume, pitch, loop);
    if (clip >= 0 && static_cast<size_t>(clip) < paths.size()) played.push_back(paths[clip]);
  }
  void SetVolume(int channel, float volume) override { device.SetVolume(channel, volume); }

  bool Heard(std::string_view name) const {
    return std::any_of(played.begin(), played.end(),
                       [&](const std::string& path) { return path.find(name) != std::string::npos; });
  }

  SdlAudio device;
  std::vector<std::string> paths;
  std::vector<std::string> played;
};

// A node's rectangle on the output, in pixels from the upper left (the
// canvases are fitted 1:1 at the design size).
SDL_Rect PixelRect(const Node* node) {
  Rect local = node->Get<RectTransform>()->LocalRect();
  Vec3 a = node->TransformPoint({local.x, local.y, 0});
  Vec3 b = node->TransformPoint({local.x + local.width, local.y + local.height, 0});
  int left = static_cast<int>(std::min(a.x, b.x)), right = static_cast<int>(std::max(a.x, b.x));
  int bottom = static_cast<int>(std::min(a.y, b.y)), top = static_cast<int>(std::max(a.y, b.y));
  return {left, kHeight - top, right - left, top - bottom};
}

// The light inner area of a stretched "UI/Panel", inside its wooden rim.
SDL_Rect Parchment(const SDL_Rect& panel) {
  int dx = panel.w * 9 / 100, dy = panel.h * 9 / 100;
  return {panel.x + dx, panel.y + dy, panel.w - 2 * dx, panel.h - 2 * dy};
}

bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// The bounding box of the pixels that differ between two frames; empty (w 0)
// when none do.
SDL_Rect ChangedBox(SDL_Surface* a, SDL_Surface* b, int* count) {
  int left = kWidth, top = kHeight, right = -1, bottom = -1;
  *count = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (sdltest::Difference(sdltest::At(a, x, y), sdltest::At(b, x, y)) <= 60) continue;
      ++*count;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {0, 0, 0, 0};
  return {left, top, right - left + 1, bottom - top + 1};
}

class PlayThroughTest : public ::testing::Test {
 protected:
  PlayThroughTest() {
    dataDirectory_ = GameSetup::UseDataDirectory(directory_.Dir().string());
    engine.input.SetScreenSize({kWidth, kHeight});
    GameSetup::Prepare(engine, &audio);
    manager = GameSetup::StartManager(engine, dataDirectory_);
    managerNode_ = engine.tree.Find("GameManager");
  }
  ~PlayThroughTest() override {
    for (SDL_Surface* picture : pictures_) SDL_FreeSurface(picture);
    if (manager) manager->StageBattle = nullptr;
    engine.tree.ClearScene();
    // The game manager outlives scenes; it goes (and saves) before its
    // directory does.
    if (managerNode_) managerNode_->Destroy();
    engine.tree.FlushDestroyed();
    audio.device.StopAll();
    BindSoundManager(nullptr);
    Prefs::Open("");
  }

  // As the executable starts: a new player goes straight into a battle (the
  // first one, unless told another, as with --stage).
  void StartLikeTheGame(const std::string& stageText = "") {
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(GameSetup::IsNewPlayer(*manager));
    _Stage* stage = GameSetup::ChooseStage(stageText, ownStage_);
    ASSERT_NE(stage, nullptr);
    manager->StageBattle = stage;
    ASSERT_TRUE(engine.scenes.LoadSceneNow(BattleScene::kSceneName));
    runner.Step();
    ASSERT_NE(Battle(), nullptr);
  }

  EngineBattle* Battle() const { return EngineBattle::SharedEngineBattle; }

  PrefabMonsterSummon* ReadyButton() const {
    EngineBattle* battle = Battle();
    if (!battle) return nullptr;
    for (PrefabMonsterSummon* button : battle->ArrayPrefabMonsterSummon) {
      if (button && button->IsActive && button->canclick && button->ThisMonster && button->GetNode() &&
          button->GetNode()->ActiveInHierarchy()) {
        return button;
      }
    }
    return nullptr;
  }

  // Plays like someone who taps whatever monster is ready twice a second
  // (or nothing, when `summon` is false) until the battle ends or the time
  // is up. True when it ended.
  bool PlayUntilOver(bool summon, float maxSeconds) {
    return runner.RunUntil(
        [&] {
          EngineBattle* battle = Battle();
          if (!battle) return false;
          if (PopupTutorialElement* tutorial = PopupTutorialElement::SharedPopupTutorialElement;
              tutorial && tutorial->IsOpen() && tutorial->canclick <= 0) {
            runner.Tap(tutorial->GetNode()->FindChild("Blocker"));
          }
          if (summon && battle->IsPlaying && ++frame_ % 15 == 0) {
            if (PrefabMonsterSummon* button = ReadyButton()) runner.Tap(button->GetNode());
          }
          return !battle->IsPlaying && (PopupWin::SharedPopupWin->HasBegun() || PopupLose::SharedPopupLose->HasBegun());
        },
        maxSeconds);
  }

  // Draws the frame, writes it as a PNG and reads it back.
  SDL_Surface* Picture(const std::string& name) {
    shot.Render(engine);
    // PEBBLE_TEST_PICTURES=DIR keeps the pictures there for a look.
    const char* keep = std::getenv("PEBBLE_TEST_PICTURES");
    std::string path = (keep && *keep ? std::string(keep) + "/" : dataDirectory_) + name + ".png";
    EXPECT_TRUE(shot.SavePng(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    if (!loaded) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    pictures_.push_back(argb);
    return argb;
  }

  struct Ink {
    std::string name;
    SDL_Rect box;
    int pixels;
  };
  // What each of these texts of a popup draws: the frame with the text
  // against the frame with it switched off.
  std::vector<Ink> InkOf(Node* popup, const std::vector<std::string>& names) {
    shot.Render(engine);
    SDL_Surface* with = SDL_DuplicateSurface(shot.Surface());
    std::vector<Ink> inks;
    for (const std::string& name : names) {
      Node* node = popup->FindDescendant(name);
      EXPECT_NE(node, nullptr) << name;
      if (!node || !node->Get<UIText>()) continue;
      node->Get<UIText>()->enabled = false;
      shot.Render(engine);
      node->Get<UIText>()->enabled = true;
      Ink ink{name, {}, 0};
      ink.box = ChangedBox(with, shot.Surface(), &ink.pixels);
      inks.push_back(ink);
    }
    SDL_FreeSurface(with);
    return inks;
  }

  // Every text is drawn (enough pixels for its characters), inside the
  // panel, and clear of the other texts.
  void ExpectReadableTexts(Node* popup, const SDL_Rect& panel, const std::vector<std::string>& names) {
    std::vector<Ink> inks = InkOf(popup, names);
    ASSERT_EQ(inks.size(), names.size());
    for (const Ink& ink : inks) {
      Node* node = popup->FindDescendant(ink.name);
      size_t characters = node->Get<UIText>()->text.size();
      EXPECT_GT(ink.pixels, static_cast<int>(characters) * 30) << ink.name << " '" << node->Get<UIText>()->text << "'";
      EXPECT_TRUE(Inside(ink.box, panel)) << ink.name << " spills out of the panel";
    }
    for (size_t i = 0; i < inks.size(); ++i) {
      for (size_t j = i + 1; j < inks.size(); ++j) {
        EXPECT_FALSE(SDL_HasIntersection(&inks[i].box, &inks[j].box)) << inks[i].name << " runs into " << inks[j].name;
      }
    }
  }

  // Player units on the lane, alive.
  int PlayerUnits() const {
    int count = 0;
    for (Damageable* unit : Battle()->ArrayDamageable) {
      if (unit && unit != Battle()->PlayerBase && unit->IsPlayerUnit() && unit->IsAlive() &&
          unit->GetNode()->ActiveInHierarchy()) {
        ++count;
      }
    }
    return count;
  }

  Engine engine;
  ListeningAudio audio;
  HeadlessRunner runner{engine};
  SdlScreenshot shot{kWidth, kHeight};
  BossManager* manager = nullptr;

 private:
  Node* managerNode_ = nullptr;
  TempDir directory_;  // a fresh one per test, even across test processes
  std::string dataDirectory_;
  std::unique_ptr<_Stage> ownStage_;
  std::vector<SDL_Surface*> pictures_;
  int frame_ = 0;
};

TEST_F(PlayThroughTest, ANewPlayerStartsInTheFirstBattleAndTheSummonButtonsWork) {
  StartLikeTheGame();
  EXPECT_EQ(manager->StageBattle->GetClassName(), "Stage1_01");
  ASSERT_FALSE(Battle()->ArrayPrefabMonsterSummon.empty());
  ASSERT_TRUE(runner.RunUntil([&] { return ReadyButton() != nullptr; }, 30)) << "no summon button became ready";
  int before = PlayerUnits();
  int manaBefore = Battle()->CurrentMana;
  PrefabMonsterSummon* button = ReadyButton();
  EXPECT_TRUE(runner.Tap(button->GetNode()));
  runner.Step(15);
  EXPECT_EQ(PlayerUnits(), before + 1);
  EXPECT_LT(Battle()->CurrentMana, manaBefore);
  EXPECT_FALSE(button->canclick) << "the button waits for its cooldown after a summon";

  // The frame shows the summoned unit over the lane, and the interface.
  SDL_Surface* frame = Picture("first-battle");
  ASSERT_NE(frame, nullptr);
  EXPECT_GT(sdltest::CountDiffering(frame, {0, 0, kWidth, kHeight}, sdltest::At(frame, 0, 0)), kWidth * kHeight / 4);
  EXPECT_TRUE(audio.Heard("Music/")) << "the battle's music";
}

// The first three stages teach the basics without a pause button.
TEST_F(PlayThroughTest, PauseFreezesTheBattleAndResumeCarriesOn) {
  StartLikeTheGame();
  runner.Step(5);
  EXPECT_EQ(runner.Find("ButtonPause"), nullptr);
  engine.tree.ClearScene();
  engine.tree.FlushDestroyed();
  StartLikeTheGame("1-4");
  runner.RunFor(3);
  SDL_Surface* playing = Picture("playing");
  ASSERT_TRUE(runner.Tap("ButtonPause"));
  PopupPause* pause = PopupPause::SharedPopupPause;
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(pause->IsActive);
  EXPECT_EQ(engine.time.TimeScale(), 0.0f);
  double frozenAt = engine.time.RunningTime();
  runner.Step(30);
  EXPECT_EQ(engine.time.RunningTime(), frozenAt);

  // Drawn: the dimmed battle, the panel, its title, the stage's name and
  // both buttons with their words.
  Node* popup = pause->GetNode();
  SDL_Surface* paused = Picture("paused");
  ASSERT_NE(paused, nullptr);
  SDL_Rect panel = PixelRect(popup->FindChild("Bg"));
  int count = 0;
  ChangedBox(playing, paused, &count);
  EXPECT_GT(count, kWidth * kHeight / 2) << "the blocker dims the whole battle";
  EXPECT_EQ(pause->TextStageName->text, manager->StageBattle->GetName());
  for (const char* name : {"ButtonResume", "ButtonQuit"}) {
    EXPECT_TRUE(Inside(PixelRect(popup->FindChild(name)), Parchment(panel))) << name;
  }
  ExpectReadableTexts(popup, PixelRect(popup->FindChild("TitlePlate")), {"Title"});
  ExpectReadableTexts(popup, Parchment(panel), {"TextStageName"});
  ExpectReadableTexts(popup->FindChild("ButtonResume"), PixelRect(popup->FindChild("ButtonResume")), {"Text"});
  ExpectReadableTexts(popup->FindChild("ButtonQuit"), PixelRect(popup->FindChild("ButtonQuit")), {"Text"});

  ASSERT_TRUE(runner.Tap("ButtonResume"));
  EXPECT_FALSE(pause->IsActive);
  EXPECT_FALSE(popup->ActiveSelf());
  EXPECT_EQ(engine.time.TimeScale(), 1.0f);
  runner.Step(30);
  EXPECT_GT(engine.time.RunningTime(), frozenAt + 0.9);
  EXPECT_TRUE(Battle()->IsPlaying);
  EXPECT_TRUE(audio.Heard("SfxClick"));

  // Escape closes it the same way.
  ASSERT_TRUE(runner.Tap("ButtonPause"));
  ASSERT_TRUE(pause->IsActive);
  runner.PressBack();
  EXPECT_FALSE(pause->IsActive);
  EXPECT_EQ(engine.time.TimeScale(), 1.0f);
}

TEST_F(PlayThroughTest, AWinShowsItsPopupAndContinueOpensTheNextStage) {
  StartLikeTheGame();
  ASSERT_TRUE(PlayUntilOver(/*summon=*/true, 240));
  ASSERT_GT(Battle()->PlayerBase->ThisHP, 0) << "the first stage was lost";
  PopupWin* win = PopupWin::SharedPopupWin;
  runner.RunFor(3);  // the headline, then the results and the stars
  ASSERT_TRUE(win->IsActive);
  EXPECT_TRUE(audio.Heard("BattleWin"));
  EXPECT_TRUE(audio.Heard("Star1"));

  Node* popup = win->GetNode();
  SDL_Surface* picture = Picture("win");
  ASSERT_NE(picture, nullptr);
  SDL_Rect screen{0, 0, kWidth, kHeight};
  SDL_Rect panel = PixelRect(win->Bg);
  EXPECT_TRUE(Inside(panel, screen));
  EXPECT_EQ(win->TextLevel->text, manager->StageBattle->GetName());
  EXPECT_FALSE(win->TextCoin->text.empty());
  EXPECT_FALSE(win->TextEXP->text.empty());
  // The headline sits on the panel's upper edge; the results inside it.
  ExpectReadableTexts(popup, PixelRect(win->Title), {"TextComplete"});
  ExpectReadableTexts(popup, Parchment(panel), {"TextLevel", "TextBaseHP", "TextCoin", "TextEXP", "IconExp"});
  for (Node* star : win->ArrayStar) {
    if (star->ActiveSelf()) {
      EXPECT_TRUE(Inside(PixelRect(star), panel)) << star->Name();
    }
  }
  ASSERT_TRUE(win->ButtonContinue->ActiveInHierarchy());
  EXPECT_TRUE(Inside(PixelRect(win->ButtonContinue), Parchment(panel)));
  if (!win->ButtonRestart->ActiveSelf()) {
    SDL_Rect button = PixelRect(win->ButtonContinue);
    EXPECT_NEAR(button.x + button.w / 2, panel.x + panel.w / 2, 2) << "a lone continue button sits in the middle";
  }
  ExpectReadableTexts(win->ButtonContinue, PixelRect(win->ButtonContinue), {"Text"});
  if (win->HolderWatchAds->ActiveInHierarchy()) {
    SDL_Rect bonus = PixelRect(win->HolderWatchAds);
    EXPECT_TRUE(Inside(bonus, screen));
    EXPECT_FALSE(SDL_HasIntersection(&bonus, &panel)) << "the bonus panel covers the results";
  }

  ASSERT_TRUE(runner.Tap(win->ButtonContinue));
  ASSERT_TRUE(runner.RunUntil([] { return StageListScene::Shared != nullptr; }, 10)) << "no way back to the list";
  runner.Step(2);
  Node* first = runner.Find("Stage1_01");
  Node* second = runner.Find("Stage1_02");
  Node* third = runner.Find("Stage1_03");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(first->Get<UIImage>()->sprite, "UI/stage_complete");
  EXPECT_EQ(second->Get<UIImage>()->sprite, "UI/stage_default");
  EXPECT_EQ(third->Get<UIImage>()->sprite, "UI/stage_lock");
  EXPECT_EQ(first->Find("Stars/Star0")->Get<UIImage>()->sprite, "UI/Star");
  Picture("stage-list");

  ASSERT_TRUE(runner.Tap(second));
  ASSERT_TRUE(runner.RunUntil([&] { return Battle() != nullptr && Battle()->IsPlaying; }, 10));
  EXPECT_EQ(manager->StageBattle->GetClassName(), "Stage1_02");
}

TEST_F(PlayThroughTest, ALossShowsItsPopupAndQuitReturnsToTheList) {
  StartLikeTheGame();
  ASSERT_TRUE(PlayUntilOver(/*summon=*/false, 400));
  ASSERT_LE(Battle()->PlayerBase->ThisHP, 0);
  PopupLose* lose = PopupLose::SharedPopupLose;
  runner.RunFor(2.5f);
  ASSERT_TRUE(lose->IsActive);
  EXPECT_TRUE(audio.Heard("SfxBattleLose"));

  Node* popup = lose->GetNode();
  SDL_Surface* picture = Picture("lose");
  ASSERT_NE(picture, nullptr);
  SDL_Rect panel = PixelRect(lose->Bg);
  EXPECT_FALSE(lose->TextTips->text.empty());
  EXPECT_EQ(lose->TextTips->text.find("LoseTips"), std::string::npos) << "a tip, not its key";
  ExpectReadableTexts(popup, Parchment(panel), {"TextTips"});
  for (Node* button : {lose->ButtonQuit, lose->ButtonTryAgain}) {
    EXPECT_TRUE(Inside(PixelRect(button), Parchment(panel))) << button->Name();
    ExpectReadableTexts(button, PixelRect(button), {"Text"});
  }

  ASSERT_TRUE(runner.Tap(lose->ButtonQuit));
  ASSERT_TRUE(runner.RunUntil([] { return StageListScene::Shared != nullptr; }, 10));
  runner.Step(2);
  EXPECT_EQ(runner.Find("Stage1_01")->Get<UIImage>()->sprite, "UI/stage_default") << "still to be won";
  EXPECT_EQ(runner.Find("Stage1_02")->Get<UIImage>()->sprite, "UI/stage_lock");
}

}  // namespace
