/*
 * Hooks the monster and item subcommands into the parser, both sharing one context.
 */
#include "app/sim/SimCommands.h"

void AddMonsterCommand(CLI::App& app, SimContext& context);
void AddItemCommand(CLI::App& app, SimContext& context);

void AddRulesCommands(CLI::App& app, SimContext& context) {
  AddMonsterCommand(app, context);
  AddItemCommand(app, context);
}
