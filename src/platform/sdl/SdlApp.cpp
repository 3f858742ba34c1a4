/*
 * Opens an SDL window, runs the engine's frame loop in it and turns key, mouse and touch events
 * into engine input. The constructor builds window and renderer in stages, and Run returns 1 at
 * once when Ok() is false. A frame drains the events, calls the renderer's fit, advances the
 * engine in one or more small steps and then draws. Mouse and touch share one pointer path through
 * Press and Release, linked by pressShift_. Focus and minimise events feed SetPaused, which stops
 * scaled time while the engine keeps stepping.
 */
#include "platform/sdl/SdlApp.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "ui/widgets/FPSDisplay.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {
constexpr float kFallbackFrame = 1.0f / 60.0f;  // pacing without vsync
constexpr Uint32 kMinimisedWaitMs = 50;
}  // namespace

SdlApp::SdlApp(Engine& engine, SdlAppOptions options) : engine_(engine), options_(std::move(options)) {
  // Taken before SDL starts, so the first-frame time includes opening the window and the renderer.
  created_ = SDL_GetPerformanceCounter();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error("window: SDL video did not start: {}", SDL_GetError());
    return;
  }
  // Set only once the subsystems are up, so the destructor quits just what was started, even after
  // one of the early returns below.
  videoStarted_ = true;
  // SDL reads this hint when a texture is created, so it must be set before the first one.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Touch and mouse stay apart: a touch is read as a finger, not as a mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Without a display (SDL's offscreen driver) there is nothing to
  // accelerate: draw in software straight away instead of starting an
  // OpenGL stack for a window nobody sees.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool offscreen = driver != nullptr && std::string_view(driver) == "offscreen";
  if (offscreen) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(options_.width, 320), std::max(options_.height, 180),
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    Log::Error("window: cannot open a window: {}", SDL_GetError());
    return;
  }
  SDL_SetWindowMinimumSize(window_, 320, 180);
  Uint32 flags = offscreen ? SDL_RENDERER_SOFTWARE
                           : SDL_RENDERER_ACCELERATED | (options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  sdlRenderer_ = SDL_CreateRenderer(window_, -1, flags);
  if (!sdlRenderer_) {
    Log::Info("window: no accelerated renderer ({}); drawing in software", SDL_GetError());
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!sdlRenderer_) {
    Log::Error("window: no renderer: {}", SDL_GetError());
    return;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(sdlRenderer_, &info) == 0) {
    // Read from the renderer that was really made, not from the option: without vsync Run has to
    // pace the loop by sleeping.
    hasVsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    Log::Debug("window: renderer '{}', vsync {}", info.name, hasVsync_);
  }
  renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_);
}

SdlApp::~SdlApp() {
  // Torn down in reverse order of creation: renderer_ works on sdlRenderer_, which in turn draws
  // to the window.
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Caps the frame at maximumStep and cuts it into equal parts of about kLogicStep at most. A capped
// frame of 2.5 logic steps gives 3 parts, each 5/6 of a logic step. Zero, negative or non-finite
// time still gives one part, of length 0. The 1e-4 keeps a frame of exactly 2 logic steps from
// becoming 3 through float rounding.
int SdlApp::SplitFrame(float rawSeconds, float maximumStep, float* step) {
  float capped = std::isfinite(rawSeconds) && rawSeconds > 0 ? std::min(rawSeconds, maximumStep) : 0.0f;
  int steps = std::max(1, static_cast<int>(std::ceil(capped / kLogicStep - 1e-4f)));
  *step = capped / static_cast<float>(steps);
  return steps;
}

int SdlApp::Run() {
  if (!Ok()) return 1;
  Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  float frame = 0;
  while (running_) {
    if (!Frame(frame)) break;
    Uint64 now = SDL_GetPerformanceCounter();
    frame = static_cast<float>(static_cast<double>(now - last) / frequency);
    if (!hasVsync_ && frame < kFallbackFrame) {
      // The wait is cut to whole milliseconds: a 10 ms frame leaves 6.67 and sleeps 6. The time is
      // then measured again, because SDL_Delay may sleep longer than asked and the next frame must
      // advance by what really passed.
      SDL_Delay(static_cast<Uint32>((kFallbackFrame - frame) * 1000.0f));
      now = SDL_GetPerformanceCounter();
      frame = static_cast<float>(static_cast<double>(now - last) / frequency);
    }
    last = now;
  }
  return 0;
}

bool SdlApp::Frame(float rawSeconds) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  if (!running_) return false;

  renderer_->FitToScreen(engine_);
  float step = 0;
  int steps = SplitFrame(rawSeconds, engine_.time.MaximumDeltaTime(), &step);
  // running_ is tested before each step, so a stop during one step skips the rest.
  for (int i = 0; i < steps && running_; ++i) engine_.Step(step);

  if (minimised_) {
    // Nothing is presented while minimised, so vsync cannot pace the loop and this wait does. An
    // arriving event ends the wait early; with a null pointer SDL leaves it queued for the next
    // Frame.
    SDL_WaitEventTimeout(nullptr, kMinimisedWaitMs);
    return running_;
  }
  renderer_->Draw(engine_);
  if (options_.showFps) DrawFps(rawSeconds);
  SDL_RenderPresent(sdlRenderer_);
  // A negative value means nothing has been presented yet. Minimised frames return above and do
  // not count.
  if (firstFrameSeconds_ < 0) {
    firstFrameSeconds_ =
        static_cast<double>(SDL_GetPerformanceCounter() - created_) / static_cast<double>(SDL_GetPerformanceFrequency());
    if (onFirstFrame) onFirstFrame();
  }
  return running_;
}

