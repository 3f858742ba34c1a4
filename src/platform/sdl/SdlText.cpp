/*
 * Turns styled text into textures and keeps the recently used ones, so a text drawn again in the
 * same style costs only a lookup. A request that misses the cache in Get goes to Make, which has
 * LayOut break the text into lines of single-style pieces, then paints shadow, outline and glyphs
 * onto one surface and uploads it. Measure runs the same LayOut without painting, so its size
 * matches the text block inside the texture. The SDL renderer must outlive this object, because
 * the textures belong to it.
 */
#include "platform/sdl/SdlText.h"

#include "platform/Log.h"
#include "platform/RichText.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Indexed by style bits, 1 for bold and 2 for italic, so 3 is both; the order must match the bits
// LayOut builds from a run.
constexpr const char* kFontFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                       "DejaVuSans-BoldOblique.ttf"};
constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 200;
// Font packs the outline into six bits of its key, so this limit must stay below 64.
constexpr int kMaxOutline = 16;

// Red goes in the top byte and alpha in the lowest, each clamped and rounded: (1, 0.5, 0, 1)
// becomes 0xFF8000FF.
uint32_t PackColor(Color c) {
  auto channel = [](float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255.0f)); };
  return channel(c.r) << 24 | channel(c.g) << 16 | channel(c.b) << 8 | channel(c.a);
}

SDL_Color ToSdl(Color c) {
  auto channel = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// A piece of one line in one style.
struct Piece {
  std::string text;
  int style = 0;
  Color color;
  // Counted from the line's own left edge; Make adds the alignment offset.
  int x = 0;
  int width = 0;
};
struct Line {
  std::vector<Piece> pieces;
  int width = 0;
};

// Straight-alpha "over" of src onto dst at (x, y), both ARGB8888, with the
// source's alpha scaled by `alpha` (0..255). Blitting onto a transparent
// surface through SDL would darken the anti-aliased edges.
void BlendOver(SDL_Surface* dst, SDL_Surface* src, int x, int y, int alpha) {
  for (int sy = 0; sy < src->h; ++sy) {
    int dy = y + sy;
    // Rows and columns outside dst are skipped, so glyphs that overhang the canvas are cropped
    // instead of written past its memory.
    if (dy < 0 || dy >= dst->h) continue;
    const auto* srow = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + sy * src->pitch);
    auto* drow = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch);
    for (int sx = 0; sx < src->w; ++sx) {
      int dx = x + sx;
      if (dx < 0 || dx >= dst->w) continue;
      uint32_t s = srow[sx];
      uint32_t sa = ((s >> 24) & 0xFF) * static_cast<uint32_t>(alpha) / 255;
      // Skipping transparent source pixels also keeps outA at 1 or more, which the division in mix
      // needs.
      if (sa == 0) continue;
      uint32_t d = drow[dx];
      uint32_t da = (d >> 24) & 0xFF;
      uint32_t outA = sa + da * (255 - sa) / 255;
      auto mix = [&](int shift) {
        uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        return (sc * sa + dc * da * (255 - sa) / 255) / outA;
      };
      drow[dx] = outA << 24 | mix(16) << 16 | mix(8) << 8 | mix(0);
    }
  }
}

// Takes ownership of the surface: it comes back unchanged or is freed after conversion, so the
// caller frees only the result. Null in, or a failed conversion, gives null.
SDL_Surface* ToArgb(SDL_Surface* surface) {
  if (!surface) return nullptr;
  if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  return converted;
}

}  // namespace

SdlText::SdlText(SDL_Renderer* renderer, size_t capacity)
    : renderer_(renderer), capacity_(std::max<size_t>(capacity, 1)) {
  if (TTF_Init() != 0) {
    Log::Warn("text: SDL_ttf did not start: {}", TTF_GetError());
    return;
  }
  // Without the regular font ready_ stays false, and Get and Measure give empty results at once.
  ready_ = Font(14, 0, 0) != nullptr;
}

