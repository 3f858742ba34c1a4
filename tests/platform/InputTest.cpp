/*
 * Checks which node a screen point hits and how presses, releases and clicks reach components. The
 * fixture sets up a headless engine with one full-screen canvas; tests place panels or colliders,
 * then either ask for a hit directly or send pointer events that take effect as the runner steps.
 * Button components write what they receive to a shared journal, so the order and the receiver of
 * events can be compared in one go.
 */
#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/headless/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A button that takes presses and writes what happened.
struct Button : Behaviour {
  // Borrowed from the fixture, so it must stay alive as long as pointer events can reach this
  // button.
  std::vector<std::string>* journal;
  bool takes;
  explicit Button(std::vector<std::string>* j, bool takesPress = true) : journal(j), takes(takesPress) {}
  bool OnPointerDown(const PointerEvent&) override {
    journal->push_back(GetNode()->Name() + ".down");
    // False lets the press travel on to the parent. The down is written to the journal either way,
    // so refused presses show up too.
    return takes;
  }
  void OnPointerUp(const PointerEvent&) override { journal->push_back(GetNode()->Name() + ".up"); }
  void OnPointerClick(const PointerEvent&) override { journal->push_back(GetNode()->Name() + ".click"); }
};

struct InputTest : ::testing::Test {
  HeadlessRunner runner;
  // Declared after runner because members are initialised in declaration order and this reference
  // comes from it.
  Engine& engine = runner.GetEngine();
  std::vector<std::string> journal;
  Node* canvas = nullptr;

  void SetUp() override {
    canvas = engine.tree.SceneRoot()->CreateChild("Canvas");
    canvas->Add<Canvas>();
    canvas->Add<RectTransform>()->sizeDelta = {1920, 1080};
    // Puts the canvas centre in the middle of a 1920 x 1080 screen, which makes screen and canvas
    // units the same size.
    canvas->SetLocalPosition({960, 540, 0});
  }

  // A UI node centred at (x, y) from the canvas centre, w x h.
  Node* Panel(Node* parent, const char* name, float x, float y, float w, float h, bool raycast = true) {
    Node* node = parent->CreateChild(name);
    auto* rect = node->Add<RectTransform>();
    rect->sizeDelta = {w, h};
    rect->SetAnchoredPosition({x, y});
    node->Add<UIImage>()->raycastTarget = raycast;
    return node;
  }
  // Converts an offset from the canvas centre to screen coordinates, so tests can use the same
  // numbers as Panel. Positive y is up.
  Vec2 Screen(float x, float y) { return {960 + x, 540 + y}; }
  // Gives an empty name when nothing is hit, so a miss can be compared like any other result.
  std::string HitName(Vec2 screen) {
    Node* hit = engine.input.HitTest(screen);
    return hit ? hit->Name() : "";
  }
};

TEST_F(InputTest, UiHitTestIsTopDown) {
  Node* back = Panel(canvas, "Back", 0, 0, 400, 400);
  Panel(back, "Child", 50, 0, 100, 100);
  Panel(canvas, "Front", 150, 0, 200, 200);  // later sibling: drawn over Back and its child

  EXPECT_EQ(HitName(Screen(-150, 0)), "Back");
  EXPECT_EQ(HitName(Screen(30, 0)), "Child");   // child over its parent
  // Child spans x 0 to 100 and Front 50 to 250, so both contain 80. At 30 only Child and Back are
  // candidates.
  EXPECT_EQ(HitName(Screen(80, 0)), "Front");   // later sibling over the child
  EXPECT_EQ(HitName(Screen(600, 0)), "");
}

TEST_F(InputTest, InactiveNodesAndRaycastOffImagesAreSeenThrough) {
  Panel(canvas, "Under", 0, 0, 400, 400);
  Node* hidden = Panel(canvas, "Hidden", 0, 0, 400, 400);
  // Glow is the topmost image, but with its raycast flag off it must never be the answer.
  Panel(canvas, "Glow", 0, 0, 400, 400, /*raycast=*/false);
  hidden->SetActive(false);
  EXPECT_EQ(HitName(Screen(0, 0)), "Under");
  hidden->SetActive(true);
  EXPECT_EQ(HitName(Screen(0, 0)), "Hidden");
}

