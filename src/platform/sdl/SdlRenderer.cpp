/*
 * Draws one frame of the node tree: first the world as its camera sees it, then the canvases on
 * top. Draw fits the canvases to the output, gathers world items from the scene and persistent
 * roots, gives each its depth, sorts and paints them, and then paints the canvases by sorting
 * order. Rectangles, images and text pass through DrawLocalQuad, which measures them in pixels
 * with a Mapping, and on to Copy, which picks the SDL call. Positions have y running up until they
 * are flipped for SDL. World pictures are raised by their z times depthLift, and UnliftPointer
 * takes that shift back out of a pointer position.
 */
#include "platform/sdl/SdlRenderer.h"

#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/sdl/CanvasFit.h"
#include "services/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace {

// Clamping first keeps values outside 0 to 1 from wrapping round in the byte. 0.5 gives 127.5 and
// rounds to 128.
Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(Clamp01(value) * 255.0f)); }

// Colour, alpha and blend mode stay on the texture after a copy, so they are set again before each
// use. Without the opaque flag the blend mode is left as it was.
void Tint(SDL_Texture* texture, Color color, bool opaque = false) {
  SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
  SDL_SetTextureAlphaMod(texture, Channel(color.a));
  // An opaque picture is copied unless it is being faded.
  if (opaque) SDL_SetTextureBlendMode(texture, color.a < 1 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}



// Searches depth first, a node before its children, and the first camera found wins. An inactive
// node hides its whole subtree.
Camera* FindCamera(Node* node) {
  if (!node->ActiveInHierarchy()) return nullptr;
  if (Camera* camera = node->Get<Camera>()) return camera;
  for (int i = 0; i < node->ChildCount(); ++i) {
    if (Camera* camera = FindCamera(node->Child(i))) return camera;
  }
  return nullptr;
}

// The camera's view: where a world point lands and how many pixels a world
// unit spans there. Without a camera, an orthographic view of half height 5
// at the origin.
struct View {
  // May be null, in which case the position becomes z = -10 and a point at z = 0 lies at depth 10.
  const Camera* camera = nullptr;
  Vec2 screen;
  Vec3 position;
  Quat rotation;

  View(const Camera* camera_, Vec2 screen_) : camera(camera_), screen(screen_) {
    if (camera && camera->GetNode()) {
      position = camera->GetNode()->Position();
      rotation = camera->GetNode()->Rotation();
    } else {
      position = {0, 0, -10};
    }
  }
  // The result still has y running up from the lower edge; callers subtract it from the screen
  // height. Without a camera on 1280 x 720 a unit is 72 pixels, so world (1, 1) lands at (712,
  // 432).
  Vec3 ToScreen(Vec3 world) const {
    if (camera) return camera->WorldToScreenPoint(world, screen);
    return {screen.x * 0.5f + world.x * UnitPixels(0), screen.y * 0.5f + world.y * UnitPixels(0), world.z - position.z};
  }
  // Turns the offset from the camera into the camera's own axes and takes z, so larger values lie
  // farther away.
  float Depth(Vec3 world) const { return rotation.Inverse().Rotate(world - position).z; }
  // An orthographic view ignores the depth: size 5 on 720 pixels gives 72. In perspective with a
  // 60 degree field, depth 10 sees a half height of about 5.77, so a unit is about 62 pixels. The
  // floor of 0.01 keeps points at or behind the camera from dividing by zero or turning negative.
  float UnitPixels(float depth) const {
    if (!camera) return screen.y / 10.0f;
    if (camera->orthographic) return camera->orthographicSize > 0 ? screen.y / (2 * camera->orthographicSize) : 0;
    float halfHeight = std::tan(camera->fieldOfView * 0.5f * kDegToRad) * std::max(depth, 0.01f);
    return halfHeight > 0 ? screen.y / (2 * halfHeight) : 0;
  }
};

// The horizontal and vertical alignment parts of a text alignment.
int HorizontalOf(TextAlignment alignment) { return static_cast<int>(alignment) % 3; }
// Both helpers rely on the enum listing its values row by row, three to a row: value 5 is row 1,
// column 2, which is middle right.
int VerticalOf(TextAlignment alignment) { return static_cast<int>(alignment) / 3; }  // 0 upper, 1 middle, 2 lower

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : SdlRenderer(renderer, Settings{}) {}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Settings settings)
    : renderer_(renderer), settings_(settings), textures_(renderer), text_(renderer) {
  world_.reserve(256);
  canvases_.reserve(16);
  SDL_RendererInfo info;
  // When the query fails the renderer counts as not software, and Copy then leaves the scaled
  // copies aside.
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() = default;

Vec2 SdlRenderer::OutputSize() const {
  int width = 0, height = 0;
  // The fallback and the lower bound of 1 keep later divisions by the screen size away from zero.
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return {1280, 720};
  return {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

void SdlRenderer::FitToScreen(Engine& engine) {
  Vec2 screen = OutputSize();
  // Draw reads the size back from the input, so pointer positions and drawing share one size
  // within the frame.
  engine.input.SetScreenSize(screen);
  CanvasFit::FitAll(engine.tree, screen, settings_.designResolution);
}

Vec2 SdlRenderer::SpritePivot(std::string_view path) {
  // Pivots are fractions of the picture measured from its lower left corner, so here the node's
  // position lies 8 percent above the lower edge.
  if (path.starts_with("Battle/Unit/")) return {0.5f, 0.08f};
  if (path.starts_with("Battle/Base/")) return {0.5f, 0.06f};
  return {0.5f, 0.5f};
}

float SdlRenderer::SpritePixelsPerUnit(std::string_view path) {
  return path.starts_with("Battle/Background/") ? kBackgroundPixelsPerUnit : kPixelsPerUnit;
}

// Picks the first size that reaches the request within 8 percent. 17 gives 16, since 16 * 1.08 is
// 17.28, while 17.5 gives 18; requests above the table get 128. A text whose scale changes
// smoothly thus needs few distinct textures.
int SdlRenderer::SnapPixelSize(float pixels) {
  static constexpr int kSizes[] = {6, 8, 10, 12, 14, 16, 18, 20, 24, 28, 32, 36, 40, 48, 56, 64, 72, 84, 96, 112, 128};
  for (int size : kSizes) {
    if (pixels <= size * 1.08f) return size;
  }
  return kSizes[std::size(kSizes) - 1];
}

Vec2 SdlRenderer::Mapping::ToPixels(Vec3 world) const {
  // Canvas coordinates are already screen pixels, so just the y axis is turned over.
  if (!camera) return {world.x, screen.y - world.y};
  View view(camera, screen);
  // The lift is added in world units before projection: at depthLift 0.5 a point with z = 4 is
  // drawn 2 units higher.
  world.y += world.z * depthLift;
  Vec3 onScreen = view.ToScreen(world);
  return {onScreen.x, screen.y - onScreen.y};
}

void SdlRenderer::Draw(Engine& engine) {
  stats_ = {};
  // Must come before ScreenSize is read and before the canvases are drawn, since it sets the size
  // and lays them out.
  FitToScreen(engine);
  Vec2 screen = engine.input.ScreenSize();
  const Color& clear = settings_.clearColor;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Channel(clear.r), Channel(clear.g), Channel(clear.b), 255);
  SDL_RenderClear(renderer_);

  const Camera* camera = WorldCamera(engine);

  world_.clear();
  CollectWorld(engine.tree.SceneRoot());
  CollectWorld(engine.tree.PersistentRoot());
  View view(camera, screen);
  // Depth comes from the node's true position, without the lift, so raising a picture does not
  // change what it covers.
  for (WorldItem& item : world_) item.depth = view.Depth(item.node->Position());
  DrawWorld(camera, screen);

  Mapping onScreen;
  onScreen.screen = screen;
  canvases_.clear();
  CollectCanvases(engine.tree.SceneRoot());
  CollectCanvases(engine.tree.PersistentRoot());
  // The stable sort leaves canvases of equal order as they were collected, scene before
  // persistent, so the later ones lie on top.
  std::stable_sort(canvases_.begin(), canvases_.end(),
                   [](Node* a, Node* b) { return a->Get<Canvas>()->sortingOrder < b->Get<Canvas>()->sortingOrder; });
  for (Node* canvas : canvases_) {
    float scale = std::abs(canvas->LossyScale().x);
    DrawCanvasNode(canvas, scale > 0 ? scale : 1.0f, onScreen);
  }
}

// --- world ---------------------------------------------------------------------

const Camera* SdlRenderer::WorldCamera(Engine& engine) const {
  // The input's main camera is preferred while its node is active; otherwise the scene and then
  // the persistent tree are searched. The result can still be null.
  const Camera* camera = engine.input.MainCamera();
  if (camera && camera->GetNode()->ActiveInHierarchy()) return camera;
  camera = FindCamera(engine.tree.SceneRoot());
  return camera ? camera : FindCamera(engine.tree.PersistentRoot());
}

namespace {
// The best hit so far, passed through the whole recursion and over both trees.
struct LiftedHit {
  float depth = 0;
  float lift = 0;  // world units the picture is drawn above its collider
  bool found = false;
};

// Tests the pointer against each collider's box moved up to where its picture is drawn, and keeps
// the one nearest the camera. On equal depth the first found stays. Inactive nodes and canvases
// are skipped with all their children.
void FindLiftedCollider(Node* node, Vec2 world, const View& view, uint32_t mask, float depthLift, LiftedHit* best) {
  if (!node->ActiveInHierarchy() || node->Get<Canvas>()) return;
  const Collider* collider = node->Get<Collider>();
  if (collider && collider->enabled && (Layers::Mask(node->Layer()) & mask)) {
    Bounds bounds = collider->WorldBounds();
    // With a centre at z = 3 and depthLift 0.5 the lift is 1.5, so a box from y 0 to 1 is tested
    // from 1.5 to 2.5.
    float lift = collider->Center().z * depthLift;
    Vec3 lo = bounds.Min(), hi = bounds.Max();
    float depth = view.Depth(collider->Center());
    if (world.x >= lo.x && world.x <= hi.x && world.y >= lo.y + lift && world.y <= hi.y + lift &&
        (!best->found || depth < best->depth)) {
      *best = {depth, lift, true};
    }
  }
  for (int i = 0; i < node->ChildCount(); ++i) FindLiftedCollider(node->Child(i), world, view, mask, depthLift, best);
}
}  // namespace

Vec2 SdlRenderer::UnliftPointer(Engine& engine, Vec2 screen) {
  // Canvases are drawn without the lift, so a pointer over the UI must keep its position.
  if (settings_.depthLift == 0 || engine.input.HitTestUI(screen)) return screen;
  const Camera* camera = WorldCamera(engine);
  if (!camera || !camera->orthographic) return screen;
  Vec2 size = engine.input.ScreenSize();
  View view(camera, size);
  Vec2 world = camera->ScreenToWorldPoint(screen, 0, size).XY();
  LiftedHit best;
  FindLiftedCollider(engine.tree.SceneRoot(), world, view, camera->eventMask, settings_.depthLift, &best);
  FindLiftedCollider(engine.tree.PersistentRoot(), world, view, camera->eventMask, settings_.depthLift, &best);
  if (!best.found) return screen;
  // Screen y runs up here, so subtracting moves the point down onto the collider. A lift of 1.5
  // units at 72 pixels each moves it 108 pixels.
  return {screen.x, screen.y - best.lift * view.UnitPixels(best.depth)};
}

// One node can add several items, for its sprite, its rectangle and its particles. The list size
// at the time of adding becomes the item's sequence number, which is unique and follows tree
// order.
void SdlRenderer::CollectWorld(Node* node) {
  if (!node->ActiveInHierarchy()) return;
  if (node->Get<Canvas>()) return;  // drawn with the UI
  if (const SpriteRenderer* sprite = node->Get<SpriteRenderer>(); sprite && sprite->enabled && !sprite->sprite.empty()) {
    world_.push_back({node, sprite->sortingOrder, 0, static_cast<int>(world_.size()), WorldItem::Kind::Sprite});
  }
  if (node->Get<RectTransform>() && (node->Get<UIImage>() || node->Get<UIText>())) {
    // Rectangles that lie outside a canvas have no sorting order of their own here, so they share
    // a fixed one.
    world_.push_back({node, kWorldUIOrder, 0, static_cast<int>(world_.size()), WorldItem::Kind::Rect});
  }
  if (node->BehaviourCount() > 0) {
    if (const ParticleEmitter* emitter = node->Get<ParticleEmitter>(); emitter && emitter->LiveCount() > 0) {
      world_.push_back({node, emitter->sortingOrder, 0, static_cast<int>(world_.size()), WorldItem::Kind::Particles});
    }
  }
  for (int i = 0; i < node->ChildCount(); ++i) CollectWorld(node->Child(i));
}

void SdlRenderer::DrawWorld(const Camera* camera, Vec2 screen) {
  // Lower orders first, then farther before nearer, so near things cover far ones. The sequence
  // settles ties, which keeps the result the same from frame to frame although std::sort is not
  // stable. Depths must be filled in beforehand, as Draw does.
  std::sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.sequence < b.sequence;
  });
  Mapping mapping{camera, screen, settings_.depthLift};
  View view(camera, screen);
  for (const WorldItem& item : world_) {
    switch (item.kind) {
      case WorldItem::Kind::Sprite: DrawSprite(item, camera, screen); break;
      case WorldItem::Kind::Rect: {
        // Pixels per unit of the node's own rectangle, for its text size.
        float pixelScale = std::abs(item.node->LossyScale().x) * view.UnitPixels(item.depth);
        // World text follows the scale of node and camera, so its size is snapped; canvas text
        // passes false and is rounded to the exact size.
        DrawRectNode(item.node, pixelScale, true, mapping);
        break;
      }
      case WorldItem::Kind::Particles: DrawParticles(item.node, mapping); break;
    }
  }
}

