// pebblekin --screenshot: a battle played by the automatic player for some
// game seconds, drawn once offscreen and written as a PNG.
#include "app/game/ScreenshotRun.h"
#include "sdl/SdlTestSupport.h"
#include "support/TempDir.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace {

TEST(ScreenshotRunTest, WritesAPictureOfTheBattleAtThatMoment) {
  TempDir dir;
  ScreenshotOptions options;
  options.file = (dir.Dir() / "battle.png").string();
  options.stage = "1-3";
  options.after = 15;
  options.dataDirectory = (dir.Dir() / "profile").string();
  std::ostringstream out, err;
  ASSERT_EQ(RunScreenshot(options, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("Stage1_03 after 15"), std::string::npos) << out.str();

  SDL_Surface* loaded = IMG_Load(options.file.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->w, 1280);
  EXPECT_EQ(picture->h, 720);
  // Not one colour: the lane, the castles and the interface differ from the
  // sky in the upper left corner.
  const sdltest::Pixel corner = sdltest::At(picture, 2, 2);
  EXPECT_GT(sdltest::CountDiffering(picture, {0, 0, 1280, 720}, corner), 1280 * 720 / 4);
  SDL_FreeSurface(picture);
  // The preferences live in the directory asked for; the battle fought for
  // the picture leaves the player's profile as it was (here: none at all).
  EXPECT_TRUE(std::filesystem::exists(dir.Dir() / "profile" / "Prefs.json"));
  EXPECT_FALSE(std::filesystem::exists(dir.Dir() / "profile" / "Hollowmere_0"));
}

TEST(ScreenshotRunTest, AnUnknownStageIsSaidAndNothingIsWritten) {
  TempDir dir;
  ScreenshotOptions options;
  options.file = (dir.Dir() / "battle.png").string();
  options.stage = "4-1";
  std::ostringstream out, err;
  EXPECT_EQ(RunScreenshot(options, out, err), 1);
  EXPECT_NE(err.str().find("4-1"), std::string::npos) << err.str();
  EXPECT_FALSE(std::filesystem::exists(options.file));
}

}  // namespace
