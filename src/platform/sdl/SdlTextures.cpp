/*
 * Uploads sprite pictures as SDL textures on first request and keeps them by path, beside a
 * bounded cache of copies already scaled to a drawn size. Get fills the first cache. ScaledCopy
 * takes an entry that Get returned, keys the copy by its texture pointer, has MakeScaled render it
 * and lets TrimScaled drop the oldest ones. Those pointers stay usable as keys because sprite
 * textures are destroyed only in the destructor.
 */
#include "platform/sdl/SdlTextures.h"

#include "platform/Log.h"
#include "platform/sdl/SpriteSource.h"

namespace {
bool IsOpaque(const SpritePixels& pixels) {
  const size_t count = static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height);
  for (size_t i = 0; i < count; ++i) {
    // Alpha is the fourth byte of a pixel, so pixel 2 is tested at byte 11.
    if (pixels.rgba[i * 4 + 3] != 255) return false;
  }
  return true;
}
}  // namespace

SdlTextures::SdlTextures(SDL_Renderer* renderer) : renderer_(renderer) {
  white_.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (white_.texture) {
    // All four bytes are equal, so the byte order of the integer does not matter.
    const uint32_t pixel = 0xFFFFFFFFu;
    SDL_UpdateTexture(white_.texture, nullptr, &pixel, 4);
    SDL_SetTextureBlendMode(white_.texture, SDL_BLENDMODE_BLEND);
    white_.width = white_.height = 1;
  } else {
    Log::Warn("renderer: no white texture: {}", SDL_GetError());
  }
}

// SDL frees a renderer's textures together with it, so this must run while the renderer still
// exists.
SdlTextures::~SdlTextures() {
  for (auto& [key, copy] : scaled_) {
    if (copy.texture) SDL_DestroyTexture(copy.texture);
  }
  for (auto& [path, texture] : textures_) {
    if (texture.texture) SDL_DestroyTexture(texture.texture);
  }
  if (white_.texture) SDL_DestroyTexture(white_.texture);
}

const SpriteTexture* SdlTextures::Get(std::string_view path) {
  if (auto found = textures_.find(path); found != textures_.end()) {
    // A path that failed before is stored with a null texture, so it is neither tried nor logged
    // again.
    return found->second.texture ? &found->second : nullptr;
  }
  SpriteTexture made;
  SpritePixels pixels = GetSpritePixels(path);
  if (pixels.rgba && pixels.width > 0 && pixels.height > 0) {
    made.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
    if (made.texture) {
      SDL_UpdateTexture(made.texture, nullptr, pixels.rgba, pixels.width * 4);
      // An opaque picture (a background) is copied, not blended: the same
      // pixels, at a fraction of the software renderer's cost.
      made.opaque = IsOpaque(pixels);
      made.sprite = true;
      SDL_SetTextureBlendMode(made.texture, made.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      made.width = pixels.width;
      made.height = pixels.height;
    }
  }
  if (!made.texture) Log::Warn("renderer: no texture for sprite '{}': {}", path, SDL_GetError());
  // Failures are stored too. Map entries keep their address when others are added, so the returned
  // pointer stays good.
  auto [slot, inserted] = textures_.emplace(std::string(path), made);
  return slot->second.texture ? &slot->second : nullptr;
}

SDL_Texture* SdlTextures::ScaledCopy(const SpriteTexture& texture, int width, int height, bool mirrored) {
  if (!texture.texture || !texture.sprite || width <= 0 || height <= 0) return nullptr;
  // The limit is 6,291,456 pixels: 2560 x 1440 fits, 3840 x 2160 does not. One copy can thus fill
  // at most a quarter of the budget.
  if (static_cast<size_t>(width) * static_cast<size_t>(height) > kScaledPixelBudget / 4) return nullptr;
  ScaledKey key{texture.texture, width, height, mirrored};
  auto found = scaled_.find(key);
  if (found == scaled_.end()) {
    // First sight of this size: remembered, drawn directly.
    scaledRecent_.push_front(key);
    scaled_.emplace(key, Scaled{nullptr, scaledRecent_.begin()});
    TrimScaled();
    return nullptr;
  }
  // Splicing moves the list node without invalidating the iterator stored in the map.
  scaledRecent_.splice(scaledRecent_.begin(), scaledRecent_, found->second.recent);
  if (!found->second.texture) {
    found->second.texture = MakeScaled(texture, width, height, mirrored);
    // A copy that could not be made adds no pixels and is tried again at the next request.
    if (found->second.texture) scaledPixels_ += static_cast<size_t>(width) * static_cast<size_t>(height);
    TrimScaled();
  }
  // Trimming may erase entries, so the old iterator is not used after it.
  auto again = scaled_.find(key);
  return again != scaled_.end() ? again->second.texture : nullptr;
}

SDL_Texture* SdlTextures::MakeScaled(const SpriteTexture& texture, int width, int height, bool mirrored) {
  SDL_Texture* made = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!made) return nullptr;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, made) != 0) {
    SDL_DestroyTexture(made);
    return nullptr;
  }
  // Straight copies of the picture's pixels, alpha included.
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_NONE);
  // A new target's contents are undefined, so it is cleared to transparent first.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetTextureBlendMode(texture.texture, &mode);
  SDL_SetTextureBlendMode(texture.texture, SDL_BLENDMODE_NONE);
  // A tint or fade left from an earlier draw would otherwise be baked into the copy.
  SDL_SetTextureColorMod(texture.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture.texture, 255);
  SDL_RenderCopyEx(renderer_, texture.texture, nullptr, nullptr, 0, nullptr,
                   mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  SDL_SetTextureBlendMode(texture.texture, mode);
  SDL_SetRenderTarget(renderer_, previous);
  SDL_SetTextureBlendMode(made, texture.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return made;
}

void SdlTextures::TrimScaled() {
  // Remembered sizes count too, so the list stays short.
  while (!scaledRecent_.empty() && (scaledPixels_ > kScaledPixelBudget || scaledRecent_.size() > 512)) {
    // Copied, because pop_back destroys the list's own key.
    ScaledKey oldest = scaledRecent_.back();
    scaledRecent_.pop_back();
    auto found = scaled_.find(oldest);
    if (found == scaled_.end()) continue;
    // Sizes merely remembered have no texture and were never added to the pixel count.
    if (found->second.texture) {
      SDL_DestroyTexture(found->second.texture);
      scaledPixels_ -= static_cast<size_t>(oldest.width) * static_cast<size_t>(oldest.height);
    }
    scaled_.erase(found);
  }
}
