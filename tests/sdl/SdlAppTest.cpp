// The window loop on SDL's offscreen driver: events become pointer and back
// presses in the engine's screen space, focus and minimising pause the game,
// frames are cut into logic steps.
#include "platform/Engine.h"
#include "platform/sdl/SdlApp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Feeds hand-built SDL events straight into an SdlApp and reads the outcome from the Engine it
// drives. The fixture owns both and a log of lifecycle events; Send hands an event to HandleEvent
// without going through SDL's queue, so nothing has to be polled. Pointer and back presses are
// read after an engine.Step, while the pause flag, the time scale and the log are read right after
// Send. The last test needs no window and checks the static frame splitter alone.
class SdlAppTest : public ::testing::Test {
 protected:
  // The callback is set in the body because events is declared after app: by then the vector it
  // appends to exists.
  SdlAppTest() : app(engine, SdlAppOptions{"test", 640, 360, false, false}) {
    app.onLifecycle = [this](AppEvent event) { events.push_back(event); };
  }

  void Send(const SDL_Event& event) { app.HandleEvent(event); }
  static SDL_Event Window(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
  }
  static SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.which = 0;
    event.button.x = x;
    event.button.y = y;
    return event;
  }
  static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
  }
  static SDL_Event Key(SDL_Scancode code) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = code;
    return event;
  }
  // Screen units per window pixel (1 unless the output is high-density).
  Vec2 Density() {
    // The sizes start at 1 so that the divisions below have a usable divisor even if the call
    // writes nothing. For example, a 1280 x 720 output for a 640 x 360 window gives {2, 2}.
    int w = 1, h = 1;
    SDL_GetWindowSize(app.Window(), &w, &h);
    Vec2 output = app.Renderer().OutputSize();
    return {output.x / w, output.y / h};
  }

  // Must stay above app, which is built from a reference to it: members are destroyed in reverse
  // order, so the app goes before its engine.
  Engine engine;
  SdlApp app;
  std::vector<AppEvent> events;
};

TEST_F(SdlAppTest, OpensAWindowAndDrawsFrames) {
  ASSERT_TRUE(app.Ok());
  EXPECT_TRUE(app.Frame(1.0f / 60));
  EXPECT_GE(app.FirstFrameSeconds(), 0.0);
  EXPECT_EQ(engine.input.ScreenSize(), app.Renderer().OutputSize());
}

TEST_F(SdlAppTest, MouseIsThePointerWithTheOriginAtTheLowerLeft) {
  ASSERT_TRUE(app.Ok());
  // A frame brings the input's ScreenSize in line with the renderer's output, and the expected
  // positions below are computed from that size.
  app.Frame(0);
  Vec2 density = Density();
  Vec2 screen = engine.input.ScreenSize();
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 40));
  engine.Step(1.0f / 30);
  EXPECT_TRUE(engine.input.PointerPressed());
  EXPECT_TRUE(engine.input.IsPointerHeld());
  EXPECT_FLOAT_EQ(engine.input.PointerPosition().x, 100 * density.x);
  // SDL counts y downwards from the top, the engine upwards from the bottom. At density 1 on a
  // 360-high screen, y = 40 becomes 320.
  EXPECT_FLOAT_EQ(engine.input.PointerPosition().y, screen.y - 40 * density.y);
  Send(Mouse(SDL_MOUSEBUTTONUP, 120, 40));
  engine.Step(1.0f / 30);
  EXPECT_TRUE(engine.input.PointerReleased());
  EXPECT_FALSE(engine.input.IsPointerHeld());

  // Other buttons are not the pointer.
  SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  right.button.button = SDL_BUTTON_RIGHT;
  Send(right);
  engine.Step(1.0f / 30);
  EXPECT_FALSE(engine.input.PointerPressed());
}

