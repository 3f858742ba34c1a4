#pragma once
// Draws the scene tree with an SDL renderer (a window's or a software one on
// a surface for screenshots).
//
// World   nodes with a SpriteRenderer outside any canvas, through the main
//         camera (Input::MainCamera(), else the first camera in the tree).
//         A sprite is its picture at kPixelsPerUnit picture pixels per world
//         unit times the node's scale, standing on its pivot: the feet line
//         for "Battle/Unit/..." art, the ground line for "Battle/Base/...",
//         the centre for everything else. The lane's depth z is drawn as
//         height: world y += z * depthLift, so a unit further back (larger z)
//         stands higher up; and as order: lower sortingOrder first, then the
//         larger depth first (further back is behind), then tree order. A node
//         turned to face -x (a quarter turn about y) is drawn mirrored, as is
//         one with a negative x scale or flipX; a turn about z rotates it.
// UI      every root canvas (CanvasFit.h places them), lower sortingOrder
//         first; inside a canvas in tree order, a node before its children:
//         UIImage (its sprite stretched over the rectangle, or a plain
//         rectangle of its colour without one; fillAmount below 1 shows the
//         left part), then UIText (SdlText.h), then the children.
// World UI  rectangles with a UIImage or UIText outside any canvas (the
//         lane's numbers and health bars) are laid out like canvas nodes but
//         in world units, drawn through the camera with the same depth lift,
//         over every sprite (as if their sortingOrder were kWorldUIOrder).
// Particles the live particles of a node's ParticleEmitter, each its white
//         particle picture tinted by the particle's colour, alpha-blended or
//         added; in the lane through the camera at the emitter's
//         sortingOrder and depth, on a canvas in tree order like an image.
// Inactive nodes and everything below them are not drawn; components with
// enabled false are skipped. Colours tint, their alpha fades.
#include "platform/Math.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SdlTextures.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class Camera;
class Engine;
class Node;

class SdlRenderer {
 public:
  // Picture pixels per world unit: a 192-pixel unit picture is 1.6 units
  // high, as the battle's colliders are sized.
  static constexpr float kPixelsPerUnit = 120.0f;
  // Lane backgrounds are drawn larger, so one covers the view.
  static constexpr float kBackgroundPixelsPerUnit = 26.0f;
  static constexpr int kWorldUIOrder = 1000;
  static constexpr float kDefaultDepthLift = 0.45f;

  struct Settings {
    Vec2 designResolution{1280, 720};
    float depthLift = kDefaultDepthLift;
    Color clearColor = Color::FromBytes(24, 28, 36);
  };
  struct Stats {
    int sprites = 0;
    int images = 0;
    int texts = 0;
    int particles = 0;
  };

  explicit SdlRenderer(SDL_Renderer* renderer);
  SdlRenderer(SDL_Renderer* renderer, Settings settings);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  SDL_Renderer* Handle() const { return renderer_; }
  Settings& GetSettings() { return settings_; }
  // The output in pixels, which are the engine's screen units.
  Vec2 OutputSize() const;
  // Tells the engine the screen size and fits its root canvases to it; the
  // loop calls this before each step and Draw again before drawing.
  void FitToScreen(Engine& engine);
  // Clears and draws the whole tree; the caller presents.
  void Draw(Engine& engine);
  const Stats& LastStats() const { return stats_; }
  // Where the engine's hit test must look for a press at `screen`. The
  // depth lift draws a picture higher or lower than its collider, so a press
  // on a lifted picture of a tappable thing (a collider on the camera's
  // event layers) is moved onto its collider; over the UI, or where no such
  // picture is, the point stays as it is.
  Vec2 UnliftPointer(Engine& engine, Vec2 screen);

  // A text straight on the output, its upper left corner at a pixel (the
  // frame-time display and other developer aids), outlined in black.
  void DrawOverlayText(std::string_view text, int x, int y, int pixelSize, Color color);

  SdlText& Text() { return text_; }
  SdlTextures& Textures() { return textures_; }

  // Where a sprite stands: fractions of its picture from the lower left.
  static Vec2 SpritePivot(std::string_view path);
  // Picture pixels per world unit of a sprite path.
  static float SpritePixelsPerUnit(std::string_view path);
  // World text sizes snap to these pixel sizes (a text that grows in a tween
  // reuses a few textures instead of making one per frame).
  static int SnapPixelSize(float pixels);

 private:
  struct WorldItem {
    Node* node;
    int sortingOrder;
    float depth;
    int sequence;
    enum class Kind : uint8_t { Sprite, Rect, Particles } kind;
  };
  // From a node's world space to output pixels (y down): the screen for
  // canvases, the camera (with the depth lift) for the world.
  struct Mapping {
    const Camera* camera = nullptr;  // null: canvas space is screen space
    Vec2 screen;
    float depthLift = 0;
    Vec2 ToPixels(Vec3 world) const;
  };

  const Camera* WorldCamera(Engine& engine) const;
  void CollectWorld(Node* node);
  void CollectCanvases(Node* node);
  void DrawWorld(const Camera* camera, Vec2 screen);
  void DrawSprite(const WorldItem& item, const Camera* camera, Vec2 screen);
  void DrawCanvasNode(Node* node, float canvasScale, const Mapping& mapping);
  // One rectangle node's image and text; pixelScale is output pixels per
  // unit of its own rectangle, for the size of its text.
  void DrawRectNode(Node* node, float pixelScale, bool snapText, const Mapping& mapping);
  void DrawUISprite(Node* node, const Mapping& mapping);
  // The live particles of the node's emitter; unitPixels is output pixels
  // per unit of their sizes.
  void DrawParticles(Node* node, const Mapping& mapping);
  // Draws the part `source` of a texture over a rectangle of the node's own
  // space, through its world transform and the mapping.
  void DrawLocalQuad(const Node& node, const SpriteTexture& texture, const SDL_Rect* source, Rect local, Color color,
                     const Mapping& mapping);
  void DrawText(Node* node, float pixelScale, bool snapText, const Mapping& mapping);
  void Copy(const SpriteTexture& texture, const SDL_Rect* source, const SDL_FRect& target, float degrees,
            const SDL_FPoint* center, bool mirrored, Color color);

  SDL_Renderer* renderer_;
  bool software_ = false;
  Settings settings_;
  SdlTextures textures_;
  SdlText text_;
  Stats stats_;
  std::vector<WorldItem> world_;
  std::vector<Node*> canvases_;
};
