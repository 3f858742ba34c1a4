#pragma once
// Sprite textures by resource path: each path's picture comes from the
// game's procedural art, is uploaded once and kept for the renderer's life.
// An unknown path shows the art's placeholder, never nothing.
#include <SDL.h>

#include <string>
#include <string_view>
#include <unordered_map>

struct SpriteTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
};

class SdlTextures {
 public:
  explicit SdlTextures(SDL_Renderer* renderer);
  ~SdlTextures();
  SdlTextures(const SdlTextures&) = delete;
  SdlTextures& operator=(const SdlTextures&) = delete;

  // Null only when the texture could not be made at all (logged once).
  const SpriteTexture* Get(std::string_view path);
  // A 1 x 1 white texture, tinted for plain rectangles.
  const SpriteTexture* White() const { return &white_; }
  size_t CachedCount() const { return textures_.size(); }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  SDL_Renderer* renderer_;
  SpriteTexture white_;
  std::unordered_map<std::string, SpriteTexture, Hash, std::equal_to<>> textures_;
};