TEST_F(SdlAppTest, TheFirstFingerIsThePointerOthersAreIgnored) {
  ASSERT_TRUE(app.Ok());
  app.Frame(0);
  Vec2 screen = engine.input.ScreenSize();
  // SDL gives finger positions as fractions of the window from the upper left, so y = 0.25 becomes
  // 0.75 of the screen height here. Had finger 8 taken over, both coordinates would show it.
  Send(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
  Send(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
  engine.Step(1.0f / 30);
  EXPECT_TRUE(engine.input.IsPointerHeld());
  EXPECT_FLOAT_EQ(engine.input.PointerPosition().x, 0.25f * screen.x);
  EXPECT_FLOAT_EQ(engine.input.PointerPosition().y, 0.75f * screen.y);
  // A release counts only for the finger that holds the pointer, so lifting finger 8 leaves finger
  // 7's press alone.
  Send(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
  engine.Step(1.0f / 30);
  EXPECT_TRUE(engine.input.IsPointerHeld());
  Send(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
  engine.Step(1.0f / 30);
  EXPECT_FALSE(engine.input.IsPointerHeld());
}

TEST_F(SdlAppTest, EscapeAndTheAndroidBackKeyAreTheBackKey) {
  for (SDL_Scancode code : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
    Send(Key(code));
    engine.Step(1.0f / 30);
    EXPECT_TRUE(engine.input.BackPressed()) << code;
    // No event was sent in between, so a press has to last exactly one step; otherwise one key
    // press would go back twice.
    engine.Step(1.0f / 30);
    EXPECT_FALSE(engine.input.BackPressed());
  }
  Send(Key(SDL_SCANCODE_A));
  engine.Step(1.0f / 30);
  EXPECT_FALSE(engine.input.BackPressed());
}

TEST_F(SdlAppTest, LosingFocusPausesAndComingBackRestoresTheScale) {
  // A scale other than the usual 1 tells restoring the old value apart from simply resetting it.
  engine.time.SetTimeScale(0.5f);
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_TRUE(app.IsPaused());
  EXPECT_EQ(engine.time.TimeScale(), 0.0f);
  Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_FALSE(app.IsPaused());
  EXPECT_EQ(engine.time.TimeScale(), 0.5f);
  EXPECT_EQ(events, (std::vector<AppEvent>{AppEvent::FocusLost, AppEvent::FocusGained}));
}

TEST_F(SdlAppTest, MinimisedStaysPausedUntilRestoredAndFocused) {
  Send(Window(SDL_WINDOWEVENT_MINIMIZED));
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  // Being minimised and lacking focus each hold the pause on their own. This event ends the first;
  // the focus loss still stands.
  Send(Window(SDL_WINDOWEVENT_RESTORED));
  EXPECT_TRUE(app.IsPaused()) << "restored but not focused yet";
  Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_FALSE(app.IsPaused());
  EXPECT_EQ(engine.time.TimeScale(), 1.0f);
  EXPECT_EQ(events, (std::vector<AppEvent>{AppEvent::Background, AppEvent::FocusLost, AppEvent::Foreground,
                                           AppEvent::FocusGained}));
}

TEST_F(SdlAppTest, AGamePausedWhileAwayStaysPaused) {
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  // The game's own pause changes the scale meanwhile (a pause popup resumes
  // to 1 later); coming back leaves a scale the game set alone.
  engine.time.SetTimeScale(0.25f);
  Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  // Putting back the scale from before the focus loss would give 1 here and undo the game's
  // choice.
  EXPECT_EQ(engine.time.TimeScale(), 0.25f);
}

TEST_F(SdlAppTest, QuitEndsTheLoopAndIsHeard) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Send(quit);
  EXPECT_FALSE(app.Frame(1.0f / 60));
  EXPECT_EQ(events, (std::vector<AppEvent>{AppEvent::Quit}));
}

TEST(SdlAppSplit, FramesAreCutIntoStepsOfAtMostAThirtieth) {
  struct Case {
    float raw;
    int steps;
    float step;
  };
  // A third of a second is ten steps of a thirtieth, so a 2 s stall runs ten steps and the rest is
  // dropped. A frame of 0.05 s exceeds one step and becomes two of 0.025; zero and negative times
  // still give one step, of length 0.
  const float cap = 1.0f / 3;
  const Case cases[] = {
      {1.0f / 60, 1, 1.0f / 60}, {1.0f / 30, 1, 1.0f / 30}, {0.05f, 2, 0.025f},
      {0.2f, 6, 0.2f / 6},       {2.0f, 10, cap / 10},      {0, 1, 0},
      {-1, 1, 0},
  };
  for (const Case& c : cases) {
    // No case expects a step of -1, so a splitter that left the output unwritten would fail.
    float step = -1;
    EXPECT_EQ(SdlApp::SplitFrame(c.raw, cap, &step), c.steps) << c.raw;
    EXPECT_NEAR(step, c.step, 1e-6f) << c.raw;
  }
}

}  // namespace
