/*
 * Calls the static UI helpers on small node trees built on the stack and checks the result
 * straight away. No fixture, engine or frame loop is involved, so the effects must be complete
 * when the call returns. Several tests place a second node one level deeper to show how far down a
 * helper reaches.
 */
#include "ui/ExtensionMethod.h"

#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "ui/ClickableGenericButton.h"

#include <gtest/gtest.h>

namespace {

using EM = ExtensionMethod;

TEST(ExtensionMethodTest, StringIdSumsUtf16CodeUnits) {
  struct Case {
    const char* text;
    int32_t id;
  };
  // The id is a plain sum, so "abc" gives 97 + 98 + 99 = 294. Characters beyond ASCII count by
  // their UTF-16 units and not by their UTF-8 bytes, and texts with the same letters in another
  // order share an id.
  const Case cases[] = {
      {"abc", 294},
      {"", 0},
      {"\xC3\xA9", 0xE9},                 // é: one unit
      {"\xE2\x80\x99", 0x2019},           // ’: one unit
      {"\xF0\x9F\x98\x80", 0xD83D + 0xDE00},  // an emoji: two surrogates
      {"Fire Dragon", 1025},
  };
  for (const Case& c : cases) EXPECT_EQ(EM::GetStringID(c.text), c.id) << c.text;
}

TEST(ExtensionMethodTest, ShowNotifTogglesTheDirectBadgeOrLogs) {
  Node button("ButtonShop");
  Node* badge = button.CreateChild("notif");
  // Has the same name but sits one level further down, so a search through the whole subtree would
  // change it too.
  Node* deeper = button.CreateChild("Frame")->CreateChild("notif");
  EM::ShowNotif(&button, false);
  EXPECT_FALSE(badge->ActiveSelf());
  EXPECT_TRUE(deeper->ActiveSelf());
  EM::ShowNotif(&button, true);
  EXPECT_TRUE(badge->ActiveSelf());

  Node plain("ButtonQuest");
  Node* child = plain.CreateChild("Frame");
  Log::Capture capture;
  // Without a badge the call logs the button's name and leaves the other children as they are.
  EM::ShowNotif(&plain, false);
  EXPECT_TRUE(capture.Contains("cannot find notif = ButtonQuest"));
  EXPECT_TRUE(child->ActiveSelf());
}

TEST(ExtensionMethodTest, ButtonsAreEnabledAndGreyedOut) {
  Node node("ButtonBuy");
  auto* button = node.Add<GenericButtonBehaviour>();
  auto* image = node.Add<UIImage>();
  // The helper switches both the behaviour and the look: interactable goes off and the image turns
  // a slightly see-through grey, then both come back, the image to white.
  EM::EnableButton(&node, false);
  EXPECT_FALSE(button->interactable);
  EXPECT_EQ(image->color, Color::FromBytes(80, 80, 80, 0.9f));
  EM::EnableButton(&node, true);
  EXPECT_TRUE(button->interactable);
  EXPECT_EQ(image->color, Color::White());
}

TEST(ExtensionMethodTest, LayerChangeReachesDirectChildrenOnly) {
  Node node("Unit");
  Node* child = node.CreateChild("Body");
  Node* grandchild = child->CreateChild("Eye");
  EM::ChangeLayerByName(&node, "UI");
  EXPECT_EQ(node.Layer(), Layers::kUI);
  EXPECT_EQ(child->Layer(), Layers::kUI);
  EXPECT_EQ(grandchild->Layer(), Layers::kDefault);
  // A name that matches no layer must leave the node where it was, here on the UI layer from the
  // call before.
  EM::ChangeLayerByName(&node, "No Such Layer");
  EXPECT_EQ(node.Layer(), Layers::kUI);
}

TEST(ExtensionMethodTest, EdgeInsetsOfARectangle) {
  Node parent("Canvas");
  parent.Add<RectTransform>()->sizeDelta = {200, 100};
  Node* node = parent.CreateChild("Panel");
  auto* rect = node->Add<RectTransform>();
  // Anchors the panel to its parent's edges first, so that the offsets below act as insets.
  rect->StretchOverParent();
  EXPECT_EQ(EM::SetLeft(rect, 10), rect);
  EM::SetRight(rect, 20);
  EM::SetBottom(rect, 5);
  EM::SetTop(rect, 15);
  EXPECT_EQ(rect->OffsetMin(), (Vec2{10, 5}));
  // Right and top are given as positive insets but stored negated, because the upper corner moves
  // inwards. The panel is then 200 - 10 - 20 = 170 wide and 100 - 5 - 15 = 80 high.
  EXPECT_EQ(rect->OffsetMax(), (Vec2{-20, -15}));
}

TEST(ExtensionMethodTest, SetActiveActsOnTheOwningNode) {
  Node node("Icon");
  auto* image = node.Add<UIImage>();
  auto* text = node.Add<UIText>();
  EM::SetActive(image, false);
  EXPECT_FALSE(node.ActiveSelf());
  // Image and text share one node, so showing the text undoes hiding the image.
  EM::SetActive(text, true);
  EXPECT_TRUE(node.ActiveSelf());
}

}  // namespace
