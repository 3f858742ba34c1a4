#pragma once
// A fresh directory under the system temp folder, removed with its contents
// when the test ends. Path() ends with a separator, like the game's
// persistent-data directory text.
#include <filesystem>
#include <random>
#include <set>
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

  // The names of the files in the directory now.
  std::set<std::string> FileNames() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) names.insert(entry.path().filename().string());
    return names;
  }

 private:
  std::filesystem::path path_;
};
