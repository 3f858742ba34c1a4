#pragma once
// The player's whole profile: the key/value entries, the owned monsters, the
// inventory and the running timed events. The game manager owns the one live
// record; the profile file is this record written out (ProfileFile.h).
#include "profile/ObjectSaved.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class _Monster;
class _Item;
class _EventParent;

// An entry of the profile file whose kind this build does not know (say an
// event of a later version). It is never shown to the game; it is written
// back unchanged, as the JSON text it was read from, at the place it had.
struct KeptProfileEntry {
  enum class List { Monster, Inventory, GameEvent, EquippedItem };
  List list = List::Monster;
  int position = 0;                  // index in its list when it was read
  const _Monster* owner = nullptr;   // for EquippedItem: the monster wearing it
  std::string json;                  // compact JSON text of the object
};

class PlayerDatabase {
 public:
  PlayerDatabase();
  ~PlayerDatabase();
  PlayerDatabase(PlayerDatabase&&) noexcept;
  PlayerDatabase& operator=(PlayerDatabase&&) noexcept;
  PlayerDatabase(const PlayerDatabase&) = delete;
  PlayerDatabase& operator=(const PlayerDatabase&) = delete;

  // Entries in the order their keys were first written.
  std::vector<ObjectSaved> ArrayObjectSaved;
  // Owned monsters in acquisition order; the first seeds the first deck.
  std::vector<std::unique_ptr<_Monster>> ArrayMonster;
  // Items owned and not worn.
  std::vector<std::unique_ptr<_Item>> ArrayInventory;
  // Running timed events.
  std::vector<std::unique_ptr<_EventParent>> ArrayGameEvent;
  // Entries of unknown kinds read from the file, kept to be written back.
  std::vector<KeptProfileEntry> KeptEntries;

  // The first entry whose key equals index, or nothing.
  ObjectSaved* GetSaveObject(std::string_view index);
  const ObjectSaved* GetSaveObject(std::string_view index) const;
  // 0 when absent, empty or not a whole number (the last with a log line).
  int GetIntSaveObject(std::string_view index) const;
  // Empty text when absent.
  std::string GetStringSaveObject(std::string_view index) const;
  // Appends the key when absent, then sets value and category.
  void SetSaveObject(std::string_view index, std::string_view what, enumCategory category);
  void SetSaveObject(std::string_view index, int what, enumCategory category);
  // Old value (0 when absent or not a number) plus what; saturates at the
  // int range instead of wrapping.
  void AddSaveObject(std::string_view index, int what, enumCategory category);
  // Deletes every entry with that key, from the end of the list to the start.
  void RemoveSaveObject(std::string_view index);

  // Fills a brand-new profile: one Fire Dragon and full energy.
  void Ctr();
  // "LastPlayOffline" = "LastPlay", as the program starts.
  void ResetTemporaryVariables();
  // Takes over a record read from the file: entries, monsters (each gets
  // ResetVariable), inventory (each item ResetData) and events (each told
  // EventLoaded), all in file order. The current contents are dropped.
  void LoadPlayerDatabase(PlayerDatabase&& loaded);

  // A deep copy (monsters, items and events cloned), e.g. for the cloud copy.
  PlayerDatabase Clone() const;
};

// Decimal whole-number text to int: optional sign, surrounding blanks
// allowed; nothing when the text is not a number or out of the int range.
bool ParseSavedInt(std::string_view text, int& out);
