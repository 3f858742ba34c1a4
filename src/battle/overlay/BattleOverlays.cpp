/*
 * Builds the node trees for damage numbers, health bars, the tip banner and the element tutorial
 * in code, and assembles the battle scene's overlay from them. The builders are registered as
 * templates under their paths; CanvasWorld instantiates numbers and bars when it needs them, while
 * AddBattleOverlays instantiates the two popups at once. Registration therefore comes first. The
 * world overlay and the popup canvas are both handed to the scene root, and the caller gets a
 * plain pointer to the world overlay.
 */
#include "battle/overlay/BattleOverlays.h"

#include "battle/overlay/BarMonsterHP.h"
#include "battle/overlay/CanvasWorld.h"
#include "battle/overlay/DamageNumber.h"
#include "battle/overlay/PopupBattleTips.h"
#include "battle/overlay/PopupTutorialElement.h"
#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "ui/ClickableGenericButton.h"
#include "ui/TextLanguageTranslator.h"

#include <algorithm>
#include <memory>

namespace {

// The popups' canvas matches the battle interface's design size.
constexpr float kDesignWidth = 1280;
constexpr float kDesignHeight = 720;

const Color kShade = Color::FromBytes(0, 0, 0, 0.5f);
const Color kBarBack = Color::FromBytes(30, 30, 30, 1);
const Color kBanner = Color::FromBytes(20, 20, 30, 0.8f);
const Color kBlocker = Color::FromBytes(0, 0, 0, 0.6f);

RectTransform* Rect(Node* node, Vec2 size) {
  auto* rect = node->Add<RectTransform>();
  rect->sizeDelta = size;
  return rect;
}

UIImage* Picture(Node* node, const char* sprite, Color color, bool takesTaps = false) {
  auto* image = node->Add<UIImage>();
  image->sprite = sprite;
  image->color = color;
  // Pictures let taps through unless asked otherwise; here only the tutorial's blocker asks.
  image->raycastTarget = takesTaps;
  return image;
}

UIText* Label(Node* node, int size) {
  auto* text = node->Add<UIText>();
  text->fontSize = size;
  // Texts take no taps, so a tap on the tutorial's text still reaches the blocker behind it.
  text->raycastTarget = false;
  return text;
}

// Each parent passed in here has already been given a sized RectTransform to stretch over.
Node* Stretched(Node* parent, const char* name) {
  Node* node = parent->CreateChild(name);
  node->Add<RectTransform>()->StretchOverParent();
  return node;
}

std::unique_ptr<Node> BuildDamageNumber() {
  auto root = std::make_unique<Node>("DamageNumber");
  Rect(root.get(), {240, 90});
  Node* shade = root->CreateChild("TextShade");
  Rect(shade, {240, 90})->SetAnchoredPosition({4, -4});
  UIText* shadeText = Label(shade, 60);
  // Half opaque. DamageNumber::Bind reads this alpha as the shadow's own, and Show restores it at
  // the start of each flight.
  shadeText->color = kShade;
  Node* text = root->CreateChild("Text");
  Rect(text, {240, 90});
  UIText* label = Label(text, 60);
  label->outline.enabled = true;
  label->outline.distance = {2, -2};

  auto* number = root->Add<DamageNumber>();
  number->thisText = label;
  number->TextShade = shadeText;
  number->thisOutline = &label->outline;
  return root;
}

std::unique_ptr<Node> BuildBar() {
  auto root = std::make_unique<Node>("BarMonsterHP");
  // Just a starting size: BarMonsterHP::Ctr replaces the width for each combatant, and the
  // stretched children follow it.
  Rect(root.get(), {100, 14});
  Node* bg = Stretched(root.get(), "bg");
  Picture(bg, "UI/BarFrame", kBarBack);
  Node* fill = root->CreateChild("barhp");
  auto* rect = fill->Add<RectTransform>();
  rect->pivot = {0, 0.5f};  // shrinks toward its left end
  rect->StretchOverParent({2, 2}, {2, 2});
  // White does not last, since BarMonsterHP::Ctr tints the fill by the combatant's side.
  Picture(fill, "UI/BarFill_Health", Color::White());

  auto* bar = root->Add<BarMonsterHP>();
  // With both children wired, BarMonsterHP::Bind has nothing left to search for.
  bar->bg = bg;
  bar->barhp = fill;
  return root;
}

std::unique_ptr<Node> BuildTipsBanner() {
  auto root = std::make_unique<Node>("PopupBattleTips");
  root->Add<RectTransform>()->sizeDelta = {kDesignWidth, kDesignHeight};
  Node* bg = root->CreateChild("bg");
  Rect(bg, {1100, 110})->SetAnchoredPosition({0, 200});
  Picture(bg, "UI/PanelDark", kBanner);
  Node* text = Stretched(bg, "TextTips");
  UIText* label = Label(text, 28);
  label->outline.enabled = true;

  auto* tips = root->Add<PopupBattleTips>();
  tips->bg = bg;
  tips->TextTips = label;
  return root;
}

std::unique_ptr<Node> BuildTutorialElement() {
  auto root = std::make_unique<Node>("PopupTutorialElement");
  root->Add<RectTransform>()->sizeDelta = {kDesignWidth, kDesignHeight};
  auto* popup = root->Add<PopupTutorialElement>();
  (void)popup;

  // First child, so the panel is drawn over it; the panel takes no taps,
  // so a tap anywhere lands on the blocker.
  Node* blocker = Stretched(root.get(), "Blocker");
  Picture(blocker, "", kBlocker, /*takesTaps=*/true);
  blocker->Add<GenericButtonBehaviour>();

  Node* panel = root->CreateChild("Panel");
  Rect(panel, {900, 380});
  Picture(panel, "UI/Panel", Color::White());
  Node* text = Stretched(panel, "TextTutorial");
  Label(text, 30);
  text->Add<TextLanguageTranslator>()->TextKeyword = "Tutorial Element 1";
  return root;
}

void RegisterOnce(TemplateRegistry& registry, const char* path, TemplateRegistry::Builder builder) {
  // The check lets AddBattleOverlays register on every call without registering a path twice.
  if (!registry.Contains(path)) registry.Register(path, std::move(builder));
}

// Covers the nodes that exist at the time of the call, so it has to run after the popups are
// instantiated.
void SetLayerBelow(Node* node, int layer) {
  node->SetLayer(layer);
  for (int i = 0; i < node->ChildCount(); ++i) SetLayerBelow(node->Child(i), layer);
}

}  // namespace

