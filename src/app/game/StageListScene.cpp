/*
 * Builds the stage grid as nodes in code and turns taps on it into battles. Awake lays out the
 * canvas, catches up the stored energy and starts a one-second tick that keeps the stats line
 * current. Each cell's node is named after its stage's class, and ButtonClick resolves such a name
 * back to a stage object through StageNamed, so both sides must build names the same way. Update
 * follows the pointer and moves the grid through Scroll; the dragging_ flag it sets makes
 * ButtonClick ignore the release that ends a scroll. Locks and stars are read once, while the grid
 * is built.
 */
#include "app/game/StageListScene.h"

#include "campaign/Stage.h"
#include "campaign/StageManager.h"
#include "campaign/StageRegistry.h"
#include "campaign/StageTable.h"
#include "battle/BattleScene.h"
#include "battle/BattleServices.h"
#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "profile/BossManager.h"
#include "rules/Tuning.h"
#include "ui/LanguageManager.h"

#include <algorithm>
#include <string>

namespace {

constexpr float kDesignWidth = 1280;
constexpr float kDesignHeight = 720;
constexpr float kTopBarHeight = 96;
constexpr int kColumns = 10;
constexpr float kCellWidth = 104;
constexpr float kCellHeight = 120;
constexpr float kButtonSize = 84;
constexpr float kHeaderHeight = 56;
// 10 columns of 104 give 1040 design units, which leaves 120 free on either side of the centred
// grid.
constexpr float kGridWidth = kColumns * kCellWidth;
constexpr float kDragThreshold = 8;  // design units before a press becomes a scroll
constexpr float kEnergyTick = 1.0f;

const Color kBackdrop = Color::FromBytes(34, 46, 64);
const Color kBarColour = Color::FromBytes(22, 28, 40, 0.96f);
const Color kHeaderColour = Color::FromBytes(255, 220, 120);
const Color kLockedTint = Color::FromBytes(150, 150, 150);

// Both anchors are the same point, so sizeDelta is the node's full size and position is the offset
// from that anchor to the pivot. Offsets downwards from a top anchor are negative.
Node* Box(Node* parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  Node* node = parent->CreateChild(name);
  node->SetLayer(Layers::kUI);
  auto* rect = node->Add<RectTransform>();
  rect->anchorMin = rect->anchorMax = anchor;
  rect->pivot = pivot;
  rect->sizeDelta = size;
  rect->SetAnchoredPosition(position);
  return node;
}

Node* Stretched(Node* parent, const char* name, Vec2 insetMin = {}, Vec2 insetMax = {}) {
  Node* node = parent->CreateChild(name);
  node->SetLayer(Layers::kUI);
  node->Add<RectTransform>()->StretchOverParent(insetMin, insetMax);
  return node;
}

// Taps are off by default, so that the stars and the backdrop do not catch presses meant for a
// stage cell.
UIImage* Picture(Node* node, const std::string& sprite, Color color = Color::White(), bool takesTaps = false) {
  auto* image = node->Add<UIImage>();
  image->sprite = sprite;
  image->color = color;
  image->raycastTarget = takesTaps;
  return image;
}

UIText* Label(Node* node, const std::string& text, int size, TextAlignment alignment = TextAlignment::MiddleCenter) {
  auto* label = node->Add<UIText>();
  label->text = text;
  label->fontSize = size;
  label->alignment = alignment;
  // The number label is stretched over the whole cell, so it has to let taps through to the
  // button's picture.
  label->raycastTarget = false;
  label->outline.enabled = true;
  return label;
}

// The order here is the order of the dungeons from top to bottom in the grid.
const DungeonTable* Dungeons[] = {&Dungeon1Table(), &Dungeon2Table(), &Dungeon3Table()};

}  // namespace

StageListScene* StageListScene::Shared = nullptr;

StageListScene::StageListScene() = default;

