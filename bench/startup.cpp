// Start-up: from launching the game until its first frame is drawn. Each
// iteration starts the real `pebblekin` executable on a new profile in a
// fresh data directory (a new player goes straight into stage 1-1), with
// SDL's offscreen video driver and the dummy audio driver, and times the
// launch until the game says it drew its first frame. Closing down is not
// timed.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the game once; the seconds until its first-frame line, or a negative
// number when it did not say so.
double LaunchToFirstFrame(const fs::path& dataDirectory, std::string* error) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    *error = "no pipe";
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);

  std::string program = PEBBLEKIN_GAME_PATH;
  std::string dataOption = dataDirectory.string();
  std::vector<char*> arguments = {program.data(), const_cast<char*>("--data-dir"), dataOption.data(),
                                  const_cast<char*>("--quit-after-first-frame"), nullptr};
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  const auto launched = std::chrono::steady_clock::now();
  pid_t child = 0;
  int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    *error = "could not start " + program;
    return -1;
  }
  double seconds = -1;
  std::string output;
  char buffer[256];
  FILE* reader = fdopen(pipeEnds[0], "r");
  while (fgets(buffer, sizeof buffer, reader)) {
    output += buffer;
    if (seconds < 0 && output.find("first frame drawn") != std::string::npos) {
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count();
    }
  }
  fclose(reader);
  int status = 0;
  waitpid(child, &status, 0);
  if (seconds < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *error = "the game did not draw a first frame and quit cleanly: " + output;
    return -1;
  }
  return seconds;
}

void BM_StartToFirstFrame(benchmark::State& state) {
  const fs::path root = fs::temp_directory_path() / ("pebblekin-startup-" + std::to_string(getpid()));
  int run = 0;
  for (auto _ : state) {
    const fs::path dataDirectory = root / std::to_string(run++);
    std::string error;
    double seconds = LaunchToFirstFrame(dataDirectory, &error);
    if (seconds < 0) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.SetIterationTime(seconds);
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
