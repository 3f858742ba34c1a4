// The renderer drawing small trees offscreen: what lands where, in which
// order, mirrored or not, and the PNG it writes.
#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/sdl/SdlScreenshot.h"
#include "sdl/SdlTestSupport.h"
#include "support/TempDir.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

using sdltest::At;
using sdltest::CountDiffering;
using sdltest::Pixel;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
// Opaque everywhere, so a tint shows as that colour.
constexpr const char* kOpaqueSprite = "Battle/Background/BackgroundForest";

class RendererTest : public ::testing::Test {
 protected:
  RendererTest() : shot(kWidth, kHeight) {
    Node* cameraNode = engine.tree.SceneRoot()->CreateChild("Camera");
    cameraNode->SetLocalPosition({0, 0, -10});
    camera = cameraNode->Add<Camera>();
    camera->orthographicSize = 5;  // 36 pixels per world unit at 360 high
    engine.input.SetMainCamera(camera);
  }

  Node* AddSprite(const char* name, const char* sprite, Vec3 position, Vec3 scale = Vec3::One()) {
    Node* node = engine.tree.SceneRoot()->CreateChild(name);
    node->Add<SpriteRenderer>()->sprite = sprite;
    node->SetLocalPosition(position);
    node->SetLocalScale(scale);
    return node;
  }

  Node* AddCanvas() {
    Node* canvas = engine.tree.SceneRoot()->CreateChild("Canvas");
    canvas->SetLayer(Layers::kUI);
    canvas->Add<Canvas>();
    canvas->Add<RectTransform>()->sizeDelta = {1280, 720};
    return canvas;
  }

  // A rectangle anchored at a corner of its parent (anchor = pivot).
  Node* AddRect(Node* parent, const char* name, Vec2 corner, Vec2 offset, Vec2 size) {
    Node* node = parent->CreateChild(name);
    node->SetLayer(Layers::kUI);
    RectTransform* rect = node->Add<RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = corner;
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(offset);
    return node;
  }

  Pixel Background() {
    Color c = shot.Renderer()->GetSettings().clearColor;
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f),
            255};
  }

  SDL_Surface* Draw() {
    shot.Render(engine);
    return shot.Surface();
  }

  Engine engine;
  SdlScreenshot shot;
  Camera* camera = nullptr;
};

TEST_F(RendererTest, ScreenshotOfASmallTreeIsARealPicture) {
  ASSERT_TRUE(shot.Ok());
  AddSprite("Dragon", "Battle/Unit/FireDragon", {-3, -1, 0});
  Node* canvas = AddCanvas();
  Node* panel = AddRect(canvas, "Panel", {0, 1}, {20, -20}, {300, 120});
  panel->Add<UIImage>()->color = Color::FromBytes(40, 200, 90);
  Node* label = AddRect(canvas, "Label", {1, 0}, {-20, 20}, {400, 80});
  UIText* text = label->Add<UIText>();
  text->text = "Stage 1-1";
  text->fontSize = 48;
  text->outline.enabled = true;

  TempDir dir;
  std::string path = dir.Path() + "frame.png";
  shot.Render(engine);
  ASSERT_TRUE(shot.SavePng(path));
  ASSERT_TRUE(std::filesystem::exists(path));

  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->w, kWidth);
  ASSERT_EQ(image->h, kHeight);

  Pixel background = Background();
  // The corners are background, so the picture is not one colour.
  EXPECT_EQ(sdltest::Difference(At(image, kWidth / 2, 2), background), 0);
  int total = CountDiffering(image, {0, 0, kWidth, kHeight}, background);
  EXPECT_GT(total, kWidth * kHeight / 50);
  EXPECT_LT(total, kWidth * kHeight);

  // The dragon stands with its feet at world (-3, -1): 108 px left of the
  // centre, 36 px below it; its picture is 192 px at 100 per unit, so about
  // 69 px high above the feet.
  EXPECT_GT(CountDiffering(image, {320 - 108 - 30, 180 + 36 - 60, 60, 55}, background), 300);
  // The panel: canvas scale 0.5, so 10 px in from the upper left, 150 x 60.
  Pixel panelPixel = At(image, 10 + 75, 10 + 30);
  EXPECT_EQ(panelPixel, (Pixel{40, 200, 90, 255}));
  // The label's text in the lower right: bright glyph pixels and dark outline.
  SDL_Rect labelArea{kWidth - 10 - 200, kHeight - 10 - 40, 200, 40};
  EXPECT_GT(CountDiffering(image, labelArea, background), 100);
  EXPECT_GT(CountDiffering(image, labelArea, Pixel{255, 255, 255, 255}, 60), 100);
  SDL_FreeSurface(image);
}