StageListScene::~StageListScene() {
  // Another instance may have taken over Shared in its own Awake by now; its pointer must stay.
  if (Shared == this) Shared = nullptr;
}

void StageListScene::Awake() {
  Shared = this;
  // Has to run before RefreshStats, which returns without doing anything while TextStats is null.
  Build();
  if (BossManager* manager = BossManager::sharedBossManager) {
    int added = manager->CatchUpEnergy();
    if (added > 0) manager->SaveGame();
  }
  RefreshStats();
  BattleServices::Sound().playMusic("Music/MusicMainMenu");
  InvokeRepeating("TickEnergy", kEnergyTick, kEnergyTick, [this] { TickEnergy(); }, Clock::Real);
}

void StageListScene::Build() {
  Node* root = GetNode();
  Node* canvas = root->CreateChild("CanvasStageList");
  canvas->SetLayer(Layers::kUI);
  canvas->Add<Canvas>();
  canvas->Add<RectTransform>()->sizeDelta = {kDesignWidth, kDesignHeight};

  Picture(Stretched(canvas, "Backdrop"), "", kBackdrop);

  Node* viewport = Stretched(canvas, "Viewport", {0, 0}, {0, kTopBarHeight});
  // 720 - 96 = 624 design units are visible below the bar; Scroll derives its lower limit from
  // this.
  viewportHeight = kDesignHeight - kTopBarHeight;
  // Anchor and pivot sit at the top centre, so a positive y offset moves the grid up and can be
  // set directly from scroll_. The height of 100 only holds until BuildGrid has measured the rows.
  Content = Box(viewport, "Content", {0.5f, 1}, {0.5f, 1}, {0, 0}, {kGridWidth, 100});
  BuildGrid();

  // Drawn after the grid, so rows scrolled up pass under it.
  Node* bar = Box(canvas, "TopBar", {0.5f, 1}, {0.5f, 1}, {0, 0}, {kDesignWidth, kTopBarHeight});
  // The anchors now span the parent's width, which turns sizeDelta.x into a difference from that
  // width; it must therefore become 0, and the position is set again for the new anchors.
  bar->Get<RectTransform>()->anchorMin = {0, 1};
  bar->Get<RectTransform>()->anchorMax = {1, 1};
  bar->Get<RectTransform>()->sizeDelta = {0, kTopBarHeight};
  bar->Get<RectTransform>()->SetAnchoredPosition({0, 0});
  Picture(bar, "", kBarColour);
  Label(Box(bar, "Title", {0, 0.5f}, {0, 0.5f}, {120, 0}, {420, 60}), "Pebblekin", 40, TextAlignment::MiddleLeft);
  TextStats = Label(Box(bar, "TextStats", {1, 0.5f}, {1, 0.5f}, {-24, 12}, {640, 40}), "", 24,
                    TextAlignment::MiddleRight);
  TextMessage = Label(Box(bar, "TextMessage", {1, 0.5f}, {1, 0.5f}, {-24, -22}, {640, 30}), "", 20,
                      TextAlignment::MiddleRight);
  TextMessage->color = kHeaderColour;
}