void SdlRenderer::DrawSprite(const WorldItem& item, const Camera* camera, Vec2 screen) {
  const Node& node = *item.node;
  const SpriteRenderer& sprite = *node.Get<SpriteRenderer>();
  if (sprite.color.a <= 0) return;
  const SpriteTexture* texture = textures_.Get(sprite.sprite);
  if (!texture) return;

  View view(camera, screen);
  Vec3 world = node.Position();
  // The same lift as in Mapping::ToPixels, repeated because a sprite goes through the View
  // directly.
  world.y += world.z * settings_.depthLift;
  Vec3 onScreen = view.ToScreen(world);
  // Screen pixels per texture pixel. At 72 pixels per unit, a picture with 144 pixels per unit is
  // drawn at half size.
  float unit = view.UnitPixels(item.depth) / SpritePixelsPerUnit(sprite.sprite);
  Vec3 scale = node.LossyScale();
  float width = texture->width * std::abs(scale.x) * unit;
  float height = texture->height * std::abs(scale.y) * unit;
  if (width < 0.5f || height < 0.5f) return;

  // Facing -x (a quarter turn about y), a mirrored scale or flipX mirror the
  // picture; the up axis gives the turn in the screen's plane.
  bool flip = sprite.flipX != (node.Forward().x < -0.01f);
  // Two mirrorings cancel out, so flipX together with a negative x scale shows the picture
  // unmirrored.
  if (scale.x < 0) flip = !flip;
  Vec3 up = node.Up();
  // Tiny tilts count as exactly 0, so that Copy can take its plain path. The test on up.y catches
  // a half turn, where up.x is near zero as well. An up axis of (-1, 0) gives 90,
  // counter-clockwise.
  float angle = (std::abs(up.x) > 1e-4f || up.y < 0) ? std::atan2(-up.x, up.y) * kRadToDeg : 0.0f;

  Vec2 pivot = SpritePivot(sprite.sprite);
  if (flip) pivot.x = 1 - pivot.x;
  // SDL measures the turning point from the target's upper left corner with y running down. A
  // pivot of 0.08 on a height of 100 puts it 92 pixels below the top.
  SDL_FPoint center{pivot.x * width, (1 - pivot.y) * height};
  SDL_FRect target{onScreen.x - center.x, screen.y - onScreen.y - center.y, width, height};
  if (target.x > screen.x || target.y > screen.y || target.x + width < 0 || target.y + height < 0) {
    // A turned picture can reach outside its unturned rectangle, so it is drawn even when that
    // rectangle is off screen.
    if (angle == 0) return;  // off screen
  }
  // SDL turns clockwise for positive angles, hence the minus sign.
  Copy(*texture, nullptr, target, -angle, &center, flip, sprite.color);
  ++stats_.sprites;
}

