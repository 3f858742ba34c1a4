/*
 * Turns a one-line deck text into deck entries, checking each name by creating the monster or item
 * it stands for. ParseDeckSpec splits the text at commas and gives each trimmed piece to
 * ParseEntry, which cuts off the bracketed item list, then the level, and leaves the items to
 * ParseItems. The first failure ends the parse: Fail stores the message, and its false travels
 * back up until the caller gets nullopt. Entries hold the names the created objects report, not
 * the text as typed.
 */
#include "app/sim/DeckSpec.h"

#include "profile/DeckBattle.h"
#include "rules/Item.h"
#include "rules/Monster.h"
#include "rules/MonsterRoster.h"

#include <charconv>
#include <memory>

namespace sim {
namespace {

constexpr int kItemSlots = 4;

std::string_view Trim(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Keeps empty pieces: "a,,b" gives "a", "" and "b", and an empty text gives one empty piece. The
// parsers rely on this to report a stray separator as an empty name. The pieces are views into the
// text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// Returns false so that a parser can store its message and give up in one statement; a null error
// just drops the message.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// The items between the brackets, each a wearable kind.
bool ParseItems(std::string_view list, const std::string& monster, DeckEntry* entry, std::string* error) {
  for (std::string_view part : Split(list, '+')) {
    std::string name(Trim(part));
    if (name.empty()) return Fail(error, "empty item name in '" + std::string(list) + "' of " + monster);
    std::unique_ptr<_Item> item = CreateItem(name);
    if (!item) return Fail(error, "unknown item '" + name + "'");
    if (item->HasKeyword(EnumItemStats::NonEquipment)) return Fail(error, "item '" + name + "' cannot be worn");
    entry->items.push_back(item->ClassName());
  }
  // Counted after the loop, so a fifth item that is unknown or cannot be worn is reported as that,
  // not as one too many.
  if (static_cast<int>(entry->items.size()) > kItemSlots) {
    return Fail(error, "at most " + std::to_string(kItemSlots) + " items on " + monster + " in '" + std::string(list) + "'");
  }
  return true;
}

// One entry: "Name", "Name:level", "Name:level[items]" or "Name[items]".
bool ParseEntry(std::string_view text, DeckEntry* entry, std::string* error) {
  std::string_view head = text;
  std::string_view items;
  bool hasItems = false;
  size_t open = text.find('[');
  if (open != std::string_view::npos) {
    // The first ']' after the '[' closes the list, and only spaces or tabs may follow it.
    // "Bee[Bracer]:5" is therefore refused: the level has to stand before the bracket.
    size_t close = text.find(']', open);
    if (close == std::string_view::npos || !Trim(text.substr(close + 1)).empty()) {
      return Fail(error, "bad item list in '" + std::string(text) + "' (write Name:Level[Item1+Item2])");
    }
    head = text.substr(0, open);
    items = text.substr(open + 1, close - open - 1);
    hasItems = true;
  }
  std::string_view name = head;
  std::string_view level;
  size_t colon = head.find(':');
  if (colon != std::string_view::npos) {
    name = head.substr(0, colon);
    level = Trim(head.substr(colon + 1));
  }
  name = Trim(name);
  if (name.empty()) return Fail(error, "empty monster name in '" + std::string(text) + "'");
  std::unique_ptr<_Monster> monster = CreateMonster(name);
  if (!monster) return Fail(error, "unknown monster '" + std::string(name) + "'");
  entry->monster = monster->name;
  entry->level = 1;
  // Tests for the colon, not for level text, so "Bee:" is a bad level while "Bee" keeps level 1.
  if (colon != std::string_view::npos) {
    std::optional<int> value = ParseWholeNumber(level, kMinMonsterLevel, kMaxMonsterLevel);
    if (!value) {
      return Fail(error, "bad level '" + std::string(level) + "' for " + monster->name + " (" +
                             std::to_string(kMinMonsterLevel) + " to " + std::to_string(kMaxMonsterLevel) + ")");
    }
    entry->level = *value;
  }
  // hasItems tells "Bee" from "Bee[]": the empty list still goes to ParseItems, which refuses it
  // as an empty item name.
  return !hasItems || ParseItems(items, monster->name, entry, error);
}

}  // namespace

std::optional<int> ParseWholeNumber(std::string_view text, int min, int max) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars skips no leading blanks and takes no '+', and it stops at the first character that
  // is not a digit, so "5x" leaves ptr short of end. A number too large for int sets ec.
  if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max) return std::nullopt;
  return value;
}

std::optional<std::vector<DeckEntry>> ParseDeckSpec(std::string_view text, std::string* error) {
  std::vector<DeckEntry> deck;
  if (Trim(text).empty()) {
    Fail(error, "empty deck");
    return std::nullopt;
  }
  std::vector<std::string> lines;  // evolution lines already in the deck
  for (std::string_view part : Split(text, ',')) {
    DeckEntry entry;
    if (!ParseEntry(Trim(part), &entry, error)) return std::nullopt;
    // A deck keeps one place per evolution line.
    std::unique_ptr<_Monster> monster = CreateMonster(entry.monster);
    std::string line = monster->GetBaseMonsterOriginalName();
    // lines and deck grow together, so lines[i] is the evolution line of deck[i] and the message
    // can name both monsters.
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == line) {
        Fail(error, "'" + entry.monster + "' and '" + deck[i].monster + "' are one evolution line; a deck holds each line once");
        return std::nullopt;
      }
    }
    lines.push_back(line);
    deck.push_back(std::move(entry));
  }
  if (static_cast<int>(deck.size()) > DeckBattle::kMaxMonsters) {
    Fail(error, "a deck holds at most " + std::to_string(DeckBattle::kMaxMonsters) + " monsters, not " +
                    std::to_string(deck.size()));
    return std::nullopt;
  }
  return deck;
}

}  // namespace sim
