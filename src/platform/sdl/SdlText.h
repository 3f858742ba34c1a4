#pragma once
// Texts for the renderer: the DejaVu fonts through SDL2_ttf, rich-text colour
// and style runs (RichText.h), word wrap to a width, an outline and a drop
// shadow. Each distinct text becomes one texture, kept in a cache bounded by
// count that drops the least recently used one first.
//
// Colours are baked into the texture except the text's own alpha, which the
// renderer applies when it draws (fades do not make new textures).
#include "platform/Graphics.h"
#include "platform/Math.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

// Everything that decides a text's pixels. Sizes and offsets are pixels.
struct TextStyle {
  int pixelSize = 14;
  Color color = Color::White();  // alpha ignored
  bool richText = true;
  int wrapWidth = 0;  // 0: one line per line break
  int horizontal = 1;  // line alignment inside the block: 0 left, 1 centre, 2 right
  bool outline = false;
  Color outlineColor = Color::Black();
  int outlinePixels = 1;
  bool shadow = false;
  Color shadowColor = Color::Black();
  int shadowX = 1;  // right
  int shadowY = 1;  // down

  bool operator==(const TextStyle&) const = default;
};

struct TextTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;   // the texture's size in pixels
  int height = 0;
  int textX = 0;   // where the text's own box starts in it (outline and
  int textY = 0;   // shadow need a margin)
  int textWidth = 0;
  int textHeight = 0;
};

class SdlText {
 public:
  static constexpr const char* kFontDirectory = "/usr/share/fonts/truetype/dejavu/";
  static constexpr size_t kDefaultCapacity = 512;

  explicit SdlText(SDL_Renderer* renderer, size_t capacity = kDefaultCapacity);
  ~SdlText();
  SdlText(const SdlText&) = delete;
  SdlText& operator=(const SdlText&) = delete;

  // False when the fonts could not be opened (texts are then not drawn).
  bool Ready() const { return ready_; }
  // The texture of this text, made on first use; null for an empty text or
  // without fonts.
  const TextTexture* Get(std::string_view text, const TextStyle& style);
  // The size of the text's own box in pixels (no outline or shadow), laid
  // out as Get would; zero for an empty text or without fonts.
  Vec2 Measure(std::string_view text, const TextStyle& style);
  size_t CachedCount() const { return entries_.size(); }
  size_t Capacity() const { return capacity_; }

 private:
  struct Key {
    std::string text;
    TextStyle style;
  };
  struct KeyView {
    std::string_view text;
    const TextStyle* style;
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(const Key& key) const { return Hash(key.text, key.style); }
    size_t operator()(const KeyView& key) const { return Hash(key.text, *key.style); }
  };
  struct KeyEqual {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      return View(a).text == View(b).text && *View(a).style == *View(b).style;
    }
    static KeyView View(const Key& key) { return {key.text, &key.style}; }
    static KeyView View(const KeyView& key) { return key; }
  };
  struct Slot {
    TextTexture texture;
    std::list<const Key*>::iterator recent;
  };

  struct Layout;
  static size_t Hash(std::string_view text, const TextStyle& style);
  bool LayOut(std::string_view text, const TextStyle& style, Layout& layout);
  // style: 0 regular, 1 bold, 2 italic, 3 bold italic.
  TTF_Font* Font(int pixelSize, int style, int outline);
  TextTexture Make(std::string_view text, const TextStyle& style);

  SDL_Renderer* renderer_;
  size_t capacity_;
  bool ready_ = false;
  std::map<int, TTF_Font*> fonts_;  // by size, style and outline
  std::unordered_map<Key, Slot, KeyHash, KeyEqual> entries_;
  std::list<const Key*> recent_;  // most recently used first
};
