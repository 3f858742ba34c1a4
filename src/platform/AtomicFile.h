#pragma once
// Whole-file reads and crash-safe whole-file replacement. A replacement
// writes a temporary file in the same directory, flushes and syncs it,
// renames it over the old file and syncs the directory, so at every moment
// the path holds either the complete old file or the complete new one.
#include <cstddef>
#include <string>
#include <string_view>

namespace AtomicFile {

enum class ReadStatus { Ok, Missing, Failed, TooLarge };

// Reads the whole file into out (at most maxBytes).
ReadStatus Read(const std::string& path, std::string& out, std::size_t maxBytes);

// Replaces the file at path with bytes. False (with a log line) on failure;
// the previous file is then untouched.
bool Write(const std::string& path, std::string_view bytes);

// The same, and the file that was at path becomes backupPath (one backup
// generation). A backup that cannot be made is logged and does not stop the
// write.
bool WriteKeepingBackup(const std::string& path, const std::string& backupPath, std::string_view bytes);

// Renames the file at path to path + "." + label + "-<date>-<time>" (with
// "-2", "-3"... when that name is taken), never replacing an existing file.
// The new path, or "" when the file could not be moved.
std::string MoveAside(const std::string& path, std::string_view label);

bool Exists(const std::string& path);

// The name of the temporary file this process uses while replacing path.
std::string TemporaryPath(const std::string& path);

}  // namespace AtomicFile