void StageListScene::BuildGrid() {
  // Running top edge of the next row: it starts 16 units below the content's top and grows more
  // negative with each header and row.
  float y = -16;
  for (const DungeonTable* table : Dungeons) {
    if (table->rows.empty()) continue;
    std::string headerName = "Dungeon" + std::to_string(table->dungeon);
    Node* header = Box(Content, headerName.c_str(), {0, 1}, {0, 1}, {0, y}, {kGridWidth, kHeaderHeight});
    std::string title = std::to_string(table->dungeon) + ". ";
    // StageName counts from 0 while dungeons count from 1; a number outside 1 to 3 gets the
    // generic word instead of an index past the names.
    title += table->dungeon >= 1 && table->dungeon <= 3 ? LanguageManager::GetString(Tuning::StageName[table->dungeon - 1])
                                                        : LanguageManager::GetString("Dungeon");
    UIText* headerText = Label(header, title, 30, TextAlignment::MiddleLeft);
    headerText->color = kHeaderColour;
    y -= kHeaderHeight;

    int column = 0;
    for (const StageRow& row : table->rows) {
      std::string className = StageClassName("Stage", table->dungeon, row.number);
      _Stage* stage = StageNamed(className);
      // A stage the manager does not hold is created here and owned by catalogue_, where
      // ButtonClick can find it later. A row whose class cannot be created is skipped before the
      // column advances, so it leaves no gap.
      if (!stage) {
        std::unique_ptr<_Stage> made = CreateStage(className);
        if (!made) continue;
        stage = made.get();
        catalogue_.push_back(std::move(made));
      }
      // Centres the 84-unit button in its 104-unit column: column 3 starts at 3 * 104 + 10 = 322.
      Node* cell = Box(Content, className.c_str(), {0, 1}, {0, 1},
                        {column * kCellWidth + (kCellWidth - kButtonSize) / 2, y}, {kButtonSize, kButtonSize});
      const char* sprite = stage->HasWinBefore() ? "UI/stage_complete" : stage->GetCanPlay() ? "UI/stage_default" : "UI/stage_lock";
      // A locked cell takes taps too, because ButtonClick answers them with the "Locked" message.
      Picture(cell, sprite, stage->GetCanPlay() ? Color::White() : kLockedTint, /*takesTaps=*/true);
      cell->Add<GenericButtonBehaviour>();
      std::string number = std::to_string(table->dungeon) + "-" + std::to_string(row.number);
      Label(Stretched(cell, "Label"), number, 24);
      // Hangs 2 units below the button: 84 + 2 + 26 = 112, which fits in the row height of 120.
      Node* stars = Box(cell, "Stars", {0.5f, 0}, {0.5f, 1}, {0, -2}, {84, 26});
      for (int i = 0; i < 3; ++i) {
        std::string starName = "Star" + std::to_string(i);
        Node* star = Box(stars, starName.c_str(), {0.5f, 0.5f}, {0.5f, 0.5f}, {(i - 1) * 27.0f, 0}, {26, 26});
        Picture(star, i < stage->GetStar() ? "UI/Star" : "UI/StarEmpty");
      }
      if (++column == kColumns) {
        column = 0;
        y -= kCellHeight;
      }
    }
    // A full last row was already counted when the column wrapped; only a partly filled one still
    // needs its height. 30 stages take three wraps, 31 take three and this line.
    if (column != 0) y -= kCellHeight;
    y -= 8;
  }
  // A single dungeon of 30 stages would give 16 + 56 + 3 * 120 + 8 = 440.
  contentHeight = -y;
  Content->Get<RectTransform>()->sizeDelta.y = contentHeight;
}

// The manager's own object is preferred, so the catalogue copy only answers for stages the manager
// does not list. Slots in arrstage may be null; catalogue_ only receives objects that were
// created.
_Stage* StageListScene::StageNamed(std::string_view className) const {
  if (StageManager* list = StageManager::sharedStageManager) {
    for (const auto& stage : list->arrstage) {
      if (stage && stage->GetClassName() == className) return stage.get();
    }
  }
  for (const auto& stage : catalogue_) {
    if (stage->GetClassName() == className) return stage.get();
  }
  return nullptr;
}

void StageListScene::RefreshStats() {
  if (!TextStats) return;
  BossManager* manager = BossManager::sharedBossManager;
  if (!manager) {
    TextStats->text.clear();
    return;
  }
  TextStats->text = LanguageManager::GetString("Energy") + " " + std::to_string(manager->GetPlayerEnergy()) + "   " +
                    LanguageManager::GetString("Coins") + " " + manager->GetCoinString() + "   " +
                    LanguageManager::GetString("Stars") + " " + std::to_string(manager->GetPlayerStar()) + "   " +
                    LanguageManager::GetString("Level") + " " + std::to_string(manager->GetPlayerLevel());
}