TEST_F(InputTest, HigherCanvasOrderIsOnTop) {
  Node* top = engine.tree.PersistentRoot()->CreateChild("Overlay");
  top->Add<Canvas>()->sortingOrder = 10;
  top->Add<RectTransform>()->sizeDelta = {1920, 1080};
  top->SetLocalPosition({960, 540, 0});
  Panel(top, "Loading", 0, 0, 100, 100);
  // The scene canvas comes first in tree order but has the lower order.
  Panel(canvas, "Menu", 0, 0, 1000, 1000);
  EXPECT_EQ(HitName(Screen(0, 0)), "Loading");
  // Loading reaches only 50 from the centre. The overlay's own rectangle covers this point too,
  // but it has no image and so does not block the menu.
  EXPECT_EQ(HitName(Screen(300, 0)), "Menu");
}

TEST_F(InputTest, ScaledAndStretchedRectanglesHitWhereTheyAreDrawn) {
  Node* popup = canvas->CreateChild("Popup");
  auto* rect = popup->Add<RectTransform>();
  rect->StretchOverParent({0, 0}, {0, 80});  // the top bar stays uncovered
  popup->Add<UIImage>();
  // The canvas top is 540 above the centre and the popup stops 80 below it, at 460. Here 458 is
  // just inside, and the 499 in the next check falls in the uncovered strip.
  EXPECT_EQ(HitName(Screen(0, 539 - 80 - 1)), "Popup");
  EXPECT_EQ(HitName(Screen(0, 539 - 40)), "");
  Node* button = Panel(canvas, "Button", 0, 0, 100, 100);
  // Half scale shrinks the reach from 50 to 25 either side, so 20 hits and 40 falls through.
  button->SetLocalScale(0.5f);
  EXPECT_EQ(HitName(Screen(20, 0)), "Button");
  EXPECT_EQ(HitName(Screen(40, 0)), "Popup");  // outside the shrunk button
}

TEST_F(InputTest, FlatScaledPopupsStillHitButVanishedOnesDoNot) {
  // Popups pop open with a scale tween to (s, s, 0): a flat z must not
  // make them untouchable, while a scale of 0 in x or y hides them.
  Node* popup = Panel(canvas, "PopupReward", 0, 0, 400, 400);
  popup->SetLocalScale({0.5f, 0.5f, 0});
  Node* button = Panel(popup, "ButtonClaim", 100, 0, 100, 100);
  // At half scale the popup covers -100 to 100. The button's offset of 100 becomes 50 and its half
  // width 25, so it covers 25 to 75.
  EXPECT_EQ(HitName(Screen(50, 0)), "ButtonClaim");
  EXPECT_EQ(HitName(Screen(-80, 0)), "PopupReward");
  EXPECT_EQ(HitName(Screen(120, 0)), "");
  button->SetPosition({960 - 50, 540, 0});  // world moves work under it too
  // World offset -50 divided by the popup's scale 0.5 gives -100. The popup's z scale is 0, so the
  // conversion must cope with an axis that cannot be divided out.
  EXPECT_FLOAT_EQ(button->LocalPosition().x, -100);
  EXPECT_EQ(HitName(Screen(-50, 0)), "ButtonClaim");
  popup->SetLocalScale({0, 0, 0});
  EXPECT_EQ(HitName(Screen(-50, 0)), "");
  EXPECT_EQ(HitName(Screen(0, 0)), "");
}

TEST_F(InputTest, WorldCollidersHitNearestThroughTheCameraMask) {
  Node* cameraNode = engine.tree.SceneRoot()->CreateChild("Main Camera");
  // The camera looks along +z, so Near at z -2 is met before Far at z 2. Far is created first,
  // which shows that depth decides and not tree order.
  cameraNode->SetLocalPosition({0, 0, -10});
  Camera* camera = cameraNode->Add<Camera>();
  engine.input.SetMainCamera(camera);

  Node* far = engine.tree.SceneRoot()->CreateChild("Far");
  far->SetLocalPosition({0, 0, 2});
  far->Add<Collider>()->SetBox({}, {1, 1, 1});
  Node* near = engine.tree.SceneRoot()->CreateChild("Near");
  near->SetLocalPosition({0, 0, -2});
  near->Add<Collider>()->SetSphere({}, 0.5f);
  EXPECT_EQ(HitName(Screen(0, 0)), "Near");

  near->SetLayer(Layers::kIgnoreRaycast);
  // The layer alone is not what hides Near here: the camera's mask has to leave that layer out.
  camera->eventMask = ~Layers::Mask(Layers::kIgnoreRaycast);
  EXPECT_EQ(HitName(Screen(0, 0)), "Far");
  far->Get<Collider>()->enabled = false;
  EXPECT_EQ(HitName(Screen(0, 0)), "");
  // The UI is over the world.
  far->Get<Collider>()->enabled = true;
  Panel(canvas, "Hud", 0, 0, 50, 50);
  EXPECT_EQ(HitName(Screen(0, 0)), "Hud");
}

