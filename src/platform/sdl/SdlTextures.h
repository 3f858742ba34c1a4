#pragma once
// Sprite textures by resource path: each path's picture comes from the
// game's procedural art, is uploaded once and kept for the renderer's life.
// An unknown path shows the art's placeholder, never nothing.
#include <SDL.h>

#include <string>
#include <string_view>
#include <functional>
#include <list>
#include <unordered_map>

struct SpriteTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  bool opaque = false;  // every pixel fully opaque: copied, not blended
  bool sprite = false;  // one of the kept sprite textures (lives as long as the cache)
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

  // The software renderer scales and mirrors pictures slowly, so a sprite
  // drawn unrotated at the same size (and mirroring) frame after frame (a
  // background, a walking unit) is drawn from a copy made at that size: the
  // copy is made the second time a size is asked for, so sizes that change
  // every frame (a growing popup) make none. The copies are bounded by
  // their pixels, the least recently used going first. Null: draw directly.
  SDL_Texture* ScaledCopy(const SpriteTexture& texture, int width, int height, bool mirrored);
  size_t ScaledCount() const { return scaled_.size(); }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  SDL_Renderer* renderer_;
  SpriteTexture white_;
  std::unordered_map<std::string, SpriteTexture, Hash, std::equal_to<>> textures_;
  struct ScaledKey {
    SDL_Texture* source;
    int width;
    int height;
    bool mirrored;
    bool operator==(const ScaledKey&) const = default;
  };
  struct ScaledHash {
    size_t operator()(const ScaledKey& key) const {
      size_t h = std::hash<const void*>{}(key.source);
      h ^= std::hash<int>{}(key.width * 8191 + key.height * 2 + (key.mirrored ? 1 : 0)) + 0x9e3779b9 + (h << 6);
      return h;
    }
  };
  struct Scaled {
    SDL_Texture* texture = nullptr;  // null until asked for a second time
    std::list<ScaledKey>::iterator recent;
  };
  static constexpr size_t kScaledPixelBudget = 24u * 1024u * 1024u;
  SDL_Texture* MakeScaled(const SpriteTexture& texture, int width, int height, bool mirrored);
  void TrimScaled();
  std::unordered_map<ScaledKey, Scaled, ScaledHash> scaled_;
  std::list<ScaledKey> scaledRecent_;  // most recently used first
  size_t scaledPixels_ = 0;
};