// --- UI ------------------------------------------------------------------------

void SdlRenderer::CollectCanvases(Node* node) {
  if (!node->ActiveInHierarchy()) return;
  if (node->Get<Canvas>()) {
    canvases_.push_back(node);
    // A canvas nested in another is not listed. It is painted within the outer one's subtree, and
    // its own sorting order has no effect.
    return;
  }
  for (int i = 0; i < node->ChildCount(); ++i) CollectCanvases(node->Child(i));
}

// Paints a node before its children and siblings in their order, so later nodes cover earlier
// ones. The canvas scale is handed down unchanged: text is made at that scale, and a child's own
// scale stretches the finished quad.
void SdlRenderer::DrawCanvasNode(Node* node, float canvasScale, const Mapping& mapping) {
  if (!node->ActiveInHierarchy()) return;
  if (node->Get<RectTransform>()) {
    DrawRectNode(node, canvasScale, false, mapping);
  } else if (node->Get<SpriteRenderer>()) {
    DrawUISprite(node, mapping);
  }
  if (node->BehaviourCount() > 0 && node->Get<ParticleEmitter>()) DrawParticles(node, mapping);
  for (int i = 0; i < node->ChildCount(); ++i) DrawCanvasNode(node->Child(i), canvasScale, mapping);
}