// Tinted pure red or pure blue, the opaque picture shows which one is on
// top by the channels that are zero.
bool IsRedTinted(Pixel p) { return p.r > 0 && p.g == 0 && p.b == 0; }
bool IsBlueTinted(Pixel p) { return p.b > 0 && p.r == 0 && p.g == 0; }

TEST_F(RendererTest, FurtherBackIsBehindAndHigherUp) {
  // Two opaque pictures 40 px high overlap; the red one is further back.
  const float unit = 36;  // pixels per world unit
  const float scale = 40 / (512 / SdlRenderer::kBackgroundPixelsPerUnit * unit);
  Node* back = AddSprite("Back", kOpaqueSprite, {0, 0, 1}, {scale, scale, 1});
  back->Get<SpriteRenderer>()->color = {1, 0, 0, 1};
  Node* front = AddSprite("Front", kOpaqueSprite, {0.5f, 0, 0}, {scale, scale, 1});
  front->Get<SpriteRenderer>()->color = {0, 0, 1, 1};
  // Tree order says the other way round, so only the depth can decide.
  front->SetAsFirstSibling();
  SDL_Surface* frame = Draw();

  const float lift = shot.Renderer()->GetSettings().depthLift * unit;
  ASSERT_GT(lift, 6.0f);
  ASSERT_LT(lift, 34.0f);
  const int x = kWidth / 2 + 9;  // where both are
  const float frontTop = kHeight / 2.0f - 20;
  const float backBottom = kHeight / 2.0f - lift + 20;
  Pixel overlap = At(frame, x, static_cast<int>((frontTop + backBottom) / 2));
  EXPECT_TRUE(IsBlueTinted(overlap)) << overlap.r << "," << overlap.g << "," << overlap.b;
  // Above the front one's top edge the back one shows: it stands higher.
  Pixel above = At(frame, x, static_cast<int>(frontTop - 3));
  EXPECT_TRUE(IsRedTinted(above)) << above.r << "," << above.g << "," << above.b;
}

TEST_F(RendererTest, SortingOrderComesBeforeDepth) {
  Node* back = AddSprite("Back", kOpaqueSprite, {0, 0, 0.5f}, {0.2f, 0.2f, 1});
  back->Get<SpriteRenderer>()->color = {1, 0, 0, 1};
  back->Get<SpriteRenderer>()->sortingOrder = 5;
  AddSprite("Front", kOpaqueSprite, {0, 0, 0}, {0.2f, 0.2f, 1})->Get<SpriteRenderer>()->color = {0, 0, 1, 1};
  SDL_Surface* frame = Draw();
  EXPECT_TRUE(IsRedTinted(At(frame, kWidth / 2, kHeight / 2 - 10)));
}

