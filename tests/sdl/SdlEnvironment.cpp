// SDL for the whole test program: offscreen video, dummy audio, set before
// SDL starts so no display or sound card is needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {
class SdlEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new SdlEnvironment);
}  // namespace
