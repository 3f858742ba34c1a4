/*
 * Works out which directory holds the persistent data and makes sure it exists. A lookup copies
 * the override under a mutex, lets a resolver that depends only on its arguments choose a
 * directory, then creates the result. Nothing is cached, so a changed override or environment
 * takes effect at the next lookup.
 */
#include "platform/Storage.h"

#include "platform/Log.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace {

std::mutex overrideMutex;
std::string overrideDirectory;

// An empty text stays empty: a slash added to it would name the root directory.
std::string WithSeparator(std::string directory) {
  if (!directory.empty() && directory.back() != '/') directory.push_back('/');
  return directory;
}

bool IsSet(const char* text) { return text != nullptr && text[0] != '\0'; }

}  // namespace

namespace Storage {

std::string ResolveDataDirectory(const std::string& override, const char* xdgDataHome, const char* home) {
  if (!override.empty()) return WithSeparator(override);
  // A relative XDG_DATA_HOME is invalid by the XDG rules and would make the
  // profile's place depend on the working directory, so it is ignored.
  if (IsSet(xdgDataHome) && xdgDataHome[0] == '/') return WithSeparator(xdgDataHome) + "pebblekin/";
  if (IsSet(home)) return WithSeparator(home) + ".local/share/pebblekin/";
  Log::Warn("storage: neither XDG_DATA_HOME nor HOME is set; using the working directory");
  return "./";
}

std::string PersistentDataPath() {
  std::string chosen;
  {
    // The lock covers just the copy, so disk work and logging run without it.
    std::lock_guard lock(overrideMutex);
    chosen = overrideDirectory;
  }
  std::string directory = ResolveDataDirectory(chosen, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  EnsureDirectory(directory);
  return directory;
}

void SetPersistentDataPath(const std::string& directory) {
  std::lock_guard lock(overrideMutex);
  overrideDirectory = directory;
}

bool EnsureDirectory(const std::string& directory) {
  std::error_code error;
  std::filesystem::path path(directory);
  if (std::filesystem::is_directory(path, error)) return true;
  std::filesystem::create_directories(path, error);
  // create_directories also returns false when nothing had to be made, so success is judged by the
  // error code and a second look at the disk.
  if (error || !std::filesystem::is_directory(path)) {
    Log::Warn("storage: cannot create directory '{}': {}", directory, error.message());
    return false;
  }
  return true;
}

}  // namespace Storage
