#pragma once
// One frame of the scene tree drawn into a memory surface with SDL's
// software renderer, and written as a PNG (SDL2_image). Needs no window and
// no display: screenshots for tests, docs and --screenshot.
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <memory>
#include <string>

class Engine;

class SdlScreenshot {
 public:
  SdlScreenshot(int width = 1280, int height = 720);
  ~SdlScreenshot();
  SdlScreenshot(const SdlScreenshot&) = delete;
  SdlScreenshot& operator=(const SdlScreenshot&) = delete;

  bool Ok() const { return renderer_ != nullptr; }
  // Fits the tree's canvases to this size and draws it.
  void Render(Engine& engine);
  // False (with a log line) when the file cannot be written.
  bool SavePng(const std::string& path) const;
  // The pixels drawn last (ARGB8888).
  SDL_Surface* Surface() const { return surface_; }
  SdlRenderer* Renderer() const { return renderer_.get(); }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
};

// Draws the tree at that size and writes it to path in one go.
bool SaveScreenshot(Engine& engine, const std::string& path, int width = 1280, int height = 720);