// The frame-rate readout's arithmetic on presented frames (not logic steps).
void SdlApp::DrawFps(float rawSeconds) {
  // The text is rebuilt only when Smooth returns true; otherwise the last readout is drawn again.
  if (FPSDisplay::Smooth(rawSeconds, smoothedFrame_, fpsCounter_)) fpsText_ = FPSDisplay::FormatReadout(smoothedFrame_);
  renderer_->DrawOverlayText(fpsText_, 8, 8, 16, Color::White());
}

void SdlApp::ToggleFullscreen() {
  if (!window_) return;
  // The desktop flag includes the plain fullscreen bit, so either fullscreen mode toggles back to
  // a window.
  bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    Log::Warn("window: cannot switch fullscreen: {}", SDL_GetError());
  }
}

void SdlApp::Notify(AppEvent event) {
  if (onLifecycle) onLifecycle(event);
}

void SdlApp::SetPaused(bool paused) {
  // Pause requests can follow each other, such as focus lost and then minimised. Without this
  // check the second would save 0 as the scale to restore.
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    scaleBeforePause_ = engine_.time.TimeScale();
    engine_.time.SetTimeScale(0);
  } else if (engine_.time.TimeScale() == 0) {
    // Reached only while the scale is still 0, so a scale set by the game during the pause is
    // kept.
    engine_.time.SetTimeScale(scaleBeforePause_);
  }
}

// Scales window units to output pixels, which differ on high-DPI displays, and flips y to a
// lower-left origin. In an 800 x 600 window with 1600 x 1200 output, (100, 50) becomes (200,
// 1100).
Vec2 SdlApp::WindowToScreen(int x, int y) const {
  int windowWidth = 1, windowHeight = 1;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  Vec2 output = renderer_->OutputSize();
  float sx = output.x / static_cast<float>(std::max(windowWidth, 1));
  float sy = output.y / static_cast<float>(std::max(windowHeight, 1));
  return {static_cast<float>(x) * sx, output.y - static_cast<float>(y) * sy};
}

// SDL gives finger positions as fractions of the window from its top left: (0.25, 0.25) on 1600 x
// 1200 output becomes (400, 900).
Vec2 SdlApp::FingerToScreen(float x, float y) const {
  Vec2 output = renderer_->OutputSize();
  return {x * output.x, (1.0f - y) * output.y};
}

void SdlApp::Press(Vec2 screen) {
  // A press on a picture drawn lifted by its depth goes to its collider; the
  // same shift holds until the release, so drags measure true distances.
  Vec2 target = renderer_ ? renderer_->UnliftPointer(engine_, screen) : screen;
  // A press at (400, 300) with its target at (400, 330) stores (0, 30), so a drag to (420, 310) is
  // sent as (420, 340).
  pressShift_ = target - screen;
  engine_.input.PushPointerMove(target);
  engine_.input.PushPointerDown(target);
}

void SdlApp::Release(Vec2 screen) {
  engine_.input.PushPointerUp(screen + pressShift_);
  // Cleared so that hover moves after the release are not shifted.
  pressShift_ = {};
}

void SdlApp::HandleEvent(const SDL_Event& event) {
  Input& input = engine_.input;
  switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      Notify(AppEvent::Quit);
      running_ = false;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      SetPaused(true);
      Notify(AppEvent::Background);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      // Each resuming event checks the other reasons to stay paused, so time runs again only when
      // the window is both focused and not minimised.
      SetPaused(!focused_ || minimised_);
      Notify(AppEvent::Foreground);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          SetPaused(true);
          Notify(AppEvent::FocusLost);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          SetPaused(minimised_);
          Notify(AppEvent::FocusGained);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimised_ = true;
          SetPaused(true);
          Notify(AppEvent::Background);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          // These events also arrive for a window that was not minimised, for instance when it is
          // maximised. The check keeps Foreground from being sent without a Background before it.
          if (minimised_) {
            minimised_ = false;
            SetPaused(!focused_);
            Notify(AppEvent::Foreground);
          }
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      // Key repeats are dropped, so holding a key sends one back press or one fullscreen toggle.
      if (event.key.repeat) break;
      if (event.key.keysym.scancode == SDL_SCANCODE_F11) {
        ToggleFullscreen();
      } else if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE || event.key.keysym.scancode == SDL_SCANCODE_AC_BACK ||
                 event.key.keysym.sym == SDLK_AC_BACK) {
        input.PushBack();
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      input.PushPointerMove(WindowToScreen(event.motion.x, event.motion.y) + pressShift_);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      Press(WindowToScreen(event.button.x, event.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      Release(WindowToScreen(event.button.x, event.button.y));
      break;
    case SDL_MOUSEWHEEL: {
      if (!onWheel) break;
      float lines = event.wheel.preciseY;
      // With a flipped wheel direction SDL reports the opposite sign; negating it gives onWheel
      // one convention.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) lines = -lines;
      if (lines != 0) onWheel(lines);
      break;
    }
    case SDL_FINGERDOWN:
      if (fingerDown_) break;  // one pointer: later fingers are ignored
      fingerDown_ = true;
      finger_ = event.tfinger.fingerId;
      Press(FingerToScreen(event.tfinger.x, event.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      // Only the finger that pressed moves or releases the pointer. A second finger still down
      // when the first lifts does not take over; it has to touch again.
      if (fingerDown_ && event.tfinger.fingerId == finger_) {
        input.PushPointerMove(FingerToScreen(event.tfinger.x, event.tfinger.y) + pressShift_);
      }
      break;
    case SDL_FINGERUP:
      if (fingerDown_ && event.tfinger.fingerId == finger_) {
        fingerDown_ = false;
        Release(FingerToScreen(event.tfinger.x, event.tfinger.y));
      }
      break;
    default:
      break;
  }
}
