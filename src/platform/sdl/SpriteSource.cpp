#include "platform/sdl/SpriteSource.h"

#include "services/art/SpriteArt.h"

SpritePixels GetSpritePixels(std::string_view path) {
  static SpriteArt art;
  const Image& image = art.GetSpriteImage(path);
  SpritePixels pixels;
  pixels.width = image.width;
  pixels.height = image.height;
  pixels.rgba = image.rgba.empty() ? nullptr : image.rgba.data();
  pixels.known = SpriteArt::Has(path);
  return pixels;
}