void StageListScene::ShowMessage(const std::string& text) {
  if (TextMessage) TextMessage->text = text;
}

void StageListScene::TickEnergy() {
  BossManager* manager = BossManager::sharedBossManager;
  if (!manager) return;
  int before = manager->GetPlayerEnergy();
  manager->TickEnergy();
  // The tick comes every second, so the game is saved only when the energy really changed.
  if (manager->GetPlayerEnergy() != before) manager->SaveGame();
  RefreshStats();
}

void StageListScene::Scroll(float units) {
  // With 1320 units of content the limit is 1320 + 16 - 624 = 712; content shorter than the
  // viewport gives 0 and does not scroll.
  float limit = std::max(0.0f, contentHeight + 16 - viewportHeight);
  scroll_ = std::clamp(scroll_ + units, 0.0f, limit);
  if (Content) Content->Get<RectTransform>()->SetAnchoredPosition({0, scroll_});
}

void StageListScene::Update(float /*dt*/) {
  // A press that moves far enough scrolls the grid instead of tapping.
  Engine* engine = Engine::Shared();
  if (!engine || !Content) return;
  const Input& input = engine->input;
  Node* canvas = Content->GetInParent<Canvas>() ? Content->GetInParent<Canvas>()->GetNode() : nullptr;
  // Pointer positions are in screen units: on a canvas scaled by 1.5, a move of 30 counts as 20
  // design units. A zero scale falls back to 1 to avoid the division.
  float toDesign = canvas && canvas->LossyScale().y != 0 ? 1.0f / canvas->LossyScale().y : 1.0f;
  if (input.PointerPressed()) {
    pressed_ = true;
    // Cleared on the next press and not on release, so that ButtonClick can still see that the
    // release belonged to a scroll.
    dragging_ = false;
    pressY_ = input.PointerPosition().y;
    scrollAtPress_ = scroll_;
  }
  if (pressed_ && input.IsPointerHeld()) {
    float moved = (input.PointerPosition().y - pressY_) * toDesign;
    if (std::abs(moved) > kDragThreshold) dragging_ = true;
    if (dragging_) {
      // moved is the whole distance since the press, so it is added to the offset at the press;
      // adding it to the current one would pile up frame after frame.
      scroll_ = scrollAtPress_;
      Scroll(moved);
    }
  }
  if (!input.IsPointerHeld() && !input.PointerReleased()) pressed_ = false;
}

void StageListScene::ButtonClick(std::string_view what) {
  if (dragging_) return;  // the release of a scroll
  _Stage* stage = StageNamed(what);
  BossManager* manager = BossManager::sharedBossManager;
  if (!stage || !manager) {
    Log::Debug("stage list: nothing to start for '{}'", what);
    return;
  }
  BattleServices::Sound().playAudio("SfxClick");
  if (!stage->GetCanPlay()) {
    ShowMessage(stage->GetOriginalName() + ": " + LanguageManager::GetString("Locked"));
    return;
  }
  int energy = stage->GetEnergyReq();
  if (manager->GetPlayerEnergy() < energy) {
    ShowMessage(LanguageManager::GetString("Not enough energy"));
    return;
  }
  // Energy is taken only after every check has passed, and the save follows before the scene
  // changes, so the spending is stored.
  manager->ReduceEnergy(energy);
  manager->StageBattle = stage;
  manager->SaveGame();
  CancelInvoke();
  manager->ChangeScene(BattleScene::kSceneName);
}

namespace StageList {

// The first registration of the name wins, so another scene that wants it has to register before
// this call.
void Register(Engine& engine) {
  if (engine.scenes.Contains(StageListScene::kSceneName)) return;
  engine.scenes.Register(StageListScene::kSceneName, [](Node& sceneRoot) {
    auto root = std::make_unique<Node>("SceneStageList");
    root->Add<StageListScene>();
    sceneRoot.AddChild(std::move(root));
  });
}

}  // namespace StageList
