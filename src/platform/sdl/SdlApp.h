#pragma once
// The desktop window and its frame loop.
//
// Window   resizable, starts at 1280 x 720; F11 switches fullscreen (the
//          desktop's resolution) on and off.
// Loop     one frame per display refresh (vsync; without vsync the loop
//          sleeps to about 60 frames per second). Each frame measures its
//          real time, caps it at the engine's maximum step (a stalled frame
//          must not teleport units) and steps the engine in steps of at most
//          1/30 s, so game logic never runs slower than 30 steps a second of
//          game time; then it draws the tree and presents.
// Pause    while the window is minimised or has lost focus, the time scale
//          is 0; coming back restores the scale it had, unless the game
//          changed it meanwhile.
// Saving   onLifecycle hears focus loss, going to the background, coming back
//          and quitting; the game writes its pending save there.
// Input    the left mouse button and the first finger of a touch screen are
//          the pointer; Escape and the Android back key are the back key.
//          Positions go to the engine in its screen units (pixels of the
//          drawing surface, origin at the lower left); a press on a lane
//          picture drawn lifted by its depth is moved onto its collider
//          (SdlRenderer::UnliftPointer).
#include "platform/Math.h"
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

class Engine;

enum class AppEvent { FocusLost, FocusGained, Background, Foreground, Quit };

struct SdlAppOptions {
  std::string title = "Pebblekin";
  int width = 1280;
  int height = 720;
  bool vsync = true;
  bool showFps = false;  // frame time and rate in the upper left corner
};

class SdlApp {
 public:
  static constexpr float kLogicStep = 1.0f / 30.0f;

  explicit SdlApp(Engine& engine, SdlAppOptions options = {});
  ~SdlApp();
  SdlApp(const SdlApp&) = delete;
  SdlApp& operator=(const SdlApp&) = delete;

  // False when no window or renderer could be made (logged).
  bool Ok() const { return renderer_ != nullptr; }
  // Runs frames until the window is closed or Quit is called.
  int Run();
  // One frame that lasted rawSeconds: events, steps, drawing. False once
  // the loop should end.
  bool Frame(float rawSeconds);
  void Quit() { running_ = false; }
  void ToggleFullscreen();
  bool IsPaused() const { return paused_; }

  // Splits a frame's real time into logic steps: the time capped at
  // maximumStep, cut into equal steps of at most kLogicStep. Returns the
  // number of steps and their length.
  static int SplitFrame(float rawSeconds, float maximumStep, float* step);

  // Handles one SDL event (Frame does this for the queue; tests feed events).
  void HandleEvent(const SDL_Event& event);

  std::function<void(AppEvent)> onLifecycle;
  // Once, right after the first frame was presented.
  std::function<void()> onFirstFrame;
  // The mouse wheel, in lines (positive: away from the player, "up").
  std::function<void(float)> onWheel;

  SdlRenderer& Renderer() { return *renderer_; }
  SDL_Window* Window() const { return window_; }
  // Seconds from construction to the end of the first presented frame.
  double FirstFrameSeconds() const { return firstFrameSeconds_; }

 private:
  void SetPaused(bool paused);
  void Notify(AppEvent event);
  Vec2 WindowToScreen(int x, int y) const;
  Vec2 FingerToScreen(float x, float y) const;
  void Press(Vec2 screen);
  void Release(Vec2 screen);
  void DrawFps(float rawSeconds);

  Engine& engine_;
  SdlAppOptions options_;
  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  bool hasVsync_ = false;
  bool running_ = true;
  bool focused_ = true;
  bool minimised_ = false;
  bool paused_ = false;
  float scaleBeforePause_ = 1;
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
  Vec2 pressShift_;  // from the pointer to where the press went, while held
  Uint64 created_ = 0;
  double firstFrameSeconds_ = -1;
  // The frame-time readout (FPSDisplay's arithmetic on presented frames).
  float smoothedFrame_ = 1.0f / 60.0f;
  int fpsCounter_ = 0;
  std::string fpsText_;
};
