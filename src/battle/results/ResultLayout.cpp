/*
 * Builds the win, lose and pause popups as trees of nodes under the battle's canvas. Small helpers
 * create the nodes, each placed relative to its parent, and the three builders combine them and
 * store what the popup needs in its fields. Siblings made later are drawn over earlier ones, so
 * the order of calls decides what covers what: the blocker comes first, a panel's contents after
 * the panel. Each builder adds the popup behaviour before the children and switches the root off
 * last.
 */
#include "battle/results/ResultLayout.h"

#include "battle/results/PopupLose.h"
#include "battle/results/PopupPause.h"
#include "battle/results/PopupWin.h"
#include "platform/Layers.h"
#include "platform/Node.h"
#include "ui/ClickableGenericButton.h"
#include "ui/LanguageManager.h"

#include <string>
#include <string_view>

namespace {

// Call this once per node, since it adds the RectTransform, which has to exist before the size can
// be set.
RectTransform* Place(Node* node, Vec2 position, Vec2 size) {
  node->SetLayer(Layers::kUI);
  auto* rect = node->Add<RectTransform>();
  rect->sizeDelta = size;
  node->SetLocalPosition({position.x, position.y, 0});
  return rect;
}

Node* Image(Node* parent, std::string_view name, std::string_view sprite, Vec2 position, Vec2 size) {
  Node* node = parent->CreateChild(name);
  Place(node, position, size);
  node->Add<UIImage>()->sprite = std::string(sprite);
  return node;
}

// Decoration that lets taps through to what is below it.
Node* Picture(Node* parent, std::string_view name, std::string_view sprite, Vec2 position, Vec2 size) {
  Node* node = Image(parent, name, sprite, position, size);
  node->Get<UIImage>()->raycastTarget = false;
  return node;
}

// Lets taps through, so a caption laid over a button does not swallow the button's taps.
Node* Text(Node* parent, std::string_view name, std::string_view text, Vec2 position, Vec2 size, int fontSize) {
  Node* node = parent->CreateChild(name);
  Place(node, position, size);
  auto* label = node->Add<UIText>();
  label->text = std::string(text);
  label->fontSize = fontSize;
  label->outline.enabled = true;
  label->raycastTarget = false;
  return node;
}

// Looks the key up once, at build time: the node keeps the resulting text, not the key, so a later
// change of language does not reach it.
Node* Label(Node* parent, std::string_view name, std::string_view key, Vec2 position, Vec2 size, int fontSize) {
  return Text(parent, name, LanguageManager::GetString(key), position, size, fontSize);
}

// Texts on the light parchment of a panel read best dark and plain; white
// outlined ones stay for headlines, buttons and the dark panels.
const Color kPanelInk = Color::FromBytes(84, 50, 28);

// Hands the node back so that calls can be nested; the node must already have a UIText.
Node* OnParchment(Node* node) {
  auto* label = node->Get<UIText>();
  label->color = kPanelInk;
  label->outline.enabled = false;
  return node;
}

// The image receives the tap; the caption is a child with the button's own size, centred on it. An
// empty key gives a button without a caption.
Node* Button(Node* parent, std::string_view name, std::string_view sprite, std::string_view key, Vec2 position,
             Vec2 size) {
  Node* node = Image(parent, name, sprite, position, size);
  node->Add<GenericButtonBehaviour>();
  if (!key.empty()) Label(node, "Text", key, {0, 0}, size, 24);
  return node;
}

// The popup's root over the whole canvas, with the dimmed blocker and the panel.
Node* Root(Node& canvas, std::string_view name) {
  Node* node = canvas.CreateChild(name);
  node->SetLayer(Layers::kUI);
  node->Add<RectTransform>()->StretchOverParent();
  return node;
}

// Black at 0.6 opacity over the whole popup. Call it before the panel is made, or it would cover
// the panel.
Node* Blocker(Node* popup) {
  Node* node = popup->CreateChild("Blocker");
  node->SetLayer(Layers::kUI);
  node->Add<RectTransform>()->StretchOverParent();
  node->Add<UIImage>()->color = Color::FromBytes(0, 0, 0, 0.6f);
  return node;
}

UIText* TextOf(Node* node) { return node->Get<UIText>(); }

}  // namespace