TEST_F(InputTest, PressBubblesToTheFirstNodeThatTakesIt) {
  Node* button = Panel(canvas, "ButtonBuy", 0, 0, 300, 100);
  button->Add<Button>(&journal);
  Node* label = Panel(button, "Label", 0, 0, 200, 50);
  label->Add<Button>(&journal, /*takesPress=*/false);
  runner.TapAt(Screen(0, 0));
  // Label is on top and is asked first, but refuses. The up and the click then go only to
  // ButtonBuy, which took the press.
  EXPECT_EQ(journal, (std::vector<std::string>{"Label.down", "ButtonBuy.down", "ButtonBuy.up", "ButtonBuy.click"}));
}

TEST_F(InputTest, ReleaseOutsideThePressedNodeIsNoClick) {
  Node* button = Panel(canvas, "ButtonClose", 0, 0, 100, 100);
  button->Add<Button>(&journal);
  // Pointer events are queued and handled by the next step, so the held state is checked only
  // after it.
  engine.input.PushPointerDown(Screen(0, 0));
  runner.Step();
  EXPECT_TRUE(engine.input.IsPointerHeld());
  EXPECT_EQ(engine.input.PressNode(), button);
  engine.input.PushPointerUp(Screen(400, 0));
  runner.Step();
  // The pressed node still gets its up when the finger has moved away, so it can end its pressed
  // state, but no click follows.
  EXPECT_EQ(journal, (std::vector<std::string>{"ButtonClose.down", "ButtonClose.up"}));
  EXPECT_TRUE(engine.input.PointerReleased());
  runner.Step();
  EXPECT_FALSE(engine.input.PointerReleased());  // one frame only
}

TEST_F(InputTest, BackKeyIsSeenForOneFrame) {
  runner.PressBack();
  // PressBack needs no extra step before this check; the next step then clears the flag.
  EXPECT_TRUE(engine.input.BackPressed());
  runner.Step();
  EXPECT_FALSE(engine.input.BackPressed());
}

TEST_F(InputTest, HeadlessTapFindsTheNodeByNameOrPath) {
  Node* popup = Panel(canvas, "PopupShop", 0, 0, 800, 600);
  Node* close = Panel(popup, "ButtonClose", 350, 250, 80, 80);
  close->Add<Button>(&journal);
  EXPECT_TRUE(runner.Tap("ButtonClose"));
  // The path starts below the scene root.
  EXPECT_TRUE(runner.Tap("Canvas/PopupShop/ButtonClose"));
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "ButtonClose.click"), 2);
}

TEST_F(InputTest, HeadlessTapReportsMissingHiddenAndCoveredNodes) {
  Log::Capture capture;
  Node* button = Panel(canvas, "ButtonPlay", 0, 0, 100, 100);
  button->Add<Button>(&journal);
  EXPECT_FALSE(runner.Tap("ButtonNowhere"));
  button->SetActive(false);
  EXPECT_FALSE(runner.Tap("ButtonPlay"));
  button->SetActive(true);
  // The blocker has no Button, yet its image still catches the touch.
  Panel(canvas, "Blocker", 0, 0, 1920, 1080);  // a dimmed popup background over it
  EXPECT_FALSE(runner.Tap("ButtonPlay"));
  EXPECT_TRUE(journal.empty());
  // One problem for each refused tap: unknown name, inactive node, covered node.
  EXPECT_EQ(capture.ProblemCount(), 3);
}

TEST_F(InputTest, HeadlessTapReachesWorldPickUps) {
  Node* cameraNode = engine.tree.SceneRoot()->CreateChild("Main Camera");
  cameraNode->SetLocalPosition({0, 0, -10});
  engine.input.SetMainCamera(cameraNode->Add<Camera>());
  Node* drop = engine.tree.SceneRoot()->CreateChild("Drop20Mana");
  drop->SetLocalPosition({3, -1, 0});
  drop->Add<Collider>()->SetSphere({}, 0.4f);
  drop->Add<Button>(&journal);
  EXPECT_TRUE(runner.Tap("Drop20Mana"));
  EXPECT_EQ(journal.back(), "Drop20Mana.click");
}

TEST_F(InputTest, FixedStepsAndRunFor) {
  runner.RunFor(1.0f);
  // One second makes 30 frames, so a step is 1/30 s.
  EXPECT_EQ(engine.time.FrameCount(), 30u);
  EXPECT_NEAR(engine.time.RunningTime(), 1.0, 1e-5);
  int ticks = 0;
  // The condition turns true on its sixth call, well within the 30 frames that one second allows.
  EXPECT_TRUE(runner.RunUntil([&] { return ++ticks > 5; }, 1.0f));
}

}  // namespace
