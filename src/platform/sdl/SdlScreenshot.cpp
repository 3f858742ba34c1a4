/*
 * Draws the scene tree into a surface in memory and saves it as a PNG. Each step of the
 * constructor needs the one before it, so a failure leaves renderer_ null, which makes Ok() false
 * and Render a no-op.
 */
#include "platform/sdl/SdlScreenshot.h"

#include "platform/Engine.h"
#include "platform/Log.h"

#include <SDL_image.h>

SdlScreenshot::SdlScreenshot(int width, int height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    Log::Warn("screenshot: no {}x{} surface: {}", width, height, SDL_GetError());
    return;
  }
  sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!sdlRenderer_) {
    Log::Warn("screenshot: no software renderer: {}", SDL_GetError());
    return;
  }
  renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_);
}

SdlScreenshot::~SdlScreenshot() {
  renderer_.reset();  // its textures belong to the SDL renderer
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  // The software renderer draws into surface_, so the surface is freed last.
  if (surface_) SDL_FreeSurface(surface_);
}

void SdlScreenshot::Render(Engine& engine) {
  if (!renderer_) return;
  renderer_->Draw(engine);
  // Presenting flushes the queued drawing into surface_, where SavePng reads it.
  SDL_RenderPresent(sdlRenderer_);
}

bool SdlScreenshot::SavePng(const std::string& path) const {
  if (!surface_) return false;
  if (IMG_SavePNG(surface_, path.c_str()) != 0) {
    Log::Warn("screenshot: cannot write '{}': {}", path, IMG_GetError());
    return false;
  }
  return true;
}

bool SaveScreenshot(Engine& engine, const std::string& path, int width, int height) {
  SdlScreenshot shot(width, height);
  if (!shot.Ok()) return false;
  shot.Render(engine);
  return shot.SavePng(path);
}
