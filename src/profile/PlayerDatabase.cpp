/*
 * Finds and changes the profile's key/value entries by linear scan, and moves or copies whole
 * records. Integer writes go through the text form of SetSaveObject and integer reads through
 * ParseSavedInt. Loading takes over another record's objects while cloning duplicates them, and
 * both have to leave the owner pointers in KeptEntries aimed at monsters of the same record.
 */
#include "profile/PlayerDatabase.h"

#include "platform/Log.h"
#include "profile/EventParent.h"
#include "rules/Item.h"
#include "rules/Monster.h"
#include "rules/MonsterRoster.h"
#include "rules/Tuning.h"

#include <charconv>
#include <limits>

bool ParseSavedInt(std::string_view text, int& out) {
  auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  // from_chars takes a minus sign but no plus, so the plus is removed here; the digit check keeps
  // "+-5" from being read as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  }
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Leftover text refuses the whole value: "12a" stops after 12 and returns false.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  // Parsing into a long long lets 3000000000 arrive intact and be refused here; out is written
  // only on success.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(value);
  return true;
}

// Defined here because the header only declares _Monster, _Item and _EventParent, and unique_ptr
// needs their full types to delete them.
PlayerDatabase::PlayerDatabase() = default;
PlayerDatabase::~PlayerDatabase() = default;
PlayerDatabase::PlayerDatabase(PlayerDatabase&&) noexcept = default;
PlayerDatabase& PlayerDatabase::operator=(PlayerDatabase&&) noexcept = default;

ObjectSaved* PlayerDatabase::GetSaveObject(std::string_view index) {
  for (auto& entry : ArrayObjectSaved) {
    if (entry.index == index) return &entry;
  }
  return nullptr;
}

const ObjectSaved* PlayerDatabase::GetSaveObject(std::string_view index) const {
  for (const auto& entry : ArrayObjectSaved) {
    if (entry.index == index) return &entry;
  }
  return nullptr;
}

int PlayerDatabase::GetIntSaveObject(std::string_view index) const {
  const ObjectSaved* entry = GetSaveObject(index);
  if (entry == nullptr || entry->datas.empty()) return 0;
  int value = 0;
  if (!ParseSavedInt(entry->datas, value)) {
    Log::Debug("profile: key '{}' holds '{}', not a whole number; reading 0", index, entry->datas);
    return 0;
  }
  return value;
}

std::string PlayerDatabase::GetStringSaveObject(std::string_view index) const {
  const ObjectSaved* entry = GetSaveObject(index);
  return entry == nullptr ? std::string() : entry->datas;
}

void PlayerDatabase::SetSaveObject(std::string_view index, std::string_view what, enumCategory category) {
  ObjectSaved* entry = GetSaveObject(index);
  // Adding a key can reallocate the list, so pointers from earlier GetSaveObject calls must not be
  // used after it.
  if (entry == nullptr) entry = &ArrayObjectSaved.emplace_back(std::string(index), std::string(), category);
  entry->datas.assign(what);
  entry->category = category;
}

void PlayerDatabase::SetSaveObject(std::string_view index, int what, enumCategory category) {
  SetSaveObject(index, std::to_string(what), category);
}

void PlayerDatabase::AddSaveObject(std::string_view index, int what, enumCategory category) {
  int old = 0;
  if (const ObjectSaved* entry = GetSaveObject(index); entry != nullptr && !ParseSavedInt(entry->datas, old)) old = 0;
  // Two ints fit a long long, so the sum is exact before the check: 2147483000 + 1000 gives
  // 2147484000 and is stored as 2147483647.
  long long sum = static_cast<long long>(old) + what;
  // The sum saturates: a wrapped counter would turn a huge balance negative.
  if (sum > std::numeric_limits<int>::max() || sum < std::numeric_limits<int>::min()) {
    Log::Warn("profile: key '{}' would leave the int range ({} + {}); held at the limit", index, old, what);
    sum = sum > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
  }
  SetSaveObject(index, static_cast<int>(sum), category);
}

void PlayerDatabase::RemoveSaveObject(std::string_view index) {
  // Going backwards, an erase shifts only entries already checked, so duplicates next to each
  // other are both found.
  for (auto i = ArrayObjectSaved.size(); i-- > 0;) {
    if (ArrayObjectSaved[i].index == index) ArrayObjectSaved.erase(ArrayObjectSaved.begin() + static_cast<long>(i));
  }
}

void PlayerDatabase::Ctr() {
  std::unique_ptr<_Monster> starter = CreateMonster("FireDragon");
  if (starter) {
    starter->ResetVariable();
    ArrayMonster.push_back(std::move(starter));
  } else {
    Log::Warn("profile: the starting Fire Dragon could not be created");
  }
  SetSaveObject("PlayerEnergy", Tuning::MaxEnergy, enumCategory::PlayerProgress);
}

void PlayerDatabase::ResetTemporaryVariables() {
  // A copy under its own key, so later writes to LastPlay do not change it; an absent LastPlay is
  // stored as 0.
  SetSaveObject("LastPlayOffline", GetIntSaveObject("LastPlay"), enumCategory::PlayerProgress);
}

void PlayerDatabase::LoadPlayerDatabase(PlayerDatabase&& loaded) {
  ArrayObjectSaved = std::move(loaded.ArrayObjectSaved);
  ArrayMonster.clear();
  for (auto& monster : loaded.ArrayMonster) {
    if (!monster) continue;
    monster->ResetVariable();
    ArrayMonster.push_back(std::move(monster));
  }
  ArrayInventory.clear();
  for (auto& item : loaded.ArrayInventory) {
    if (!item) continue;
    item->ResetData();
    ArrayInventory.push_back(std::move(item));
  }
  ArrayGameEvent.clear();
  for (auto& event : loaded.ArrayGameEvent) {
    if (!event) continue;
    ArrayGameEvent.push_back(std::move(event));
    // The event is told after it joined the list, with entries, monsters and inventory already in
    // place.
    ArrayGameEvent.back()->EventLoaded();
  }
  // The monsters moved as pointers and kept their addresses, so the owners in these entries stay
  // valid.
  KeptEntries = std::move(loaded.KeptEntries);
  loaded = PlayerDatabase();
}

PlayerDatabase PlayerDatabase::Clone() const {
  PlayerDatabase copy;
  copy.ArrayObjectSaved = ArrayObjectSaved;
  copy.ArrayMonster.reserve(ArrayMonster.size());
  // A null stays a null so that both lists have the same indexes, which the owner lookup below
  // needs.
  for (const auto& monster : ArrayMonster) copy.ArrayMonster.push_back(monster ? monster->Clone() : nullptr);
  copy.ArrayInventory.reserve(ArrayInventory.size());
  for (const auto& item : ArrayInventory) copy.ArrayInventory.push_back(item ? item->Clone() : nullptr);
  copy.ArrayGameEvent.reserve(ArrayGameEvent.size());
  for (const auto& event : ArrayGameEvent) copy.ArrayGameEvent.push_back(event ? event->Clone() : nullptr);
  copy.KeptEntries = KeptEntries;
  // Kept worn items follow the copy of the monster that wears them.
  for (auto& kept : copy.KeptEntries) {
    if (kept.owner == nullptr) continue;
    const _Monster* owner = kept.owner;
    // Cleared first, so an owner not found in the list ends as null and not as a pointer into the
    // source record.
    kept.owner = nullptr;
    for (std::size_t i = 0; i < ArrayMonster.size(); ++i) {
      if (ArrayMonster[i].get() == owner) kept.owner = copy.ArrayMonster[i].get();
    }
  }
  return copy;
}
