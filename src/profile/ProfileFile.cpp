/*
 * Turns a profile record into JSON text and back, and decides at start which file on disk the game
 * begins from. Writing goes from Serialize through one writer per kind of object; reading checks
 * size, nesting and overall shape first, then ProfileReader builds the objects by their "$type".
 * An object of unknown kind is stored as text in KeptEntries with its position, and WriteList puts
 * it back there on the next save. A bad member or element is skipped without failing the load,
 * while a bad overall shape refuses the file. LoadAtStartup tries the main file, then the backup,
 * and reports what it did.
 */
#include "profile/ProfileFile.h"

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "profile/EventParent.h"
#include "profile/PlayerDatabase.h"
#include "profile/ProfileJson.h"
#include "rules/Item.h"
#include "rules/Monster.h"
#include "rules/MonsterRoster.h"

#include <algorithm>

namespace {

// Limits on what a profile file may hold. The game's own files stay far
// below them (a large profile is a few hundred kilobytes, seven levels deep);
// past them a file is hostile or broken, and is refused or cut with a log
// line rather than exhausting memory or the stack.
constexpr std::size_t kMaxFileBytes = 8u << 20;
constexpr int kMaxNesting = 64;
constexpr std::size_t kMaxListEntries = 100000;  // entries, monsters, items, events
constexpr std::size_t kMaxSmallList = 64;        // elements, tags, worn items, item entries
// A level past this limit is refused and the monster's own level stays, while an item number past
// the next limit is pulled back to it.
constexpr int kMaxLevel = 10000;
constexpr float kMaxItemNumber = 1.0e6f;

using List = KeptProfileEntry::List;

// ---------------------------------------------------------------- writing

void WriteItem(JsonWriter& out, const _Item& item) {
  // The keys here and the branches in ReadItemMembers have to match: a key without a branch is
  // written but ignored on loading, and a member missing here is gone after the next save.
  out.BeginObject();
  out.Key("ThisIcon");
  out.String(item.ThisIcon);
  out.Key("ItemName");
  out.String(item.ItemName);
  out.Key("ThisRarity");
  // Enum values are saved by name and not by number, so reordering the enumerators leaves existing
  // files readable, but renaming one does not.
  out.String(ToName(item.ThisRarity));
  out.Key("desc");
  out.String(item.desc);
  out.Key("ItemSlot");
  out.Int(item.ItemSlot);
  out.Key("ArrayItemStats");
  out.BeginArray();
  for (const auto& stats : item.ArrayItemStats) {
    out.BeginObject();
    out.Key("ThisItemStats");
    out.String(ToName(stats.ThisItemStats));
    out.Key("ThisItemNumber");
    out.Float(stats.ThisItemNumber);
    out.EndObject();
  }
  out.EndArray();
  // CreateItem gets this text on loading, so it has to be a name that the item factory knows.
  out.Key("$type");
  out.String(item.ClassName());
  out.EndObject();
}

// Writes a list with the kept entries of unknown kinds put back at the
// places they were read from (a list changed since then keeps their order).
template <typename Element, typename WriteOne, typename Belongs>
void WriteList(JsonWriter& out, const std::vector<std::unique_ptr<Element>>& list,
               const std::vector<KeptProfileEntry>& kept, Belongs belongs, WriteOne writeOne) {
  out.BeginArray();
  std::vector<const KeptProfileEntry*> mine;
  for (const auto& entry : kept) {
    if (belongs(entry)) mine.push_back(&entry);
  }
  // Sorting pointers leaves the caller's entries alone, and the stable sort keeps entries with
  // equal positions in their stored order, which matters for worn items moved to the end of the
  // inventory.
  std::stable_sort(mine.begin(), mine.end(), [](auto* a, auto* b) { return a->position < b->position; });
  std::size_t next = 0;
  int written = 0;
  for (const auto& element : list) {
    // Positions count kept and known elements together, as they stood in the file. With A and B in
    // the list and a kept K at position 1, A makes written 1, then K goes out, then B. A position
    // past the end of the list is handled by the loop after this one.
    while (next < mine.size() && mine[next]->position <= written) {
      out.Raw(mine[next++]->json);
      ++written;
    }
    // A null element writes nothing and does not count as a place.
    if (!element) continue;
    writeOne(out, *element);
    ++written;
  }
  while (next < mine.size()) out.Raw(mine[next++]->json);
  out.EndArray();
}

// Compares addresses only; owner is not read through here, as its monster may have left the
// profile.
bool IsOwnedBy(const std::vector<std::unique_ptr<_Monster>>& monsters, const _Monster* owner) {
  for (const auto& monster : monsters) {
    if (monster.get() == owner) return true;
  }
  return false;
}

void WriteMonster(JsonWriter& out, const _Monster& monster, const std::vector<KeptProfileEntry>& kept) {
  out.BeginObject();
  out.Key("name");
  out.String(monster.name);
  out.Key("prefabName");
  out.String(monster.prefabName);
  out.Key("cost");
  out.Int(monster.cost);
  out.Key("ThisRarity");
  out.String(ToName(monster.ThisRarity));
  out.Key("element");
  out.BeginArray();
  for (auto element : monster.element) out.String(ToName(element));
  out.EndArray();
  out.Key("ArrayTags");
  out.BeginArray();
  for (auto tag : monster.ArrayTags) out.String(ToName(tag));
  out.EndArray();
  out.Key("level");
  out.Int(monster.level);
  out.Key("EquippedItem");
  // Entries of all monsters share one kept list, so the owner is compared too; position then means
  // the place within this monster's own worn list.
  WriteList(
      out, monster.EquippedItem, kept,
      [&](const KeptProfileEntry& e) { return e.list == List::EquippedItem && e.owner == &monster; },
      [](JsonWriter& w, const _Item& item) { WriteItem(w, item); });
  out.Key("ability");
  out.String(monster.ability);
  out.Key("$type");
  out.String(monster.ClassName());
  out.EndObject();
}

// Holds just the members that ReadEvents reads back; state that a particular kind of event adds is
// not saved here.
void WriteEvent(JsonWriter& out, const _EventParent& event) {
  out.BeginObject();
  out.Key("MinuteStart");
  out.Int(event.MinuteStart);
  out.Key("MinuteEnded");
  out.Int(event.MinuteEnded);
  out.Key("EventName");
  out.String(event.EventName);
  out.Key("$type");
  out.String(event.ClassName());
  out.EndObject();
}

// ---------------------------------------------------------------- reading

std::string KeptText(const OrderedJson& value) {
  // The indent of -1 gives compact text, and the replace handler substitutes invalid UTF-8 where
  // the default handler would throw in the middle of a load.
  return value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

// The "$type" of an element, or "" when it has none.
std::string TypeOf(const OrderedJson& element) {
  // A "$type" that is not a string counts as missing, so the element is kept as an unknown kind
  // and not passed to a factory.
  auto found = element.find("$type");
  if (found == element.end() || !found->is_string()) return "";
  return found->get<std::string>();
}

// Calls read(value) for each element of a list member, up to limit.
template <typename Read>
void ForEachElement(const OrderedJson& list, std::size_t limit, std::string_view what, Read read) {
  // A null list is read as an empty one, without a log line.
  if (list.is_null()) return;
  if (!list.is_array()) {
    ProfileJson::LogRefused(what, list);
    return;
  }
  if (list.size() > limit) Log::Warn("profile: {} has {} entries; only the first {} are read", what, list.size(), limit);
  std::size_t count = std::min(list.size(), limit);
  // The index handed on is the place in the file, counting elements that are refused; Keep stores
  // it as the position to write back to.
  for (std::size_t i = 0; i < count; ++i) read(list[i], i);
}

template <typename E>
void ReadEnumList(const OrderedJson& list, std::vector<E>& out, std::string_view what) {
  // A value of the wrong type leaves out as it was. An array or null replaces it, so an empty
  // array or null clears the list.
  if (!list.is_array() && !list.is_null()) {
    ProfileJson::LogRefused(what, list);
    return;
  }
  std::vector<E> read;
  ForEachElement(list, kMaxSmallList, what, [&](const OrderedJson& value, std::size_t) {
    E member{};
    // A value that cannot be read is left out, and the others close up in file order.
    if (ProfileJson::ReadEnum(value, member, what)) read.push_back(member);
  });
  out = std::move(read);
}

void ReadItemStats(const OrderedJson& list, std::vector<ItemStats>& out) {
  if (!list.is_array() && !list.is_null()) {
    ProfileJson::LogRefused("ArrayItemStats", list);
    return;
  }
  std::vector<ItemStats> read;
  ForEachElement(list, kMaxSmallList, "ArrayItemStats", [&](const OrderedJson& value, std::size_t) {
    if (!value.is_object()) {
      ProfileJson::LogRefused("an item entry", value);
      return;
    }
    ItemStats stats;
    for (const auto& [key, member] : value.items()) {
      if (key == "ThisItemStats") {
        ProfileJson::ReadEnum(member, stats.ThisItemStats, "ThisItemStats");
      } else if (key == "ThisItemNumber") {
        // Read into a local first, so stats never holds a number outside the limits.
        float number = stats.ThisItemNumber;
        if (ProfileJson::ReadFloat(member, number, "ThisItemNumber")) {
          if (number > kMaxItemNumber || number < -kMaxItemNumber) {
            Log::Debug("profile: item number {} held at {}", number, kMaxItemNumber);
            // Held at the nearer limit: 2500000 becomes 1000000 and -2500000 becomes -1000000.
            number = std::clamp(number, -kMaxItemNumber, kMaxItemNumber);
          }
          stats.ThisItemNumber = number;
        }
      }
    }
    // Added even when members are absent or refused; those keep the defaults of ItemStats, so one
    // bad member does not cost the whole entry.
    read.push_back(stats);
  });
  out = std::move(read);
}

void ReadItemMembers(const OrderedJson& value, _Item& item) {
  // Goes by the keys in the file, so a member the file lacks keeps the value that CreateItem gave
  // it, and unknown keys are ignored.
  for (const auto& [key, member] : value.items()) {
    if (key == "ThisIcon") {
      ProfileJson::ReadString(member, item.ThisIcon, key);
    } else if (key == "ItemName") {
      ProfileJson::ReadString(member, item.ItemName, key);
    } else if (key == "ThisRarity") {
      ProfileJson::ReadEnum(member, item.ThisRarity, key);
    } else if (key == "desc") {
      ProfileJson::ReadString(member, item.desc, key);
    } else if (key == "ItemSlot") {
      ProfileJson::ReadInt(member, item.ItemSlot, key);
    } else if (key == "ArrayItemStats") {
      ReadItemStats(member, item.ArrayItemStats);
    }
  }
}

// Fills one PlayerDatabase from the parsed lists. Each list is read on its own, and objects of
// unknown kind go to the record's KeptEntries instead of its lists.
class ProfileReader {
 public:
  explicit ProfileReader(PlayerDatabase& out) : out_(out) {}

  void ReadEntries(const OrderedJson& list) {
    ForEachElement(list, kMaxListEntries, "ArrayObjectSaved", [&](const OrderedJson& value, std::size_t) {
      if (!value.is_object()) {
        ProfileJson::LogRefused("a saved entry", value);
        return;
      }
      ObjectSaved entry;
      for (const auto& [key, member] : value.items()) {
        if (key == "index") {
          ProfileJson::ReadString(member, entry.index, key);
        } else if (key == "datas") {
          ProfileJson::ReadString(member, entry.datas, key);
        } else if (key == "category") {
          ProfileJson::ReadEnum(member, entry.category, key);
        }
      }
      // Keys are not checked for duplicates here; with two equal keys both entries are stored, and
      // GetSaveObject finds the first.
      out_.ArrayObjectSaved.push_back(std::move(entry));
    });
  }

  void ReadMonsters(const OrderedJson& list) {
    ForEachElement(list, kMaxListEntries, "ArrayMonster", [&](const OrderedJson& value, std::size_t position) {
      if (!value.is_object()) {
        ProfileJson::LogRefused("a monster", value);
        return;
      }
      std::string type = TypeOf(value);
      // The factory is asked only when there is a name; no name and a name it does not know both
      // end in Keep.
      std::unique_ptr<_Monster> monster = type.empty() ? nullptr : CreateMonster(type);
      if (!monster) {
        Keep(List::Monster, position, nullptr, value, "monster", type);
        return;
      }
      // Worn items of unknown kind store this monster's address as their owner. The object is on
      // the heap, so the address still holds after the pointer moves into the list below.
      ReadMonsterMembers(value, *monster);
      out_.ArrayMonster.push_back(std::move(monster));
    });
  }

  void ReadInventory(const OrderedJson& list) {
    ForEachElement(list, kMaxListEntries, "ArrayInventory", [&](const OrderedJson& value, std::size_t position) {
      if (auto item = ReadItem(value, List::Inventory, position, nullptr)) out_.ArrayInventory.push_back(std::move(item));
    });
  }

  void ReadEvents(const OrderedJson& list) {
    ForEachElement(list, kMaxListEntries, "ArrayGameEvent", [&](const OrderedJson& value, std::size_t position) {
      if (!value.is_object()) {
        ProfileJson::LogRefused("an event", value);
        return;
      }
      std::string type = TypeOf(value);
      // Contains is asked first, so Create is called only for registered names.
      std::unique_ptr<_EventParent> event =
          type.empty() || !GameEventRegistry().Contains(type) ? nullptr : GameEventRegistry().Create(type);
      if (!event) {
        Keep(List::GameEvent, position, nullptr, value, "event", type);
        return;
      }
      for (const auto& [key, member] : value.items()) {
        if (key == "MinuteStart") {
          ProfileJson::ReadInt(member, event->MinuteStart, key);
        } else if (key == "MinuteEnded") {
          ProfileJson::ReadInt(member, event->MinuteEnded, key);
        } else if (key == "EventName") {
          ProfileJson::ReadString(member, event->EventName, key);
        }
      }
      out_.ArrayGameEvent.push_back(std::move(event));
    });
  }

 private:
  void Keep(List list, std::size_t position, const _Monster* owner, const OrderedJson& value, std::string_view what,
            const std::string& type) {
    Log::Info("profile: {} of unknown kind '{}' kept as it was and written back unchanged", what,
              type.empty() ? "(no $type)" : type);
    // The position comes from ForEachElement, which stops at 100000 entries, so the cast to int
    // loses nothing.
    out_.KeptEntries.push_back({list, static_cast<int>(position), owner, KeptText(value)});
  }

  // Null has two meanings that callers need not tell apart: a value that is no object is logged
  // and dropped, and an item of unknown kind is already in KeptEntries. Either way there is
  // nothing to add to the list.
  std::unique_ptr<_Item> ReadItem(const OrderedJson& value, List list, std::size_t position, const _Monster* owner) {
    if (!value.is_object()) {
      ProfileJson::LogRefused("an item", value);
      return nullptr;
    }
    std::string type = TypeOf(value);
    std::unique_ptr<_Item> item = type.empty() ? nullptr : CreateItem(type);
    if (!item) {
      Keep(list, position, owner, value, "item", type);
      return nullptr;
    }
    ReadItemMembers(value, *item);
    return item;
  }

  void ReadMonsterMembers(const OrderedJson& value, _Monster& monster) {
    for (const auto& [key, member] : value.items()) {
      if (key == "name") {
        ProfileJson::ReadString(member, monster.name, key);
      } else if (key == "prefabName") {
        ProfileJson::ReadString(member, monster.prefabName, key);
      } else if (key == "cost") {
        ProfileJson::ReadInt(member, monster.cost, key);
      } else if (key == "ThisRarity") {
        ProfileJson::ReadEnum(member, monster.ThisRarity, key);
      } else if (key == "element") {
        ReadEnumList(member, monster.element, key);
      } else if (key == "ArrayTags") {
        ReadEnumList(member, monster.ArrayTags, key);
      } else if (key == "level") {
        int level = monster.level;
        if (ProfileJson::ReadInt(member, level, key)) {
          // Levels 1 to 10000 are taken. A level of 0 or 10001 is not moved to the nearest limit;
          // the monster keeps the level it was created with.
          if (level < 1 || level > kMaxLevel) {
            Log::Debug("profile: monster level {} refused; keeping {}", level, monster.level);
          } else {
            monster.level = level;
          }
        }
      } else if (key == "EquippedItem") {
        if (!member.is_array() && !member.is_null()) {
          ProfileJson::LogRefused(key, member);
          // Skips before the clear below, so a value of the wrong type leaves the monster's worn
          // items as they were created.
          continue;
        }
        // The file's list replaces whatever the monster was created with; without this, those
        // items would be added again at each load.
        monster.EquippedItem.clear();
        ForEachElement(member, kMaxSmallList, key, [&](const OrderedJson& itemValue, std::size_t position) {
          if (auto item = ReadItem(itemValue, List::EquippedItem, position, &monster)) {
            monster.EquippedItem.push_back(std::move(item));
          }
        });
      } else if (key == "ability") {
        ProfileJson::ReadString(member, monster.ability, key);
      }
    }
  }

  PlayerDatabase& out_;
};

bool Refuse(std::string* error, std::string reason) {
  // Logged before the move, which may leave reason empty. The result is false in every case, so
  // that callers can return this call directly.
  Log::Warn("profile: unreadable: {}", reason);
  if (error) *error = std::move(reason);
  return false;
}

// Reads and parses one file; Missing when there is none.
SaveLoad::ReadStatus ReadProfileFile(const std::string& path, PlayerDatabase& out) {
  std::string text;
  switch (AtomicFile::Read(path, text, kMaxFileBytes)) {
    case AtomicFile::ReadStatus::Missing:
      return SaveLoad::ReadStatus::Missing;
    case AtomicFile::ReadStatus::Ok:
      break;
    // Every other status counts as Unreadable and not as Missing, because the two differ at start:
    // LoadAtStartup moves an unreadable file aside.
    default:
      return SaveLoad::ReadStatus::Unreadable;
  }
  // Parsed into a local record, so out changes only when the result is Ok. Moving the record keeps
  // the monsters' addresses, and with them the owners of kept items.
  PlayerDatabase loaded;
  if (!SaveLoad::Deserialize(text, loaded)) return SaveLoad::ReadStatus::Unreadable;
  out = std::move(loaded);
  return SaveLoad::ReadStatus::Ok;
}

}  // namespace

namespace SaveLoad {

std::string Serialize(const PlayerDatabase& what) {
  JsonWriter out;
  out.Reserve(64 * 1024);
  out.BeginObject();
  out.Key("ArrayObjectSaved");
  out.BeginArray();
  for (const auto& entry : what.ArrayObjectSaved) {
    out.BeginObject();
    out.Key("index");
    out.String(entry.index);
    out.Key("datas");
    out.String(entry.datas);
    out.Key("category");
    out.String(ToName(entry.category));
    out.EndObject();
  }
  out.EndArray();

  // Kept worn items whose monster has left the profile (it evolved or was
  // removed) go to the inventory rather than being lost.
  std::vector<KeptProfileEntry> kept = what.KeptEntries;
  for (auto& entry : kept) {
    // The change is made on the copy in kept; the record itself stays as it is, so this is worked
    // out anew at each save.
    if (entry.list == List::EquippedItem && !IsOwnedBy(what.ArrayMonster, entry.owner)) {
      entry.list = List::Inventory;
      // The old position counted places in the worn list and means nothing in the inventory. The
      // largest int puts the item behind all the known ones.
      entry.position = std::numeric_limits<int>::max();
      entry.owner = nullptr;
    }
  }

  out.Key("ArrayMonster");
  // WriteMonster gets the kept entries as well, since each monster's worn list has its own to put
  // back.
  WriteList(
      out, what.ArrayMonster, kept, [](const KeptProfileEntry& e) { return e.list == List::Monster; },
      [&](JsonWriter& w, const _Monster& monster) { WriteMonster(w, monster, kept); });
  out.Key("ArrayInventory");
  WriteList(
      out, what.ArrayInventory, kept, [](const KeptProfileEntry& e) { return e.list == List::Inventory; },
      [](JsonWriter& w, const _Item& item) { WriteItem(w, item); });
  out.Key("ArrayGameEvent");
  WriteList(
      out, what.ArrayGameEvent, kept, [](const KeptProfileEntry& e) { return e.list == List::GameEvent; },
      [](JsonWriter& w, const _EventParent& event) { WriteEvent(w, event); });
  out.EndObject();
  return out.TakeText();
}

bool Deserialize(std::string_view text, PlayerDatabase& out, std::string* error) {
  // Text from ReadProfileFile was read under the same limit; this check covers text handed in
  // directly.
  if (text.size() > kMaxFileBytes) return Refuse(error, "larger than " + std::to_string(kMaxFileBytes) + " bytes");
  // Measured on the raw text, before the parser has to build the nested values: 64 levels pass, 65
  // are refused.
  if (ProfileJson::NestingDepth(text) > kMaxNesting) {
    return Refuse(error, "nested deeper than " + std::to_string(kMaxNesting) + " levels");
  }
  OrderedJson root;
  try {
    root = OrderedJson::parse(text);
  } catch (const std::exception& failure) {
    return Refuse(error, std::string("not JSON: ") + failure.what());
  }
  if (!root.is_object()) return Refuse(error, "the top level is not an object");
  static constexpr const char* kLists[] = {"ArrayObjectSaved", "ArrayMonster", "ArrayInventory", "ArrayGameEvent"};
  bool anyList = false;
  for (const char* name : kLists) {
    auto found = root.find(name);
    if (found == root.end()) continue;
    // All four lists are checked before anything is read, so a refusal here leaves out untouched.
    if (!found->is_array() && !found->is_null()) return Refuse(error, std::string(name) + " is not a list");
    anyList = true;
  }
  // Keeps a valid but unrelated JSON object from loading as an empty profile: {} is refused, while
  // {"ArrayMonster": null} passes as a profile without monsters.
  if (!anyList) return Refuse(error, "none of the profile's lists is present");

  try {
    // The reader appends to what out already holds, so callers should pass a fresh record, as
    // ReadProfileFile does.
    ProfileReader reader(out);
    for (const auto& [key, member] : root.items()) {
      if (key == "ArrayObjectSaved") {
        reader.ReadEntries(member);
      } else if (key == "ArrayMonster") {
        reader.ReadMonsters(member);
      } else if (key == "ArrayInventory") {
        reader.ReadInventory(member);
      } else if (key == "ArrayGameEvent") {
        reader.ReadEvents(member);
      }
    }
  } catch (const std::exception& failure) {
    // The readers check every type; this only guards against the unforeseen.
    out = PlayerDatabase();
    return Refuse(error, std::string("unexpected content: ") + failure.what());
  }
  // True means that the file as a whole was usable; single elements may still have been dropped or
  // kept aside on the way.
  return true;
}

bool SaveGame(const PlayerDatabase& what, const std::string& filePath) {
  // The whole text is built in memory before the file is touched. The load report's writesBlocked
  // is not looked at here; the caller has to heed it.
  std::string text = Serialize(what);
  if (!AtomicFile::WriteKeepingBackup(filePath, BackupPath(filePath), text)) {
    Log::Warn("profile: the save to '{}' failed; the previous file is unchanged", filePath);
    return false;
  }
  return true;
}

ReadStatus LoadGame(const std::string& filePath, PlayerDatabase& out) { return ReadProfileFile(filePath, out); }

std::string BackupPath(const std::string& filePath) { return filePath + ".bak"; }

// Tries the main file, then the backup. When neither loads, out is left untouched and the caller
// has to set up a new profile; the report tells which case it was.
ProfileLoadReport LoadAtStartup(const std::string& filePath, PlayerDatabase& out) {
  ProfileLoadReport report;
  PlayerDatabase loaded;
  ReadStatus main = ReadProfileFile(filePath, loaded);
  if (main == ReadStatus::Ok) {
    out = std::move(loaded);
    report.source = ProfileLoadReport::Source::MainFile;
    return report;
  }
  if (main == ReadStatus::Unreadable) {
    // Moved away before anything can be saved, so that the next save to this path does not write
    // over what may still be recovered by hand.
    report.movedAsideTo = AtomicFile::MoveAside(filePath, "unreadable");
    if (report.movedAsideTo.empty()) {
      // The unreadable file is still in place, so saving is blocked to preserve it. The backup is
      // tried all the same, so the game can run from the backup with writes blocked.
      report.writesBlocked = true;
      Log::Error("profile: '{}' cannot be read nor moved aside; the profile will not be saved in this run", filePath);
    } else {
      Log::Warn("profile: '{}' cannot be read; it was moved to '{}'", filePath, report.movedAsideTo);
    }
  }
  std::string backupPath = BackupPath(filePath);
  // Also reached when the main file is missing, so a lone backup is enough to restore the profile.
  // The failed first read left loaded empty, so it can be used again.
  ReadStatus backup = ReadProfileFile(backupPath, loaded);
  if (backup == ReadStatus::Ok) {
    Log::Warn("profile: starting from the backup '{}'", backupPath);
    out = std::move(loaded);
    report.source = ProfileLoadReport::Source::Backup;
    return report;
  }
  if (backup == ReadStatus::Unreadable) {
    // Moved aside as well, but a failed move is only logged: writesBlocked is about the main file.
    report.backupMovedAsideTo = AtomicFile::MoveAside(backupPath, "unreadable");
    Log::Warn("profile: the backup '{}' cannot be read either; moved to '{}'", backupPath,
              report.backupMovedAsideTo.empty() ? "(could not be moved)" : report.backupMovedAsideTo);
  }
  // Silent when the main file was simply missing, as on a first start.
  if (main == ReadStatus::Unreadable) Log::Warn("profile: starting on a new profile");
  return report;
}

}  // namespace SaveLoad
