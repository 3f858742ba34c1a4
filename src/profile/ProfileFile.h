#pragma once
// The profile file: PlayerDatabase as compact JSON. Members are written in a
// fixed order, enumerations by member name, floats always with a decimal
// point, and "$type" (the class name) last on every monster, item and event.
// Reading is lenient: each object is created as its "$type" class, then takes
// the members present; absent members keep the created values, unknown ones
// are ignored, values of the wrong type or out of range are refused with a
// log line. Entries of unknown kinds are kept and written back unchanged.
//
// Every write replaces the file atomically and keeps the previous file as
// "<name>.bak". A file that exists but cannot be read is moved aside under a
// new name ("<name>.unreadable-<date>-<time>") and never overwritten.
#include <string>
#include <string_view>

class PlayerDatabase;

struct ProfileLoadReport {
  enum class Source { NewProfile, MainFile, Backup };
  Source source = Source::NewProfile;
  std::string movedAsideTo;        // where an unreadable profile file went, if any
  std::string backupMovedAsideTo;  // the same for an unreadable backup
  bool writesBlocked = false;      // an unreadable file could not be moved aside
};

namespace SaveLoad {

enum class ReadStatus { Ok, Missing, Unreadable };

// Compact JSON text of the record.
std::string Serialize(const PlayerDatabase& what);
// Fills a freshly created record from the text. False (with a log line and
// the reason in error) when the text is not JSON or not shaped like a
// profile; members of the wrong type only cost that member.
bool Deserialize(std::string_view text, PlayerDatabase& out, std::string* error = nullptr);

// Writes the record to the file at that path, atomically; the file there
// before becomes the backup generation. False when the write failed (the
// previous file is then untouched).
bool SaveGame(const PlayerDatabase& what, const std::string& filePath);
// Reads the file at that path into a freshly created record.
ReadStatus LoadGame(const std::string& filePath, PlayerDatabase& out);

std::string BackupPath(const std::string& filePath);

// Start-up: reads the profile file into out; an unreadable one is moved
// aside and the backup generation used when it is good. With neither, out
// is left untouched (it keeps the new-profile defaults).
ProfileLoadReport LoadAtStartup(const std::string& filePath, PlayerDatabase& out);

}  // namespace SaveLoad