void RegisterOverlayTemplates() {
  // Without an engine there is no registry to fill, so this only logs; AddBattleOverlays registers
  // the templates again itself.
  if (Engine* engine = Engine::Shared()) {
    RegisterOverlayTemplates(engine->templates);
  } else {
    Log::Debug("overlay templates: no engine to register them with");
  }
}

void RegisterOverlayTemplates(TemplateRegistry& registry) {
  RegisterOnce(registry, CanvasWorld::kDamageNumberTemplate, BuildDamageNumber);
  RegisterOnce(registry, CanvasWorld::kBarTemplate, BuildBar);
  RegisterOnce(registry, BattleOverlays::kTipsTemplate, BuildTipsBanner);
  RegisterOnce(registry, BattleOverlays::kTutorialTemplate, BuildTutorialElement);
}

CanvasWorld* AddBattleOverlays(Node& sceneRoot) {
  Engine* engine = Engine::Shared();
  if (!engine) {
    Log::Warn("battle overlays: no engine");
    return nullptr;
  }
  RegisterOverlayTemplates(engine->templates);

  // The world overlay: wired before it joins the scene, so it is in place
  // when its Awake installs it.
  auto world = std::make_unique<Node>("CanvasWorld");
  Node* numbersAndBars = world->CreateChild("UICanvasWorld");
  auto* canvasWorld = world->Add<CanvasWorld>();
  canvasWorld->UICanvasWorld = numbersAndBars;
  // Moving the unique_ptr hands over ownership but leaves the node where it is, so canvasWorld
  // stays valid for the return.
  sceneRoot.AddChild(std::move(world));

  // The popups' screen canvas, scaled like the battle's interface.
  auto popups = std::make_unique<Node>("CanvasBattlePopups");
  popups->Add<Canvas>()->sortingOrder = BattleOverlays::kPopupCanvasOrder;
  popups->Add<RectTransform>()->sizeDelta = {kDesignWidth, kDesignHeight};
  Vec2 screen = engine->input.ScreenSize();
  // The smaller ratio keeps the whole 1280 x 720 design on screen. At 1024 x 768 the ratios are
  // 0.8 and about 1.07, so 0.8 is used: the canvas fills the width and takes 576 of the 768 pixels
  // in height.
  float scale = std::min(screen.x / kDesignWidth, screen.y / kDesignHeight);
  popups->SetLocalPosition({screen.x / 2, screen.y / 2, 0});
  popups->SetLocalScale(Vec3{scale, scale, 1});

  // Both popups are created under a canvas that has not joined the scene yet, so they are already
  // hidden when it does.
  Node* tipsNode = engine->templates.Instantiate(BattleOverlays::kTipsTemplate, popups.get());
  Node* tutorialNode = engine->templates.Instantiate(BattleOverlays::kTutorialTemplate, popups.get());
  SetLayerBelow(popups.get(), Layers::kUI);
  // Single hidden instances, reachable before they are first shown.
  if (tipsNode) {
    PopupBattleTips::SharedPopupBattleTips = tipsNode->Get<PopupBattleTips>();
    tipsNode->SetActive(false);
  }
  if (tutorialNode) {
    PopupTutorialElement::SharedPopupTutorialElement = tutorialNode->Get<PopupTutorialElement>();
    tutorialNode->SetActive(false);
  }
  sceneRoot.AddChild(std::move(popups));
  return canvasWorld;
}
