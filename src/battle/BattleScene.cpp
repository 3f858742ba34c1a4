#include "battle/BattleScene.h"

#include "battle/BattleTemplates.h"
#include "battle/EngineBattle.h"
#include "battle/PrefabMonsterSummon.h"
#include "battle/bosses/BossUnits.h"
#include "battle/overlay/BattleOverlays.h"
#include "battle/results/ResultPopups.h"
#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "ui/widgets/EndlessAnimations.h"

#include <algorithm>
#include <memory>

namespace {

// The lane's camera: centred over the lane, far enough back that the whole
// depth is in front of it; 12 units of height show the lane from base to
// base on a 16:9 screen.
constexpr Vec3 kCameraPosition{0, 2.0f, -20.0f};
constexpr float kCameraHalfHeight = 6.0f;

constexpr float kButtonSize = 140;
constexpr float kButtonGap = 12;
constexpr float kBarBottom = 16;

const Color kTint = Color::FromBytes(255, 40, 40, 0);
const Color kCooldownShade = Color::FromBytes(0, 0, 0, 0.6f);
const Color kBannerColour = Color::FromBytes(120, 20, 20, 0.85f);

// A UI node: a rectangle placed by anchors and an anchored position.
Node* Panel(Node* parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  Node* node = parent->CreateChild(name);
  node->SetLayer(Layers::kUI);
  auto* rect = node->Add<RectTransform>();
  rect->anchorMin = anchor;
  rect->anchorMax = anchor;
  rect->pivot = pivot;
  rect->sizeDelta = size;
  rect->SetAnchoredPosition(position);
  return node;
}

// Covers its parent's rectangle.
Node* Stretched(Node* parent, const char* name) {
  Node* node = parent->CreateChild(name);
  node->SetLayer(Layers::kUI);
  node->Add<RectTransform>()->StretchOverParent();
  return node;
}

// An image that only shows: pointer presses pass through it.
UIImage* Picture(Node* node, const char* sprite, Color color = Color::White()) {
  auto* image = node->Add<UIImage>();
  image->sprite = sprite;
  image->color = color;
  image->raycastTarget = false;
  return image;
}

UIText* Label(Node* node, const char* text, int size) {
  auto* label = node->Add<UIText>();
  label->text = text;
  label->fontSize = size;
  label->raycastTarget = false;
  label->outline.enabled = true;
  return label;
}

void BuildManaPanel(Node* canvas, EngineBattle& engine) {
  Node* panel = Panel(canvas, "ManaPanel", {0, 0}, {0, 0}, {20, kBarBottom + kButtonSize + 14}, {400, 56});
  Node* icon = Panel(panel, "IconMana", {0, 0.5f}, {0, 0.5f}, {0, 0}, {56, 56});
  Picture(icon, "UI/IconMana");
  Node* frame = Panel(panel, "ManaBarFrame", {0, 0.5f}, {0, 0.5f}, {64, 0}, {260, 28});
  Picture(frame, "UI/BarFrame");
  // Pivot on the left: the bar's horizontal scale is the share of the cap.
  Node* bar = Panel(frame, "BarMana", {0, 0.5f}, {0, 0.5f}, {4, 0}, {252, 20});
  Picture(bar, "UI/BarFill_Mana");
  bar->SetLocalScale(Vec3{0, 1, 1});
  Node* text = Panel(panel, "TextMana", {0, 0.5f}, {0, 0.5f}, {332, 0}, {68, 48});
  UIText* label = Label(text, "0", 30);
  label->alignment = TextAlignment::MiddleLeft;

  engine.IconMana = icon;
  engine.BarMana = bar;
  engine.TextMana = label;
}

void BuildPauseButton(Node* canvas, EngineBattle& engine) {
  Node* button = Panel(canvas, "ButtonPause", {1, 1}, {1, 1}, {-20, -20}, {80, 80});
  button->Add<UIImage>()->sprite = "UI/Button_grey";
  button->Add<GenericButtonBehaviour>();
  Label(Stretched(button, "IconPause"), "II", 34);
  engine.ButtonPause = button;
}

PrefabMonsterSummon* BuildSummonButton(Node* bar, int index) {
  std::string name = BattleScene::SummonButtonName(index);
  float x = static_cast<float>(index) * (kButtonSize + kButtonGap);
  Node* node = Panel(bar, name.c_str(), {0, 0.5f}, {0, 0.5f}, {x, 0}, {kButtonSize, kButtonSize});
  auto* summon = node->Add<PrefabMonsterSummon>();
  // The button's own image takes the taps (only while it is clickable).
  summon->ThisImage = node->Add<UIImage>();
  summon->ThisImage->sprite = "UI/PanelDark";
  node->Add<GenericButtonBehaviour>();

  Node* icon = Panel(node, "IconMonster", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 6}, {112, 112});
  summon->IconMonster = Picture(icon, "");
  Node* border = Stretched(node, "Border");
  summon->Border = Picture(border, "UI/ItemFrame_brown");
  Node* element1 = Panel(node, "IconElement", {0, 1}, {0, 1}, {6, -6}, {36, 36});
  summon->IconElement = Picture(element1, "");
  Node* element2 = Panel(node, "IconElement2", {0, 1}, {0, 1}, {44, -6}, {36, 36});
  summon->IconElement2 = Picture(element2, "");
  // The shade lies over the picture; the cost stays readable on top.
  Node* shade = Stretched(node, "ImageCooldown");
  summon->ImageCooldown = Picture(shade, "UI/PanelDark", kCooldownShade);
  shade->SetActive(false);
  Node* cost = Panel(node, "TextCost", {1, 0}, {1, 0}, {-8, 4}, {70, 36});
  summon->TextMana = Label(cost, "0", 28);
  summon->TextMana->alignment = TextAlignment::LowerRight;
  return summon;
}

