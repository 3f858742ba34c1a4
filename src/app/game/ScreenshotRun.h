#pragma once
// A picture of a battle without a window: the battle runs on the fixed
// step with the automatic player of the headless tests (the greedy one) for
// a number of game seconds, then one frame is drawn with SDL's software
// renderer into memory and written as a PNG.
#include <cstdint>
#include <iosfwd>
#include <string>

struct ScreenshotOptions {
  std::string file;
  std::string stage = "1-1";
  float after = 10;  // game seconds from the battle scene's start
  std::string dataDirectory;  // "" : a fresh profile, thrown away after
  uint64_t seed = 1;
  int width = 1280;
  int height = 720;
};

// 0 when the picture was written; 1 (with a message on err) otherwise.
int RunScreenshot(const ScreenshotOptions& options, std::ostream& out, std::ostream& err);
