#pragma once
// The persistent-data directory: where the profile and the preference file
// live. On desktop it is the per-user data directory ($XDG_DATA_HOME/pebblekin/
// or ~/.local/share/pebblekin/); tests point it at a temporary directory.
// The directory text always ends with its separator, so a file's path is the
// directory text immediately followed by the file name.
#include <string>

namespace Storage {

// The directory text, created when missing.
std::string PersistentDataPath();
// Uses this directory instead of the per-user one ("" goes back to it).
void SetPersistentDataPath(const std::string& directory);

// The choice itself: an explicit override wins, then an absolute
// $XDG_DATA_HOME, then $HOME/.local/share; "./" when none is usable.
// Null or empty texts count as unset. The result ends with '/'.
std::string ResolveDataDirectory(const std::string& override, const char* xdgDataHome, const char* home);

// Creates the directory (and its parents) when missing; false on failure.
bool EnsureDirectory(const std::string& directory);

}  // namespace Storage
