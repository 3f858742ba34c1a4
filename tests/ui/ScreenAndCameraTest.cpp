/*
 * Exercises the code that fits the game to the screen's shape, sizes images to their sprites, and
 * drags, zooms and follows the main camera. A test sets the screen size or sends pointer input,
 * steps the runner so that the components act, then reads the nodes back; the pure functions are
 * called directly. The sprite sizer and the popup list are static hooks that outlast a test, so
 * whoever replaces one has to put it back.
 */
#include "WidgetFixture.h"

#include "platform/Camera.h"
#include "ui/PopupParent.h"
#include "ui/widgets/CameraControls.h"
#include "ui/widgets/ScreenFit.h"
#include "ui/widgets/WidgetHooks.h"

#include <gtest/gtest.h>

namespace {

// --- screen fitting -------------------------------------------------------------------

TEST(ScreenFitTest, PingPongRisesAndFallsBack) {
  struct Case {
    float t, length, value;
  };
  // The value climbs to length and falls back over a period of 2 * length: 2.25 with length 1 is
  // 0.25 into the second period, and 1 with length 0.4 is 0.2 past the first period of 0.8. A
  // negative length gives a negative value, and a zero length gives 0 instead of dividing by zero.
  const Case cases[] = {{0, 1, 0},   {0.5f, 1, 0.5f},  {1, 1, 1},         {1.5f, 1, 0.5f}, {2, 1, 0},
                        {2.25f, 1, 0.25f}, {0.5f, -1, -0.5f}, {1, 0.4f, 0.2f}, {3, 0, 0}};
  for (const Case& c : cases) EXPECT_NEAR(ScreenFit::PingPong(c.t, c.length), c.value, 1e-5f) << c.t << " " << c.length;
}

TEST(ScreenFitTest, DragReachPerScreenShape) {
  struct Case {
    float w, h, reach;
  };
  // The reach goes by width over height and shrinks as the screen gets wider: 1024 / 768 = 1.33
  // gives 5.8, 1280 / 800 = 1.6 gives 4.4, and 2340 / 1080 = 2.17 gives 0.8.
  const Case cases[] = {{1920, 1080, 3.2f}, {2340, 1080, 0.8f}, {2400, 1080, 0.8f},
                        {1280, 800, 4.4f},  {1400, 1000, 4.6f}, {1024, 768, 5.8f}};
  for (const Case& c : cases) EXPECT_NEAR(ScreenFit::CameraDragLimit(c.w, c.h), c.reach, 1e-4f) << c.w << "x" << c.h;
}

class ScreenFitComponentTest : public WidgetFixture {};

TEST_F(ScreenFitComponentTest, TheGameFieldHolderFollowsTheScreensShape) {
  struct Case {
    float w, h;
    Vec3 scale;
    float y;
  };
  const Case cases[] = {
      {1280, 1024, {0.81f, 0.81f, 0.81f}, -0.4f},   // 1.25
      {1024, 768, {0.85f, 0.85f, 0.85f}, 0},        // 1.333
      {1280, 800, {0.95f, 0.95f, 0.95f}, -0.2f},    // 1.6
      {1624, 1000, {0.95f, 0.95f, 0.95f}, -0.2f},   // 1.624: the first matching row wins
      {1660, 1000, {1, 1, 1}, -0.55f},              // 1.66
      {1920, 1080, {0.95f, 0.95f, 0.95f}, 0},       // 16:9
      {2160, 1080, {1, 1, 1}, -0.7f},               // 2.0
      {2340, 1080, {1, 1, 1}, -0.7f},               // 2.17
      {2400, 1080, {1.2f, 1, 1.2f}, -0.7f},         // 2.22
      {1500, 1000, {0.9375f, 0.9375f, 0.9375f}, 0}, // 1.5: r / 1.6
      {1900, 1000, {1.1875f, 1.1875f, 1.1875f}, 0}, // 1.9
  };
  Node* world = engine.tree.SceneRoot()->CreateChild("World");
  // Raising the parent by 1 makes world and local height differ. A holder that wrote its local y
  // would end 1 too high.
  world->SetPosition({0, 1, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    engine.input.SetScreenSize({c.w, c.h});
    // Each case needs a fresh holder, because without UpdateScreen a holder is fitted once and
    // ignores later screen sizes.
    Node* holder = world->CreateChild("HolderGame");
    holder->SetPosition({4, 9, 2});
    holder->Add<ScalerHolderGame>();
    runner.Step();
    EXPECT_NEAR(holder->LocalScale().x, c.scale.x, 1e-5f);
    EXPECT_NEAR(holder->LocalScale().y, c.scale.y, 1e-5f);
    EXPECT_NEAR(holder->LocalScale().z, c.scale.z, 1e-5f);
    EXPECT_NEAR(holder->Position().y, c.y, 1e-5f);  // world height, whatever the parent
    EXPECT_EQ(holder->Position().x, 4.0f);
    EXPECT_EQ(holder->Position().z, 2.0f);
    holder->Destroy();
  }
}

TEST_F(ScreenFitComponentTest, TheCameraSizeGoesByHeightOverWidth) {
  struct Case {
    float w, h, size;
  };
  // Ratios of 2.17 and 2.16 give 7 and 1920 / 1080 = 1.78 gives 5.5; the other shapes here, 2.0
  // and the landscape one included, give 6.
  const Case cases[] = {{1920, 1080, 6}, {1080, 1920, 5.5f}, {1080, 2340, 7}, {1000, 2160, 7},
                        {1080, 2160, 6}, {768, 1024, 6},     {1000, 1650, 6}, {1000, 1500, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    engine.input.SetScreenSize({c.w, c.h});
    Node* node = engine.tree.SceneRoot()->CreateChild("Camera");
    auto* camera = node->Add<Camera>();
    // No case expects 1, so a match shows that the scaler really wrote the size.
    camera->orthographicSize = 1;
    node->Add<CameraScaler>();
    runner.Step();
    EXPECT_FLOAT_EQ(camera->orthographicSize, c.size);
    node->Destroy();
  }
}

TEST_F(ScreenFitComponentTest, RefitsFollowTheScreenOnlyWhileAskedTo) {
  Node* node = engine.tree.SceneRoot()->CreateChild("Camera");
  auto* camera = node->Add<Camera>();
  auto* scaler = node->Add<CameraScaler>();
  Node* holder = engine.tree.SceneRoot()->CreateChild("HolderGame");
  auto* holderFit = holder->Add<ScalerHolderGame>();
  runner.Step();
  ASSERT_FLOAT_EQ(camera->orthographicSize, 6);
  ASSERT_FLOAT_EQ(holder->LocalScale().x, 0.95f);
  // The screen turns to portrait while both flags are still off, so the next frame must leave the
  // first fit alone.
  engine.input.SetScreenSize({1080, 2340});
  runner.Step();
  EXPECT_FLOAT_EQ(camera->orthographicSize, 6);
  EXPECT_FLOAT_EQ(holder->LocalScale().x, 0.95f);
  scaler->UpdateScreen = true;
  holderFit->UpdateScreen = true;
  runner.Step();
  EXPECT_FLOAT_EQ(camera->orthographicSize, 7);
  // 1080 / 2340 = 0.46 matches no row of the table, so the r / 1.6 fallback applies and gives
  // about 0.288.
  EXPECT_NEAR(holder->LocalScale().x, (1080.0f / 2340.0f) / 1.6f, 1e-5f);
}

TEST_F(ScreenFitComponentTest, AnImageTakesItsSpritesSizeWithinItsLimits) {
  // The sizer hands the size back through the pointer; returning false means that the sprite's
  // size is not known.
  WidgetHooks::SetSpriteSizer([](std::string_view path, Vec2* size) {
    if (path == "UI/Banner") *size = {400, 300};
    else if (path == "UI/Icon") *size = {64, 48};
    else return false;
    return true;
  });
  Node* node = Panel(screen, "Picture", 0, 0, 10, 10);
  auto* resize = node->Add<ImageUIAutoResize>();
  resize->limitWidth = 256;
  auto* rect = node->Get<RectTransform>();
  auto* image = node->Get<UIImage>();
  image->sprite = "UI/Banner";
  runner.Step();
  // The limit cuts the width from 400 to 256 but leaves the height at 300: proportions are not
  // kept.
  EXPECT_EQ(rect->sizeDelta, (Vec2{256, 300}));
  image->sprite = "UI/Icon";
  runner.Step();
  EXPECT_EQ(rect->sizeDelta, (Vec2{64, 48}));
  image->sprite = "UI/Unknown";
  runner.Step();
  // With no size to be had, the rectangle keeps the last one it was given.
  EXPECT_EQ(rect->sizeDelta, (Vec2{64, 48}));
  WidgetHooks::SetSpriteSizer(nullptr);

  Node* bare = screen->CreateChild("Bare");
  bare->Add<RectTransform>();
  bare->Add<ImageUIAutoResize>();
  // Adding the component supplies the missing image at once, before any frame has run.
  EXPECT_NE(bare->Get<UIImage>(), nullptr);
}

// --- camera controls -------------------------------------------------------------------

// The main camera on a rig 10 units back; at 1920 x 1080 with half height 5
// one world unit is 108 screen units.
class CameraTest : public WidgetFixture {
 protected:
  // 1080 / (2 * 5): the camera's half height of 5 spans half the screen.
  static constexpr float kPerUnit = 108;

  CameraTest() {
    rig = engine.tree.SceneRoot()->CreateChild("Rig");
    rig->SetPosition({0, 1, -10});
    cameraNode = rig->CreateChild("MainCamera");
    camera = cameraNode->Add<Camera>();
    camera->orthographicSize = 5;
    engine.input.SetMainCamera(camera);
    // Nothing on screen takes the presses: the drag sees them all.
    screen->SetActive(false);
  }
  ~CameraTest() override { PopupParent::OpenedPopupList = savedList; }

  // The drag gets one frame of its own before any press. A test that wants another starting
  // position must set it before calling this.
  CameraDrag* AddDrag() {
    auto* drag = cameraNode->Add<CameraDrag>();
    runner.Step();
    return drag;
  }
  float CameraX() const { return cameraNode->LocalPosition().x; }

  // Initialised before the constructor and the test body run, so it holds the hook as it was
  // before a test replaced it.
  std::function<PopupParent::OpenedList*()> savedList = PopupParent::OpenedPopupList;
  Node* rig;
  Node* cameraNode;
  Camera* camera;
};

TEST_F(CameraTest, TheDragBeginsOnTheThirdHeldFrameAndFollowsThePointer) {
  AddDrag();
  Press({960, 540});
  MovePointer({900, 540});
  EXPECT_EQ(CameraX(), 0.0f);
  MovePointer({850, 540});  // the third held frame: the drag takes hold here
  EXPECT_EQ(CameraX(), 0.0f);
  MovePointer({750, 540});
  // Travel is measured from 850, where the drag took hold, not from the press at 960: 100 / 108 is
  // about 0.93 units, against the pointer's direction.
  EXPECT_NEAR(CameraX(), 100 / kPerUnit, 1e-4f);  // the view follows the finger
  MovePointer({950, 540});
  EXPECT_NEAR(CameraX(), -100 / kPerUnit, 1e-4f);
  EXPECT_EQ(cameraNode->LocalPosition().y, 0.0f);
  EXPECT_EQ(cameraNode->LocalPosition().z, 0.0f);
  Release({950, 540});
  MovePointer({400, 540});
  EXPECT_NEAR(CameraX(), -100 / kPerUnit, 1e-4f);
}

TEST_F(CameraTest, TheDragStopsAtTheReachOfTheScreensShape) {
  AddDrag();  // 1920 x 1080: 3.2 either way
  Press({960, 540});
  // The press and these two frames make three held frames, so the drag takes hold at 960.
  runner.Step(2);
  MovePointer({100, 540});
  // 860 screen units would be about 7.96 world units, well past the limit of 3.2.
  EXPECT_NEAR(CameraX(), 3.2f, 1e-4f);
  MovePointer({1900, 540});
  EXPECT_NEAR(CameraX(), -3.2f, 1e-4f);
}

TEST_F(CameraTest, NoDragStartsWhileAPopupIsOpen) {
  PopupParent::OpenedList opened;
  Node* popupNode = canvas->CreateChild("PopupShop");
  opened.push_back(popupNode->Add<PopupParent>());
  PopupParent::OpenedPopupList = [&] { return &opened; };
  AddDrag();
  Press({960, 540});
  // Held for longer than the three frames a drag needs, so the open popup is what keeps the camera
  // still.
  runner.Step(3);
  MovePointer({500, 540});
  EXPECT_EQ(CameraX(), 0.0f);
  Release({500, 540});
  opened.clear();
  Press({960, 540});
  runner.Step(3);
  MovePointer({500, 540});
  EXPECT_GT(CameraX(), 0.0f);
}

TEST_F(CameraTest, ResetPutsTheCameraBackWhereItStarted) {
  cameraNode->SetLocalPosition({0.5f, 0, 0});
  auto* drag = AddDrag();
  Press({960, 540});
  runner.Step(2);
  MovePointer({700, 540});
  ASSERT_NE(CameraX(), 0.5f);
  drag->ResetCamera();
  // World position: the rig supplies y = 1 and z = -10, the restored local x supplies 0.5.
  EXPECT_EQ(cameraNode->Position(), (Vec3{0.5f, 1, -10}));
  MovePointer({600, 540});  // still held, but the drag was dropped
  EXPECT_EQ(CameraX(), 0.5f);
}

TEST_F(CameraTest, ZoomIsKeptWithinItsBounds) {
  struct Case {
    float size;
    bool wheel;
    float a, b;  // wheel: a; pinch: previous a, current b
    float expected;
  };
  // One wheel notch changes the size by 10, so 85 would become 95 and is held at 90. A pinch adds
  // 0.12 for each unit the fingers close in: 20 + (100 - 50) * 0.12 = 26, while 12 - 80 * 0.12 =
  // 2.4 is raised to 10.
  const Case cases[] = {{20, true, 1, 0, 30},      {85, true, 1, 0, 90},  {15, true, -1, 0, 10},
                        {20, false, 100, 50, 26},  {20, false, 50, 100, 14}, {12, false, 10, 90, 10}};
  auto* zoom = cameraNode->Add<PinchAndZoom>();
  for (const Case& c : cases) {
    camera->orthographicSize = c.size;
    if (c.wheel) zoom->Wheel(c.a);
    else zoom->Pinch(c.a, c.b);
    EXPECT_NEAR(camera->orthographicSize, c.expected, 1e-4f) << c.size << " " << c.a << " " << c.b;
  }
  // The bounds also hold for a size written from outside: a plain frame without any input pulls it
  // back into 10 to 90.
  camera->orthographicSize = 5;
  runner.Step();
  EXPECT_EQ(camera->orthographicSize, 10.0f);
  camera->orthographicSize = 500;
  runner.Step();
  EXPECT_EQ(camera->orthographicSize, 90.0f);
}

TEST_F(CameraTest, FollowersKeepToTheMainCamera) {
  Node* ui = engine.tree.SceneRoot()->CreateChild("UICamera");
  ui->SetPosition({0, 7, 5});
  auto* follow = ui->Add<CameraFollowMainCamera>();
  follow->FreezeY = true;
  Node* sky = engine.tree.SceneRoot()->CreateChild("Sky");
  sky->Add<ObjectFollowCamera>()->offset = {0, -2, 30};
  // With the rig at (0, 1, -10) the camera is now at (3, 2, -10) in the world. A frozen axis keeps
  // the follower's own value, here y = 7; the sky adds its offset to all three axes.
  cameraNode->SetLocalPosition({3, 1, 0});
  runner.Step();
  EXPECT_EQ(ui->Position(), (Vec3{3, 7, -10}));
  EXPECT_EQ(sky->Position(), (Vec3{3, 0, 20}));
  follow->FreezeZ = true;
  follow->FreezeY = false;
  ui->SetPosition({0, 0, 5});
  runner.Step();
  EXPECT_EQ(ui->Position(), (Vec3{3, 2, 5}));
}

}  // namespace