void BuildSummonBar(Node* canvas, EngineBattle& engine) {
  const float width = BattleScene::kSummonButtonCount * kButtonSize + (BattleScene::kSummonButtonCount - 1) * kButtonGap;
  Node* bar = Panel(canvas, "SummonBar", {0.5f, 0}, {0.5f, 0}, {0, kBarBottom}, {width, kButtonSize});
  engine.ArrayPrefabMonsterSummon.clear();
  for (int i = 0; i < BattleScene::kSummonButtonCount; ++i) {
    engine.ArrayPrefabMonsterSummon.push_back(BuildSummonButton(bar, i));
  }
}

void BuildBanners(Node* canvas, EngineBattle& engine) {
  Node* danger = Panel(canvas, "BgDangerTime", {0.5f, 1}, {0.5f, 1}, {0, -24}, {460, 70});
  Picture(danger, "UI/PanelDark");
  UIText* countdown = Label(Stretched(danger, "TextDangerTime"), "", 32);
  danger->SetActive(false);
  engine.BgDangerTime = danger;
  engine.TextDangerTime = countdown;

  Node* warning = Panel(canvas, "WarningBoss", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {BattleScene::kDesignWidth, 120});
  Picture(warning, "UI/PanelDark", kBannerColour);
  // One effect at each end of the banner.
  Node** effects[] = {&engine.ParticleWarning1, &engine.ParticleWarning2};
  const char* names[] = {"ParticleWarning1", "ParticleWarning2"};
  for (int i = 0; i < 2; ++i) {
    Node* effect = Panel(warning, names[i], {0.5f, 0.5f}, {0.5f, 0.5f}, {i == 0 ? -420.0f : 420.0f, 0}, {40, 40});
    auto* particles = effect->Add<ParticleEffect>();
    particles->effect = "ParticleWarningBoss";
    particles->loop = true;
    effect->SetActive(false);
    *effects[i] = effect;
  }
  warning->SetActive(false);
  engine.WarningBoss = warning;

  Node* arrow = Panel(canvas, "TutorialArrow1", {0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {80, 100});
  Picture(arrow, "UI/TutorialArrow");
  // It bobs up and down over the button it points at.
  auto* bob = arrow->Add<GraduallyMoving>();
  bob->endPosition = {0, 24, 0};
  bob->speed = 48;
  arrow->SetActive(false);
  engine.TutorialArrow1 = arrow;
}

Node* BuildCanvas(Node* root, EngineBattle& engine) {
  Node* canvas = root->CreateChild("CanvasUI");
  canvas->SetLayer(Layers::kUI);
  canvas->Add<Canvas>();
  canvas->Add<RectTransform>()->sizeDelta = {BattleScene::kDesignWidth, BattleScene::kDesignHeight};
  // The design canvas fills the screen's height (or width, on a narrower
  // screen), centred.
  Vec2 screen = Engine::Shared() ? Engine::Shared()->input.ScreenSize() : Vec2{1920, 1080};
  float scale = std::min(screen.x / BattleScene::kDesignWidth, screen.y / BattleScene::kDesignHeight);
  canvas->SetLocalPosition({screen.x / 2, screen.y / 2, 0});
  canvas->SetLocalScale(Vec3{scale, scale, 1});

  // First child: the tint lies under everything else.
  Node* tint = Stretched(canvas, "BossFilter");
  Picture(tint, "", kTint);  // a plain wash of colour
  // Its slow pulse starts once the boss warning has faded it in.
  auto* pulse = tint->Add<GraduallyFadeinFadeout>();
  pulse->minOpacity = 0.2f;
  pulse->maxOpacity = 0.4f;
  pulse->speed = 0.2f;
  pulse->SetEnabled(false);
  tint->SetActive(false);
  engine.BossFilter = tint;

  BuildManaPanel(canvas, engine);
  BuildPauseButton(canvas, engine);
  BuildSummonBar(canvas, engine);
  BuildBanners(canvas, engine);
  engine.CanvasUI = canvas;
  return canvas;
}

}  // namespace