void SdlRenderer::DrawRectNode(Node* node, float pixelScale, bool snapText, const Mapping& mapping) {
  // Both callers check for a RectTransform first; the pointer is used below without another test.
  const RectTransform* rect = node->Get<RectTransform>();
  const UIImage* image = node->Get<UIImage>();
  if (image && image->enabled && image->color.a > 0) {
    Rect local = rect->LocalRect();
    // An image without a sprite becomes a plain rectangle in its colour, by tinting the white
    // texture.
    const SpriteTexture* texture = image->sprite.empty() ? textures_.White() : textures_.Get(image->sprite);
    float fill = Clamp01(image->fillAmount);
    if (texture && texture->texture && fill > 0) {
      SDL_Rect source{0, 0, texture->width, texture->height};
      // Cuts rectangle and source alike from the right, so a partly filled image is cropped rather
      // than squeezed. Fill 0.25 of a texture 200 wide copies its left 50 pixels into the left
      // quarter.
      if (fill < 1) {
        local.width *= fill;
        source.w = std::max(1, static_cast<int>(std::lround(texture->width * fill)));
      }
      DrawLocalQuad(*node, *texture, &source, local, image->color, mapping);
      ++stats_.images;
    }
  }
  if (const UIText* text = node->Get<UIText>(); text && text->enabled && text->color.a > 0 && !text->text.empty()) {
    DrawText(node, pixelScale, snapText, mapping);
  }
}

