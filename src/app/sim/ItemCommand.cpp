#include "app/sim/SimCommands.h"

// Not built yet: adds no subcommand.
void AddItemCommand(CLI::App&, SimContext&) {}