SdlText::~SdlText() {
  for (auto& [key, slot] : entries_) {
    if (slot.texture.texture) SDL_DestroyTexture(slot.texture.texture);
  }
  // Fonts are closed while SDL_ttf is still running; a null entry is a failed open that Font
  // remembered.
  for (auto& [key, font] : fonts_) {
    if (font) TTF_CloseFont(font);
  }
  if (TTF_WasInit()) TTF_Quit();
}

// Colour alpha is left out, as Get sets it to 1 anyway. Outline and shadow settings count only
// when switched on, so leftover values in unused fields do not change the hash.
size_t SdlText::Hash(std::string_view text, const TextStyle& style) {
  size_t h = std::hash<std::string_view>{}(text);
  auto mix = [&h](uint64_t v) { h ^= std::hash<uint64_t>{}(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(static_cast<uint64_t>(style.pixelSize) << 32 | static_cast<uint32_t>(style.wrapWidth));
  mix(PackColor(style.color.WithAlpha(1)));
  mix(static_cast<uint64_t>(style.richText) | static_cast<uint64_t>(style.horizontal) << 1 |
      static_cast<uint64_t>(style.outline) << 3 | static_cast<uint64_t>(style.shadow) << 4);
  if (style.outline) mix(static_cast<uint64_t>(PackColor(style.outlineColor)) << 8 | static_cast<uint8_t>(style.outlinePixels));
  if (style.shadow) {
    mix(PackColor(style.shadowColor));
    mix(static_cast<uint64_t>(static_cast<uint32_t>(style.shadowX)) << 32 | static_cast<uint32_t>(style.shadowY));
  }
  return h;
}

TTF_Font* SdlText::Font(int pixelSize, int style, int outline) {
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  style = std::clamp(style, 0, 3);
  outline = std::clamp(outline, 0, kMaxOutline);
  // Clamping comes first so that the fields cannot overlap: style takes bits 0-1, outline bits
  // 2-7, size the rest. Size 14, outline 2, bold gives 3584 + 8 + 1 = 3593.
  int key = pixelSize << 8 | outline << 2 | style;
  if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
  std::string path = std::string(kFontDirectory) + kFontFiles[style];
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  // A missing bold or italic file falls back to the regular face, opened again as a separate font,
  // so each key owns the font it closes.
  if (!font && style != 0) font = TTF_OpenFont((std::string(kFontDirectory) + kFontFiles[0]).c_str(), pixelSize);
  if (!font) {
    Log::Warn("text: cannot open font '{}': {}", path, TTF_GetError());
  } else if (outline > 0) {
    TTF_SetFontOutline(font, outline);
  }
  // Failures are stored too, so a missing font is tried and logged once per key, not on every
  // text.
  fonts_[key] = font;
  return font;
}

const TextTexture* SdlText::Get(std::string_view text, const TextStyle& requested) {
  if (!ready_ || text.empty()) return nullptr;
  // The text's own alpha is applied when drawing, so fades share a texture.
  TextStyle style = requested;
  style.color.a = 1;
  if (auto found = entries_.find(KeyView{text, &style}); found != entries_.end()) {
    recent_.splice(recent_.begin(), recent_, found->second.recent);
    // A text whose Make failed keeps its empty slot, so it returns null without another try until
    // it is evicted.
    return found->second.texture.texture ? &found->second.texture : nullptr;
  }
  // Evicts from the least recently used end until there is room. The key that oldest points to
  // lives inside entries_, so the entry is erased only after the lookup. Pointers from earlier Get
  // calls to an evicted text are dead afterwards.
  while (entries_.size() >= capacity_ && !recent_.empty()) {
    const Key* oldest = recent_.back();
    recent_.pop_back();
    auto victim = entries_.find(KeyView{oldest->text, &oldest->style});
    if (victim != entries_.end()) {
      if (victim->second.texture.texture) SDL_DestroyTexture(victim->second.texture.texture);
      entries_.erase(victim);
    }
  }
  auto [slot, inserted] = entries_.emplace(Key{std::string(text), style}, Slot{});
  slot->second.texture = Make(text, style);
  recent_.push_front(&slot->first);
  slot->second.recent = recent_.begin();
  return slot->second.texture.texture ? &slot->second.texture : nullptr;
}

struct SdlText::Layout {
  std::vector<Line> lines;
  int lineSkip = 0;
  int blockWidth = 0;
  int blockHeight = 0;
};

// Fills layout for Measure and Make; false means that there is no regular font to take the line
// metrics from.
bool SdlText::LayOut(std::string_view text, const TextStyle& style, Layout& layout) {
  TTF_Font* regular = Font(style.pixelSize, 0, 0);
  if (!regular) return false;
  std::vector<Line>& lines = layout.lines;
  // Starts with one empty line, so lines.back() is valid throughout.
  lines.assign(1, Line{});

  // Style runs, then words laid into lines no wider than the wrap width.
  std::vector<TextRun> runs;
  if (style.richText) {
    runs = ParseRichText(text, style.color.WithAlpha(1));
  } else {
    runs.push_back({std::string(text), style.color.WithAlpha(1), false, false});
  }
  auto measure = [&](const std::string& piece, int fontStyle) {
    int w = 0, h = 0;
    TTF_Font* font = Font(style.pixelSize, fontStyle, 0);
    if (font && !piece.empty()) TTF_SizeUTF8(font, piece.c_str(), &w, &h);
    return w;
  };
  auto append = [&](Line& line, std::string_view word, int fontStyle, Color color) {
    // Neighbouring words of equal style and colour join one piece, so they are measured and
    // rendered as a single string.
    if (!line.pieces.empty() && line.pieces.back().style == fontStyle && line.pieces.back().color == color) {
      line.pieces.back().text.append(word);
    } else {
      line.pieces.push_back({std::string(word), fontStyle, color, 0, 0});
    }
  };
  auto lineWidth = [&](const Line& line) {
    int width = 0;
    for (const Piece& piece : line.pieces) width += measure(piece.text, piece.style);
    return width;
  };
  for (const TextRun& run : runs) {
    int fontStyle = (run.bold ? 1 : 0) | (run.italic ? 2 : 0);
    std::string_view rest = run.text;
    while (!rest.empty()) {
      if (rest.front() == '\n') {
        lines.emplace_back();
        rest.remove_prefix(1);
        continue;
      }
      size_t end = rest.find_first_of(" \n");
      size_t wordLength = end == std::string_view::npos ? rest.size() : end;
      if (wordLength == 0) {  // a space
        // With wrapping on, spaces at the start of a line are dropped; without it they are kept as
        // indentation.
        if (!lines.back().pieces.empty() || style.wrapWidth <= 0) append(lines.back(), " ", fontStyle, run.color);
        rest.remove_prefix(1);
        continue;
      }
      std::string_view word = rest.substr(0, wordLength);
      // A word wider than the wrap width is not split: on an empty line this test is skipped and
      // the word overflows. With a wrap width of 100, a line of 65 and a word of 50 make 115, so
      // the word starts a new line.
      if (style.wrapWidth > 0 && !lines.back().pieces.empty()) {
        int width = lineWidth(lines.back()) + measure(std::string(word), fontStyle);
        if (width > style.wrapWidth) {
          // The space that ended the line goes with it.
          Line& full = lines.back();
          if (!full.pieces.empty() && full.pieces.back().text.ends_with(' ')) full.pieces.back().text.pop_back();
          lines.emplace_back();
        }
      }
      append(lines.back(), word, fontStyle, run.color);
      rest.remove_prefix(wordLength);
    }
  }

  int lineSkip = TTF_FontLineSkip(regular);
  int fontHeight = TTF_FontHeight(regular);
  int blockWidth = 0;
  // Positions are computed after wrapping, because later words lengthen pieces and a break can
  // trim a space. A piece trimmed to nothing measures 0.
  for (Line& line : lines) {
    int x = 0;
    for (Piece& piece : line.pieces) {
      piece.width = measure(piece.text, piece.style);
      piece.x = x;
      x += piece.width;
    }
    line.width = x;
    blockWidth = std::max(blockWidth, x);
  }
  // The last line counts its font height, not a full skip: three lines with skip 20 and height 18
  // make 2 * 20 + 18 = 58.
  int blockHeight = lineSkip * (static_cast<int>(lines.size()) - 1) + fontHeight;
  layout.lineSkip = lineSkip;
  layout.blockWidth = blockWidth;
  layout.blockHeight = blockHeight;
  return true;
}

// Gives the size without outline or shadow, and zero when nothing has width, such as a text of
// line breaks only.
Vec2 SdlText::Measure(std::string_view text, const TextStyle& style) {
  Layout layout;
  if (!ready_ || text.empty() || !LayOut(text, style, layout) || layout.blockWidth <= 0) return {};
  return {static_cast<float>(layout.blockWidth), static_cast<float>(layout.blockHeight)};
}

TextTexture SdlText::Make(std::string_view text, const TextStyle& style) {
  TextTexture result;
  Layout layout;
  if (!LayOut(text, style, layout) || layout.blockWidth <= 0) return result;
  const std::vector<Line>& lines = layout.lines;
  const int lineSkip = layout.lineSkip;
  const int blockWidth = layout.blockWidth;
  const int blockHeight = layout.blockHeight;

  int pad = style.outline ? std::clamp(style.outlinePixels, 1, kMaxOutline) : 0;
  int shadowX = style.shadow ? style.shadowX : 0;
  int shadowY = style.shadow ? style.shadowY : 0;
  // The text moves right or down only for a shadow cast left or up: with pad 2 and shadowX -3 it
  // starts at 5, and the canvas is 2 * 2 + 3 = 7 wider than the block.
  int left = pad + std::max(0, -shadowX);
  int top = pad + std::max(0, -shadowY);
  int width = blockWidth + 2 * pad + std::abs(shadowX);
  int height = blockHeight + 2 * pad + std::abs(shadowY);
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!canvas) {
    Log::Warn("text: no surface for a {}x{} text: {}", width, height, SDL_GetError());
    return result;
  }
  SDL_FillRect(canvas, nullptr, 0);

  // Shadow, then outline, then the text itself, line by line.
  auto drawLayer = [&](int outline, int dx, int dy, const Color* override) {
    for (size_t i = 0; i < lines.size(); ++i) {
      const Line& line = lines[i];
      // 0 is left, 1 centre, anything else right: a line of 120 in a block of 200 starts at 0, 40
      // or 80.
      int offset = style.horizontal == 0 ? 0 : style.horizontal == 1 ? (blockWidth - line.width) / 2 : blockWidth - line.width;
      for (const Piece& piece : line.pieces) {
        if (piece.text.empty()) continue;
        TTF_Font* font = Font(style.pixelSize, piece.style, outline);
        if (!font) continue;
        Color color = override ? *override : piece.color;
        // Glyphs are rendered opaque and the layer's alpha is applied once, in BlendOver.
        SDL_Surface* glyphs = ToArgb(TTF_RenderUTF8_Blended(font, piece.text.c_str(), ToSdl(color.WithAlpha(1))));
        if (!glyphs) continue;
        int alpha = static_cast<int>(std::lround(Clamp01(color.a) * 255.0f));
        // An outlined glyph surface is larger by the outline on each side, so it is shifted back
        // by that much to sit around the plain glyphs.
        BlendOver(canvas, glyphs, left + offset + piece.x + dx - outline, top + static_cast<int>(i) * lineSkip + dy - outline,
                  alpha);
        SDL_FreeSurface(glyphs);
      }
    }
  };
  // The order matters, as each layer covers the one before. Shadow and outline alpha are baked
  // into the texture here.
  if (style.shadow) drawLayer(0, shadowX, shadowY, &style.shadowColor);
  if (style.outline) drawLayer(pad, 0, 0, &style.outlineColor);
  drawLayer(0, 0, 0, nullptr);

  result.texture = SDL_CreateTextureFromSurface(renderer_, canvas);
  SDL_FreeSurface(canvas);
  if (!result.texture) {
    Log::Warn("text: no texture: {}", SDL_GetError());
    return result;
  }
  SDL_SetTextureBlendMode(result.texture, SDL_BLENDMODE_BLEND);
  result.width = width;
  result.height = height;
  // Tells the caller where the text block lies inside the larger texture, so it can align by the
  // text and not by its outline or shadow.
  result.textX = left;
  result.textY = top;
  result.textWidth = blockWidth;
  result.textHeight = blockHeight;
  return result;
}
