/*
 * Adds the monster subcommand, which prints a monster kind's figures at a chosen level, with items
 * worn if asked, one JSON object per line. AddMonsterCommand registers the options; once they are
 * parsed, RunMonster checks them and calls PrintOne for the named kind or for each registered one.
 * PrintOne creates the monster, sets its level, equips the items from CreateItems and prints what
 * Describe reads from it. Failures are reported through the context, and the first one ends the
 * run.
 */
#include "app/sim/SimCommands.h"

#include "platform/Registry.h"
#include "rules/Item.h"
#include "rules/MonsterRoster.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// monster NAME [--level L] [--items LIST]: one kind's numbers at a level,
// wearing the listed items (comma-separated, in slot order), as one JSON line.
// monster --all [--level L]: the same for every kind, one line each.
namespace {

// Levels the tool accepts; the model itself has no cap.
constexpr int kMinLevel = 1;
constexpr int kMaxLevel = 100;
constexpr int kSlots = 4;

struct MonsterOptions {
  std::vector<std::string> words;  // the name, also when given unquoted
  // Kept as text so that ParseLevel decides what counts as a level and the failure message can
  // quote what was typed.
  std::string level = "1";
  std::string items;
  bool all = false;
};

// The whole text must be the number: " 5", "+5" and "5x" give nothing, as do an empty text, a
// number that overflows int and one outside the limits.
std::optional<int> ParseLevel(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < kMinLevel || value > kMaxLevel) return std::nullopt;
  return value;
}

std::string Trim(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// The items of the list, created in order; nothing (after a failure
// message) when one cannot be worn.
std::optional<std::vector<std::unique_ptr<_Item>>> CreateItems(const std::string& list, SimContext& context) {
  std::vector<std::unique_ptr<_Item>> items;
  if (Trim(list).empty()) return items;
  size_t start = 0;
  while (true) {
    size_t comma = list.find(',', start);
    // With no comma left, npos as the length takes the rest of the list. A doubled or trailing
    // comma yields an empty name and fails, so it cannot be used to leave a slot empty.
    std::string name = Trim(std::string_view(list).substr(start, comma == std::string::npos ? comma : comma - start));
    if (name.empty()) {
      context.Fail("monster: empty item name in '" + list + "'");
      return std::nullopt;
    }
    std::unique_ptr<_Item> item = CreateItem(name);
    if (!item) {
      context.Fail("monster: unknown item '" + name + "'");
      return std::nullopt;
    }
    if (item->HasKeyword(EnumItemStats::NonEquipment)) {
      context.Fail("monster: item '" + name + "' cannot be worn");
      return std::nullopt;
    }
    items.push_back(std::move(item));
    // Checked after each push, so the fifth item fails at once and a returned list never needs a
    // slot above 3.
    if (items.size() > kSlots) {
      context.Fail("monster: at most " + std::to_string(kSlots) + " items (slots 0 to 3) in '" + list + "'");
      return std::nullopt;
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

// A float as the shortest decimal that reads back as it (1.35, not
// 1.350000023841858).
double Shortest(float value) {
  char buffer[32];
  // Without a precision, to_chars writes the fewest digits that give back the same float. Reading
  // those as a double avoids the float's rounding error showing up in the JSON. to_chars adds no
  // terminator, which strtod needs, so one is written at end.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return value;
  *end = '\0';
  return std::strtod(buffer, nullptr);
}

// Keys come out in the order assigned here. The monster must already have its level and items,
// since the figures are read from it as it stands.
nlohmann::ordered_json Describe(const _Monster& monster) {
  nlohmann::ordered_json elements = nlohmann::ordered_json::array();
  for (enumElement element : monster.element) elements.push_back(ToName(element));
  nlohmann::ordered_json tags = nlohmann::ordered_json::array();
  for (EnumTag tag : monster.ArrayTags) tags.push_back(ToName(tag));

  nlohmann::ordered_json out;
  out["name"] = monster.name;
  out["prefabName"] = monster.prefabName;
  out["rarity"] = ToName(monster.ThisRarity);
  out["elements"] = elements;
  out["tags"] = tags;
  out["ability"] = monster.ability;
  out["level"] = monster.level;
  out["cost"] = monster.GetCost();
  out["maxHP"] = monster.GetMaxHP();
  out["attack"] = monster.GetAttack();
  out["luck"] = monster.GetLuck();
  out["aspd"] = Shortest(monster.GetAspd());
  out["move"] = Shortest(monster.GetMove());
  out["range"] = Shortest(monster.GetRange());
  out["melee"] = monster.IsMelee();
  out["cooldown"] = Shortest(monster.GetCooldown());
  out["abilityNumber"] = monster.GetAbilityNumber();
  out["totalPower"] = monster.GetTotalPower();
  out["description"] = monster.GetDesc();
  return out;
}

// Prints one kind; false after a failure message.
bool PrintOne(std::string_view kindName, int level, const std::string& itemList, SimContext& context) {
  std::unique_ptr<_Monster> monster = CreateMonster(kindName);
  if (!monster) {
    context.Fail("monster: unknown monster '" + std::string(kindName) + "'");
    return false;
  }
  // Runs for each monster because the loop below moves the items out of the list. It also comes
  // before any output, so a bad list prints no line for this kind.
  auto items = CreateItems(itemList, context);
  if (!items) return false;
  monster->level = level;
  for (size_t slot = 0; slot < items->size(); ++slot) {
    monster->AddEquipItem(std::move((*items)[slot]), static_cast<int>(slot));
  }
  context.out << Describe(*monster).dump() << "\n";
  return true;
}

void RunMonster(const MonsterOptions& options, SimContext& context) {
  std::optional<int> level = ParseLevel(options.level);
  if (!level) {
    context.Fail("monster: bad level '" + options.level + "' (a whole number from " + std::to_string(kMinLevel) +
                 " to " + std::to_string(kMaxLevel) + ")");
    return;
  }
  std::string name;
  // An unquoted Fire Dragon arrives as two words and is joined again as "Fire Dragon".
  for (const std::string& word : options.words) name += (name.empty() ? "" : " ") + word;
  // The two sides are equal in just the wrong cases: --all together with a name (both true), or
  // neither of them (both false).
  if (options.all == !name.empty()) {
    context.Fail("monster: give either a monster NAME or --all");
    return;
  }
  if (!options.all) {
    PrintOne(name, *level, options.items, context);
    return;
  }
  for (const std::string& className : MonsterRegistry().Names()) {
    // Stopping at the first failure means a bad item list is reported once, not again for each
    // kind.
    if (!PrintOne(className, *level, options.items, context)) return;
  }
}

}  // namespace

void AddMonsterCommand(CLI::App& app, SimContext& context) {
  // Shared with the callback because the parser fills these fields after this function has
  // returned.
  auto options = std::make_shared<MonsterOptions>();
  CLI::App* monster = app.add_subcommand("monster", "Show a monster kind's numbers at a level, wearing items");
  // Not marked as required, since --all goes without a name; RunMonster checks that one of the two
  // was given.
  monster->add_option("NAME", options->words, "The kind, by name or class name, e.g. \"Fire Dragon\"");
  monster->add_option("--level", options->level, "Level (default 1)");
  monster->add_option("--items", options->items, "Items to wear in slot order, comma-separated, e.g. \"Bracer,Golden Bow\"");
  monster->add_flag("--all", options->all, "Every kind, one line each");
  monster->callback([options, &context] { RunMonster(*options, context); });
}