namespace BattleScene {

std::string SummonButtonName(int index) {
  // Appended rather than "text" + number: GCC 12 misreads that form as an overlapping copy (-Wrestrict).
  std::string name = "ButtonSummon";
  name += std::to_string(index);
  return name;
}

Parts& DefaultParts() {
  static thread_local Parts parts;
  return parts;
}

EngineBattle* Build(Node& sceneRoot, const Parts& parts) {
  RegisterBossUnits();
  RegisterBattleTemplates();
  auto root = std::make_unique<Node>("SceneBattle");
  // Wired before the nodes join the scene: the engine sets the battle up
  // when its component first takes part.
  auto* engine = root->Add<EngineBattle>();

  Node* cameraNode = root->CreateChild("MainCamera");
  cameraNode->SetLocalPosition(kCameraPosition);
  auto* camera = cameraNode->Add<Camera>();
  camera->orthographic = true;
  camera->orthographicSize = kCameraHalfHeight;
  engine->MainCamera = camera;
  engine->inputLayerMask = Layers::Mask(Layers::kDefault);

  engine->HolderUnit = root->CreateChild("HolderUnit");
  Node* canvas = BuildCanvas(root.get(), *engine);
  if (parts.resultPopups) AddResultPopups(*canvas);

  if (Engine* running = Engine::Shared()) running->input.SetMainCamera(camera);
  // The overlays are in place first: the bases get their health bars and
  // the stage shows its first tips while the engine sets up.
  if (parts.overlays) AddBattleOverlays(sceneRoot);
  sceneRoot.AddChild(std::move(root));
  return engine;
}

void Register() {
  if (Engine* engine = Engine::Shared()) {
    Register(*engine);
  } else {
    Log::Debug("battle scene: no engine to register with");
  }
}

void Register(Engine& engine) {
  RegisterBossUnits();
  RegisterBattleTemplates(engine.templates);
  RegisterOverlayTemplates(engine.templates);
  if (!engine.scenes.Contains(kSceneName)) {
    engine.scenes.Register(kSceneName, [](Node& sceneRoot) { Build(sceneRoot); });
  }
}

}  // namespace BattleScene
