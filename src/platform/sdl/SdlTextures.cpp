#include "platform/sdl/SdlTextures.h"

#include "platform/Log.h"
#include "platform/sdl/SpriteSource.h"

SdlTextures::SdlTextures(SDL_Renderer* renderer) : renderer_(renderer) {
  white_.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (white_.texture) {
    const uint32_t pixel = 0xFFFFFFFFu;
    SDL_UpdateTexture(white_.texture, nullptr, &pixel, 4);
    SDL_SetTextureBlendMode(white_.texture, SDL_BLENDMODE_BLEND);
    white_.width = white_.height = 1;
  } else {
    Log::Warn("renderer: no white texture: {}", SDL_GetError());
  }
}

SdlTextures::~SdlTextures() {
  for (auto& [path, texture] : textures_) {
    if (texture.texture) SDL_DestroyTexture(texture.texture);
  }
  if (white_.texture) SDL_DestroyTexture(white_.texture);
}

const SpriteTexture* SdlTextures::Get(std::string_view path) {
  if (auto found = textures_.find(path); found != textures_.end()) {
    return found->second.texture ? &found->second : nullptr;
  }
  SpriteTexture made;
  SpritePixels pixels = GetSpritePixels(path);
  if (pixels.rgba && pixels.width > 0 && pixels.height > 0) {
    made.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
    if (made.texture) {
      SDL_UpdateTexture(made.texture, nullptr, pixels.rgba, pixels.width * 4);
      SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
      made.width = pixels.width;
      made.height = pixels.height;
    }
  }
  if (!made.texture) Log::Warn("renderer: no texture for sprite '{}': {}", path, SDL_GetError());
  auto [slot, inserted] = textures_.emplace(std::string(path), made);
  return slot->second.texture ? &slot->second : nullptr;
}
