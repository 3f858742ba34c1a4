#pragma once
// Each group of pebblekin-sim subcommands adds itself to the parser here.
#include <CLI/CLI.hpp>

#include <ostream>

struct SimContext {
  std::ostream& out;
  std::ostream& err;
  int exitCode = 0;

  // Prints "pebblekin-sim: <message>" and sets the exit status.
  void Fail(const std::string& message, int code = 2) {
    err << "pebblekin-sim: " << message << "\n";
    exitCode = code;
  }
};

void AddRulesCommands(CLI::App& app, SimContext& context);    // monster, item
void AddProfileCommands(CLI::App& app, SimContext& context);  // profile show|check|resave
void AddTextCommands(CLI::App& app, SimContext& context);     // text
void AddBattleCommands(CLI::App& app, SimContext& context);   // run, sweep
