#include "app/sim/SimCommands.h"

// Not built yet: this group adds no subcommands.
void AddRulesCommands(CLI::App&, SimContext&) {}
