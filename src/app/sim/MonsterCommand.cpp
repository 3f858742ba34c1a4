#include "app/sim/SimCommands.h"

// Not built yet: adds no subcommand.
void AddMonsterCommand(CLI::App&, SimContext&) {}