namespace ResultLayout {

PopupWin* BuildPopupWin(Node& canvas) {
  Node* root = Root(canvas, "PopupWin");
  auto* popup = root->Add<PopupWin>();
  popup->Blocker = Blocker(root);

  // The extra offer sits behind the panel and slides out to its left.
  Node* winAds = Image(root, "HolderWinAds", "UI/PanelDark", {0, 0}, {220, 300});
  Label(winAds, "TextBonus", "BONUS", {0, 115}, {200, 40}, 26);
  Node* slot = Picture(winAds, "ItemReward", "UI/ItemFrame_brown", {0, 25}, {96, 96});
  Picture(slot, "Icon", "UI/IconGold", {0, 0}, {68, 68});
  Text(slot, "TextAmount", "", {0, -38}, {96, 28}, 22);
  popup->HolderWinAds = winAds;
  popup->ItemReward = slot;
  popup->ButtonWinAds = Button(winAds, "ButtonWinAds", "UI/Button_yellow", "Collect", {0, -90}, {160, 60});
  // Same place and size as ButtonWinAds, so the two overlap while both are active.
  popup->TextCollected = Label(winAds, "TextCollected", "Collected", {0, -90}, {160, 60}, 26);

  // Centred and 600 wide, the panel covers x from -300 to 300 and hides the 220 wide offer made
  // before it, which spans -110 to 110.
  popup->Bg = Image(root, "Bg", "UI/Panel", {0, 0}, {600, 580});
  popup->Title = Picture(root, "Title", "UI/PanelDark", {0, 270}, {470, 80});
  // A sibling of the plate, not its child: moving or hiding Title leaves this headline where it
  // is.
  popup->TextComplete = Label(root, "TextComplete", "STAGE COMPLETE", {0, 270}, {450, 66}, 38);
  const Vec2 starPositions[3] = {{-106, 168}, {0, 188}, {106, 168}};
  for (int k = 0; k < 3; ++k) {
    popup->ArrayStar.push_back(Picture(root, "Star" + std::to_string(k + 1), "UI/Star", starPositions[k], {92, 92}));
  }
  popup->TextLevel = TextOf(OnParchment(Text(root, "TextLevel", "", {0, 100}, {480, 40}, 30)));
  popup->TextBaseHP = TextOf(OnParchment(Text(root, "TextBaseHP", "", {0, 60}, {480, 34}, 24)));
  Picture(root, "IconCoin", "UI/IconGold", {-146, 6}, {46, 46});
  popup->TextCoin = TextOf(OnParchment(Text(root, "TextCoin", "", {-72, 6}, {100, 40}, 30)));
  OnParchment(Label(root, "IconExp", "Exp", {60, 6}, {74, 40}, 26));
  popup->TextEXP = TextOf(OnParchment(Text(root, "TextEXP", "", {140, 6}, {100, 40}, 30)));

  Node* holderItem = root->CreateChild("HolderItem");
  Place(holderItem, {0, -88}, {300, 150});
  // The frame is the button and takes the taps, while the icon on it is a Picture that lets them
  // through.
  Node* itemInfo = Image(holderItem, "ItemInfo", "UI/ItemFrame_brown", {0, 14}, {100, 100});
  itemInfo->Add<GenericButtonBehaviour>();
  popup->BgItem = itemInfo->Get<UIImage>();
  popup->IconItem = Picture(itemInfo, "IconItem", "", {0, 0}, {74, 74})->Get<UIImage>();
  popup->TextItem = TextOf(OnParchment(Text(holderItem, "TextItem", "", {0, -56}, {300, 28}, 22)));
  popup->HolderItem = holderItem;

  popup->ButtonRestart = Button(root, "ButtonRestart", "UI/Button_blue", "Try Again", {-126, -198}, {214, 66});
  popup->ButtonContinue = Button(root, "ButtonContinue", "UI/Button_green", "Continue", {126, -198}, {214, 66});

  // The bonus for a video, on the panel's right.
  Node* watchAds = Image(root, "HolderWatchAds", "UI/PanelDark", {420, 0}, {220, 300});
  // At x 420 and 220 wide the holder spans 310 to 530, 10 past the panel's edge at 300 and inside
  // the canvas's half width of 640.
  Label(watchAds, "TextBonus", "BONUS", {0, 115}, {200, 40}, 26);
  Node* threeStars = Label(watchAds, "FirstThreeStars", "First Three Stars!", {0, 62}, {200, 34}, 20);
  Text(threeStars, "TextAmount", "+50", {0, -26}, {200, 28}, 20);
  Node* firstWin = Label(watchAds, "FirstWin", "First Win!", {0, -6}, {200, 34}, 20);
  Text(firstWin, "TextAmount", "+25", {0, -26}, {200, 28}, 20);
  popup->HolderWatchAds = watchAds;
  popup->FirstThreeStars = threeStars;
  popup->FirstWin = firstWin;
  popup->ButtonWatchAds = Button(watchAds, "ButtonWatchAds", "UI/Button_yellow", "Collect", {0, -100}, {160, 60});

  root->SetActive(false);
  return popup;
}

PopupLose* BuildPopupLose(Node& canvas) {
  Node* root = Root(canvas, "PopupLose");
  auto* popup = root->Add<PopupLose>();
  popup->Blocker = Blocker(root);
  popup->Bg = Image(root, "Bg", "UI/Panel", {0, 0}, {600, 470});
  // No stars won: the headline is three empty ones.
  Node* title = Picture(root, "Title", "UI/PanelDark", {0, 214}, {470, 94});
  const Vec2 starPositions[3] = {{-106, 0}, {0, 10}, {106, 0}};
  for (int k = 0; k < 3; ++k) {
    // Children of the title plate, so they move with it; the middle star at y 10 lands at 214 + 10
    // = 224 in the popup.
    Picture(title, "StarEmpty" + std::to_string(k + 1), "UI/StarEmpty", starPositions[k], {80, 80});
  }
  popup->Title = title;
  popup->TextTips = TextOf(OnParchment(Text(root, "TextTips", "", {0, 20}, {460, 174}, 28)));
  popup->ButtonQuit = Button(root, "ButtonQuit", "UI/Button_red", "Quit", {-116, -150}, {200, 66});
  popup->ButtonTryAgain = Button(root, "ButtonTryAgain", "UI/Button_green", "Try Again", {116, -150}, {200, 66});
  root->SetActive(false);
  return popup;
}

PopupPause* BuildPopupPause(Node& canvas) {
  Node* root = Root(canvas, "PopupPause");
  auto* popup = root->Add<PopupPause>();
  Blocker(root);
  Image(root, "Bg", "UI/Panel", {0, 0}, {540, 400});
  // The headline on a dark plate across the panel's top edge, as on the
  // other two popups.
  Picture(root, "TitlePlate", "UI/PanelDark", {0, 190}, {420, 72});
  Label(root, "Title", "GAME PAUSED", {0, 190}, {400, 60}, 36);
  popup->TextStageName = TextOf(OnParchment(Text(root, "TextStageName", "", {0, 84}, {440, 40}, 28)));
  // No field holds the two buttons; their node names are what tells them apart, so renaming one
  // can break code that goes by the name.
  Button(root, "ButtonResume", "UI/Button_green", "Resume", {0, -10}, {240, 66});
  Button(root, "ButtonQuit", "UI/Button_red", "Quit Game", {0, -104}, {240, 66});
  root->SetActive(false);
  return popup;
}

}  // namespace ResultLayout