void SdlRenderer::DrawUISprite(Node* node, const Mapping& mapping) {
  const SpriteRenderer* sprite = node->Get<SpriteRenderer>();
  if (!sprite->enabled || sprite->sprite.empty() || sprite->color.a <= 0) return;
  const SpriteTexture* texture = textures_.Get(sprite->sprite);
  if (!texture) return;
  Vec2 pivot = SpritePivot(sprite->sprite);
  float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
  // One texture pixel is one local unit here, with the pivot at the node's origin. A 100 x 100
  // picture with pivot (0.5, 0.08) spans x from -50 to 50 and y from -8 to 92.
  Rect local{-pivot.x * w, -pivot.y * h, w, h};
  if (sprite->flipX) local = {-(1 - pivot.x) * w, -pivot.y * h, w, h};
  SDL_Rect source{0, 0, texture->width, texture->height};
  DrawLocalQuad(*node, *texture, &source, local, sprite->color, mapping);
  ++stats_.sprites;
}

void SdlRenderer::DrawParticles(Node* node, const Mapping& mapping) {
  const ParticleEmitter* emitter = node->Get<ParticleEmitter>();
  if (!emitter || emitter->LiveCount() == 0) return;
  const SpriteTexture* texture = textures_.Get(emitter->Texture());
  if (!texture || !texture->texture) return;
  // Set once for the whole emitter, since its particles share one texture.
  SDL_SetTextureBlendMode(texture->texture,
                          emitter->Blend() == ParticleBlend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  const bool local = emitter->Space() == ParticleSpace::Local;
  // Particles in local space grow with their node; those in world space already have their final
  // size.
  const float nodeScale = local ? std::abs(node->LossyScale().x) : 1.0f;
  for (const ParticleSprite& particle : emitter->Live()) {
    if (particle.colour.a <= 0 || particle.size <= 0) continue;
    Vec3 world = local ? node->TransformPoint(particle.position) : particle.position;
    // A particle is round: its size across is measured along the x axis.
    Vec2 centre = mapping.ToPixels(world);
    // Measuring between two mapped points brings in the camera's scale: a size of 0.5 at 72 pixels
    // per unit spans 36 pixels.
    float pixels = (mapping.ToPixels(world + Vec3{particle.size * nodeScale, 0, 0}) - centre).Length();
    if (pixels < 0.5f) continue;
    SDL_FRect target{centre.x - pixels * 0.5f, centre.y - pixels * 0.5f, pixels, pixels};
    if (target.x > mapping.screen.x || target.y > mapping.screen.y || target.x + pixels < 0 || target.y + pixels < 0) {
      continue;
    }
    SDL_SetTextureColorMod(texture->texture, Channel(particle.colour.r), Channel(particle.colour.g),
                           Channel(particle.colour.b));
    SDL_SetTextureAlphaMod(texture->texture, Channel(particle.colour.a));
    if (particle.rotation == 0) {
      SDL_RenderCopyF(renderer_, texture->texture, nullptr, &target);
    } else {
      SDL_RenderCopyExF(renderer_, texture->texture, nullptr, &target, -particle.rotation, nullptr, SDL_FLIP_NONE);
    }
    ++stats_.particles;
  }
  // The texture may be used by other pictures, and Tint does not set the blend mode for one that
  // is not opaque, so an additive mode left here would carry over to them.
  SDL_SetTextureBlendMode(texture->texture, texture->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void SdlRenderer::DrawLocalQuad(const Node& node, const SpriteTexture& texture, const SDL_Rect* source, Rect local,
                                Color color, const Mapping& mapping) {
  // Maps the rectangle's middle and two points a full width and a full height away from it. The
  // distances in pixels give the size, and the direction of the across side gives the turn, so all
  // the parents' scales and rotations are included.
  Vec2 mid = local.Center();
  Vec2 center = mapping.ToPixels(node.TransformPoint({mid.x, mid.y, 0}));
  Vec2 across = mapping.ToPixels(node.TransformPoint({mid.x + local.width, mid.y, 0})) - center;
  Vec2 upward = mapping.ToPixels(node.TransformPoint({mid.x, mid.y + local.height, 0})) - center;
  float width = across.Length();
  float height = upward.Length();
  if (width < 0.25f || height < 0.25f) return;
  // In pixels y runs down, so an unmirrored rectangle has its up side
  // counter-clockwise from its across side.
  bool mirrored = across.x * upward.y - across.y * upward.x > 0;
  // Across (10, 0) with up (0, -5) gives a cross product of -50, unmirrored. Across (-10, 0) gives
  // +50: the side is negated before the angle is taken, so the result is a flip with no turn
  // instead of a half turn.
  float degrees = (mirrored ? std::atan2(-across.y, -across.x) : std::atan2(across.y, across.x)) * kRadToDeg;
  // Rounding noise in the transforms would otherwise keep Copy from its plain path and the test
  // below from skipping quads off screen.
  if (std::abs(degrees) < 0.01f) degrees = 0;
  SDL_FRect target{center.x - width * 0.5f, center.y - height * 0.5f, width, height};
  const Vec2& screen = mapping.screen;
  if (degrees == 0 && (target.x > screen.x || target.y > screen.y || target.x + width < 0 || target.y + height < 0)) {
    return;
  }
  Copy(texture, source, target, degrees, nullptr, mirrored, color);
}

void SdlRenderer::Copy(const SpriteTexture& texture, const SDL_Rect* source, const SDL_FRect& target, float degrees,
                       const SDL_FPoint* center, bool mirrored, Color color) {
  // Scaled copies are made from the entire picture, so a cropped source, such as a partly filled
  // image, must not use them.
  bool whole = !source || (source->x == 0 && source->y == 0 && source->w == texture.width && source->h == texture.height);
  int width = static_cast<int>(std::lround(target.w)), height = static_cast<int>(std::lround(target.h));
  bool resized = width != texture.width || height != texture.height;
  // In the software renderer an unturned picture that needs stretching or mirroring is taken from
  // a ready-made copy of the rounded size, which then needs just a plain copy. 64 x 64 drawn at
  // 48.3 x 48.3 asks for 48 x 48. If no copy comes back, the ordinary path below draws it.
  if (software_ && whole && degrees == 0 && (resized || mirrored)) {
    if (SDL_Texture* scaled = textures_.ScaledCopy(texture, width, height, mirrored)) {
      // The copy is a texture of its own, so the tint has to be set on it and not on the original.
      Tint(scaled, color, texture.opaque);
      SDL_Rect at{static_cast<int>(std::lround(target.x)), static_cast<int>(std::lround(target.y)), width, height};
      SDL_RenderCopy(renderer_, scaled, nullptr, &at);
      return;
    }
  }
  Tint(texture.texture, color, texture.opaque);
  // The plain copy is much the faster one in the software renderer.
  if (degrees == 0 && !mirrored) {
    SDL_RenderCopyF(renderer_, texture.texture, source, &target);
  } else {
    // A null centre makes SDL turn the picture about the middle of the target, which is what
    // DrawLocalQuad expects.
    SDL_RenderCopyExF(renderer_, texture.texture, source, &target, degrees, center,
                      mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  }
}

void SdlRenderer::DrawText(Node* node, float canvasScale, bool snapText, const Mapping& mapping) {
  const UIText& text = *node->Get<UIText>();
  Rect local = node->Get<RectTransform>()->LocalRect();
  if (snapText) {
    // The texture is made at a snapped size and stretched to the exact one.
    int snapped = SnapPixelSize(text.fontSize * canvasScale);
    if (snapped < 4 || text.fontSize <= 0) return;
    // Replaces the scale by the one the snapped texture has, and everything below uses it. Font
    // size 20 at scale 0.85 wants 17 pixels and snaps to 16, so the scale becomes 0.8; the quad is
    // still measured in local units and comes out at the exact size.
    canvasScale = static_cast<float>(snapped) / static_cast<float>(text.fontSize);
  }
  TextStyle style;
  style.pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * canvasScale)));
  style.color = text.color;
  style.richText = text.richText;
  style.wrapWidth = std::max(0, static_cast<int>(std::floor(local.width * canvasScale)));
  style.horizontal = HorizontalOf(text.alignment);
  if (text.outline.enabled) {
    style.outline = true;
    style.outlineColor = text.outline.color;
    // The style takes a single outline width, so the larger of the two distances decides, and at
    // least one pixel is kept.
    float distance = std::max(std::abs(text.outline.distance.x), std::abs(text.outline.distance.y));
    style.outlinePixels = std::max(1, static_cast<int>(std::lround(distance * canvasScale)));
  }
  if (text.shadow.enabled) {
    style.shadow = true;
    style.shadowColor = text.shadow.color;
    style.shadowX = static_cast<int>(std::lround(text.shadow.distance.x * canvasScale));
    // The distance has y running up and the texture has it running down, so the sign changes.
    style.shadowY = static_cast<int>(std::lround(-text.shadow.distance.y * canvasScale));
  }
  const TextTexture* texture = text_.Get(text.text, style);
  if (!texture) return;

  // The text block in the node's own units, aligned in its rectangle; the
  // texture's margins (outline, shadow) stick out around it.
  float toLocal = 1.0f / canvasScale;
  float blockWidth = texture->textWidth * toLocal;
  float blockHeight = texture->textHeight * toLocal;
  int horizontal = HorizontalOf(text.alignment);
  int vertical = VerticalOf(text.alignment);
  float x = horizontal == 0 ? local.x : horizontal == 1 ? local.x + (local.width - blockWidth) * 0.5f
                                                        : local.x + local.width - blockWidth;
  // The block's upper edge, with y running up. For a rectangle from -50 to 50 and a block 40 high,
  // middle alignment gives -50 + (100 + 40) / 2 = 20, so the block reaches down to -20.
  float top = vertical == 0 ? local.y + local.height
              : vertical == 1 ? local.y + (local.height + blockHeight) * 0.5f
                              : local.y + blockHeight;
  // Moves from the block's corner to the texture's lower left corner. With the top at 20, a margin
  // of 2 above and a texture 44 high at scale 1, the quad starts at y = -22.
  Rect quad{x - texture->textX * toLocal, top + texture->textY * toLocal - texture->height * toLocal,
            texture->width * toLocal, texture->height * toLocal};
  SpriteTexture sprite{texture->texture, texture->width, texture->height};
  // The text's colours went into the style, so the tint stays white and brings in just the alpha;
  // tinting with the text colour would multiply it in a second time.
  DrawLocalQuad(*node, sprite, nullptr, quad, Color::White().WithAlpha(text.color.a), mapping);
  ++stats_.texts;
}

// Works in output pixels from the upper left corner, without camera, canvas or mapping. The given
// point is the corner of the text itself, and the outline's margin extends beyond it. Call it
// after Draw, which clears the picture.
void SdlRenderer::DrawOverlayText(std::string_view text, int x, int y, int pixelSize, Color color) {
  TextStyle style;
  style.pixelSize = pixelSize;
  style.color = color;
  style.richText = false;
  style.horizontal = 0;
  style.outline = true;
  const TextTexture* texture = text_.Get(text, style);
  if (!texture) return;
  SDL_Rect target{x - texture->textX, y - texture->textY, texture->width, texture->height};
  Tint(texture->texture, Color::White().WithAlpha(color.a));
  SDL_RenderCopy(renderer_, texture->texture, nullptr, &target);
}
