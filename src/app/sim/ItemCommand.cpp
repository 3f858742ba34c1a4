/*
 * Adds the item subcommand, which looks up one item kind by name and prints its data as JSON, or
 * reports an unknown name through the context.
 */
#include "app/sim/SimCommands.h"

#include "rules/Item.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

// item NAME: one item kind as a one-line JSON object. NAME is the item name
// ("Warrior Sword") or the class name ("WarriorSword").
namespace {

// ordered_json writes keys in the order they are first assigned, so reordering the assignments
// changes the output.
nlohmann::ordered_json ItemJson(const _Item& item) {
  nlohmann::ordered_json stats = nlohmann::ordered_json::array();
  for (const ItemStats& entry : item.ArrayItemStats) {
    stats.push_back({{"stat", ToName(entry.ThisItemStats)}, {"value", entry.ThisItemNumber}});
  }
  nlohmann::ordered_json json;
  json["itemName"] = item.ItemName;
  json["className"] = item.ClassName();
  json["rarity"] = ToName(item.ThisRarity);
  json["icon"] = item.ThisIcon;
  json["stats"] = std::move(stats);
  json["description"] = item.GetDesc();
  return json;
}

void RunItem(const std::string& name, SimContext& context) {
  std::unique_ptr<_Item> item = CreateItem(name);
  if (!item) {
    context.Fail("item: unknown item '" + name + "'");
    return;
  }
  context.out << ItemJson(*item).dump() << "\n";
}

}  // namespace

void AddItemCommand(CLI::App& app, SimContext& context) {
  // The option writes into this string during parsing, after this function has returned. The
  // callback's copy of the shared pointer keeps it alive; context is only referenced and must
  // outlive the parse.
  auto name = std::make_shared<std::string>();
  CLI::App* item = app.add_subcommand("item", "Show one item kind as JSON");
  item->add_option("NAME", *name, "Item name or class name, e.g. \"Warrior Sword\"")->required();
  item->callback([name, &context] { RunItem(*name, context); });
}
