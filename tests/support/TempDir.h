#pragma once
// A fresh directory under the system temp folder, removed with its contents
// when the test ends. Path() ends with a separator, like the game's
// persistent-data directory text.
#include <filesystem>
#include <random>
#include <string>

class TempDir {
 public:
  TempDir() {
    std::random_device device;
    auto base = std::filesystem::temp_directory_path();
    do {
      path_ = base / ("pebblekin-test-" + std::to_string(device()));
    } while (std::filesystem::exists(path_));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Dir() const { return path_; }
  std::string Path() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};
