#include "app/sim/SimCommands.h"

// Not built yet: this group adds no subcommands.
void AddBattleCommands(CLI::App&, SimContext&) {}