TEST_F(RendererTest, FacingLeftIsTheMirrorOfFacingRight) {
  // 192 px at 1.25 / 120 per unit * 36 = 72 px, an even width, so the
  // mirror lands on whole pixels.
  Node* unit = AddSprite("Unit", "Battle/Unit/FireDragon", {0, -2, 0}, {1.25f, 1.25f, 1});
  unit->SetLocalEulerAngles({0, 90, 0});
  SDL_Surface* right = SDL_DuplicateSurface(Draw());
  unit->SetLocalEulerAngles({0, -90, 0});
  SDL_Surface* left = Draw();

  // The creature's head is in front of its feet (x = 320), so the centre of
  // the upper part's pixels sits to the side it faces, and turned round it
  // sits as far to the other side. Its picture is 72 px high, feet at
  // y = 252.
  auto centroidX = [this](SDL_Surface* frame) {
    double sum = 0;
    int count = 0;
    for (int y = 180; y < 215; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (sdltest::Difference(At(frame, x, y), Background()) > 24) {
          sum += x + 0.5;
          ++count;
        }
      }
    }
    return count > 0 ? sum / count : 0.0;
  };
  double facingRight = centroidX(right) - kWidth / 2.0;
  double facingLeft = centroidX(left) - kWidth / 2.0;
  EXPECT_GT(facingRight, 3.0);
  EXPECT_NEAR(facingLeft, -facingRight, 0.5);
  SDL_FreeSurface(right);
}

TEST_F(RendererTest, WorldOverlaysAreDrawnThroughTheCameraOverSprites) {
  Node* sprite = AddSprite("Unit", kOpaqueSprite, {2, 0, 1}, {0.2f, 0.2f, 1});
  sprite->Get<SpriteRenderer>()->color = {1, 0, 0, 1};
  sprite->Get<SpriteRenderer>()->sortingOrder = 50;
  // A bar of 100 x 20 units at a hundredth: 1 x 0.2 world units.
  Node* bar = engine.tree.SceneRoot()->CreateChild("Bar");
  bar->Add<RectTransform>()->sizeDelta = {100, 20};
  bar->Add<UIImage>()->color = {0, 1, 0, 1};
  bar->SetLocalScale(0.01f);
  bar->SetLocalPosition({2, 0, 1});
  SDL_Surface* frame = Draw();
  // Same place and depth as the sprite: lifted alike, drawn on top.
  int x = kWidth / 2 + 72;
  int y = kHeight / 2 - static_cast<int>(shot.Renderer()->GetSettings().depthLift * 36);
  EXPECT_EQ(At(frame, x, y), (Pixel{0, 255, 0, 255}));
  EXPECT_EQ(At(frame, x + 16, y), (Pixel{0, 255, 0, 255}));
  EXPECT_TRUE(IsRedTinted(At(frame, x + 20, y)));
  EXPECT_TRUE(IsRedTinted(At(frame, x, y + 6)));
}

TEST_F(RendererTest, InactiveNodesAndDisabledPartsAreNotDrawn) {
  Node* hidden = AddSprite("Hidden", kOpaqueSprite, {0, 0, 0}, {0.2f, 0.2f, 1});
  Node* parent = engine.tree.SceneRoot()->CreateChild("Parent");
  Node* child = AddSprite("Child", kOpaqueSprite, {3, 0, 0}, {0.2f, 0.2f, 1});
  child->SetParent(parent);
  parent->SetActive(false);
  hidden->Get<SpriteRenderer>()->enabled = false;
  Node* canvas = AddCanvas();
  AddRect(canvas, "Clear", {0.5f, 0.5f}, {0, 0}, {200, 200})->Add<UIImage>()->color = {1, 1, 1, 0};
  SDL_Surface* frame = Draw();
  EXPECT_EQ(CountDiffering(frame, {0, 0, kWidth, kHeight}, Background(), 0), 0);
  EXPECT_EQ(shot.Renderer()->LastStats().sprites, 0);
}

TEST_F(RendererTest, ImageFillShowsTheLeftPart) {
  Node* canvas = AddCanvas();
  Node* bar = AddRect(canvas, "Bar", {0, 0}, {0, 0}, {400, 100});
  UIImage* image = bar->Add<UIImage>();
  image->color = {1, 1, 0, 1};
  image->fillAmount = 0.25f;
  SDL_Surface* frame = Draw();
  // 200 x 50 px at the lower left; a quarter of it is filled.
  EXPECT_GT(At(frame, 20, kHeight - 25).r, 200);
  EXPECT_GT(At(frame, 45, kHeight - 25).g, 200);
  EXPECT_EQ(sdltest::Difference(At(frame, 60, kHeight - 25), Background()), 0);
  EXPECT_EQ(sdltest::Difference(At(frame, 150, kHeight - 25), Background()), 0);
}

