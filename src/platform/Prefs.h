#pragma once
// The device's small preference store: integers by key, kept in their own
// file beside the profile ("Prefs.json" in the persistent-data directory),
// never in the profile. Language ("bahasa"), sound options ("OptionSFX",
// "OptionMusic"), notification identifiers and one-time notices live here.
// Every change is written at once, atomically. A file that cannot be read
// gives an empty store and is moved aside, never written over, when the
// first change is written.
#include <map>
#include <string>
#include <string_view>

class PrefsStore {
 public:
  // Reads the file when it exists; an empty path keeps the store in memory.
  explicit PrefsStore(std::string filePath);

  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  const std::string& FilePath() const { return filePath_; }

 private:
  void Load();
  void Write();

  std::string filePath_;
  std::map<std::string, int, std::less<>> values_;
  bool unreadableOnDisk_ = false;  // the file is there but could not be used
};

namespace Prefs {
inline constexpr const char* kFileName = "Prefs.json";

// The store the game uses. Opened on first use at the persistent-data
// directory (Storage.h); tests point it elsewhere with Open.
PrefsStore& Shared();
// Re-opens the shared store on that file ("" keeps it in memory only).
void Open(const std::string& filePath);

inline int GetInt(std::string_view key, int defaultValue = 0) { return Shared().GetInt(key, defaultValue); }
inline void SetInt(std::string_view key, int value) { Shared().SetInt(key, value); }
inline bool HasKey(std::string_view key) { return Shared().HasKey(key); }
inline void DeleteKey(std::string_view key) { Shared().DeleteKey(key); }
}  // namespace Prefs
