#pragma once
// A plain stage list that stands in for the main menu until the menu
// exists: registered as "Scenes/SceneMain" (when nothing else is), so the
// battle's way back leads here. It shows the 100 stages of the three
// dungeons as a grid that scrolls (drag, or the mouse wheel), each with its
// state (locked, playable, won) and best stars, and the player's energy,
// coins and stars. Tapping a playable stage spends its energy and starts
// the battle; a locked one or too little energy says so.
//
//   SceneStageList              StageListScene (the controller)
//     CanvasStageList           1280 x 720 design canvas
//       Backdrop
//       Viewport/Content        the grid; one "Dungeon<n>" header per dungeon
//                               and one button per stage, named by class
//                               ("Stage1_05") with Stars/Star0..2 and Label
//       TopBar/Title, TopBar/TextStats, TopBar/TextMessage
#include "ui/ClickableGenericButton.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Engine;
class Node;
class UIText;
class _Stage;

class StageListScene : public ClickableGenericButton {
 public:
  static constexpr const char* kSceneName = "Scenes/SceneMain";
  static StageListScene* Shared;

  StageListScene();
  ~StageListScene() override;

  void Awake() override;
  void Update(float dt) override;
  void ButtonClick(std::string_view what) override;

  // Scrolls the grid by that many design units (positive: further down).
  void Scroll(float units);
  // The stage behind a button name, from the stage list when it is there.
  _Stage* StageNamed(std::string_view className) const;

  Node* Content = nullptr;
  UIText* TextStats = nullptr;
  UIText* TextMessage = nullptr;
  float contentHeight = 0;
  float viewportHeight = 0;

 private:
  void Build();
  void BuildGrid();
  void RefreshStats();
  void ShowMessage(const std::string& text);
  void TickEnergy();

  std::vector<std::unique_ptr<_Stage>> catalogue_;  // for stages not unlocked yet
  float scroll_ = 0;
  bool dragging_ = false;
  bool pressed_ = false;
  float pressY_ = 0;
  float scrollAtPress_ = 0;
};

namespace StageList {
// Registers the scene as "Scenes/SceneMain" unless a scene of that name is
// registered already (the real main menu).
void Register(Engine& engine);
}  // namespace StageList