TEST_F(RendererTest, UnknownSpriteShowsThePlaceholder) {
  Node* canvas = AddCanvas();
  AddRect(canvas, "Missing", {0.5f, 0.5f}, {0, 0}, {200, 200})->Add<UIImage>()->sprite = "UI/NoSuchPicture";
  AddSprite("MissingToo", "Battle/NoSuchThing", {-5, 0, 0});
  SDL_Surface* frame = Draw();
  EXPECT_GT(CountDiffering(frame, {kWidth / 2 - 40, kHeight / 2 - 40, 80, 80}, Background()), 3000);
  EXPECT_GT(CountDiffering(frame, {kWidth / 2 - 180 - 20, kHeight / 2 - 20, 40, 40}, Background()), 300);
}

TEST_F(RendererTest, TextFollowsItsAlignment) {
  struct Case {
    TextAlignment alignment;
    bool left, top;  // which quadrant of the rectangle holds the text
  };
  const Case cases[] = {
      {TextAlignment::UpperLeft, true, true},
      {TextAlignment::UpperRight, false, true},
      {TextAlignment::LowerLeft, true, false},
      {TextAlignment::LowerRight, false, false},
  };
  Node* canvas = AddCanvas();
  Node* box = AddRect(canvas, "Box", {0.5f, 0.5f}, {0, 0}, {1000, 600});
  UIText* text = box->Add<UIText>();
  text->text = "Hi";
  text->fontSize = 40;
  for (const Case& c : cases) {
    text->alignment = c.alignment;
    SDL_Surface* frame = Draw();
    // The box is 500 x 300 px around the centre.
    int x0 = c.left ? 70 : 320, y0 = c.top ? 30 : 180;
    int x1 = c.left ? 320 : 570, y1 = c.top ? 180 : 330;
    EXPECT_GT(CountDiffering(frame, {x0, y0, 250, 150}, Background()), 50) << static_cast<int>(c.alignment);
    int others = CountDiffering(frame, {0, 0, kWidth, kHeight}, Background()) -
                 CountDiffering(frame, {x0, y0, x1 - x0, y1 - y0}, Background());
    EXPECT_EQ(others, 0) << static_cast<int>(c.alignment);
  }
}

TEST_F(RendererTest, RichTextColoursItsRuns) {
  Node* canvas = AddCanvas();
  Node* box = AddRect(canvas, "Box", {0.5f, 0.5f}, {0, 0}, {1000, 200});
  UIText* text = box->Add<UIText>();
  text->text = "<color=#FF0000>RED</color> <b>bold</b>";
  text->fontSize = 60;
  SDL_Surface* frame = Draw();
  int red = 0, white = 0;
  for (int y = 130; y < 230; ++y) {
    for (int x = 70; x < 570; ++x) {
      Pixel p = At(frame, x, y);
      if (p.r > 200 && p.g < 60 && p.b < 60) ++red;
      if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
    }
  }
  EXPECT_GT(red, 100);
  EXPECT_GT(white, 100);
}

TEST_F(RendererTest, TextFadesWithoutANewTexture) {
  Node* canvas = AddCanvas();
  UIText* text = AddRect(canvas, "Label", {0.5f, 0.5f}, {0, 0}, {400, 100})->Add<UIText>();
  text->text = "Fading";
  text->fontSize = 40;
  Draw();
  size_t cached = shot.Renderer()->Text().CachedCount();
  text->color = text->color.WithAlpha(0.5f);
  SDL_Surface* frame = Draw();
  EXPECT_EQ(shot.Renderer()->Text().CachedCount(), cached);
  EXPECT_GT(CountDiffering(frame, {200, 150, 240, 60}, Background()), 50);
}

}  // namespace
