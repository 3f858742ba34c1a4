/*
 * Builds the parser, runs the chosen subcommand's callback during parsing and returns the exit
 * status left in the context.
 */
#include "app/sim/SimCli.h"

#include "app/sim/SimCommands.h"
#include "platform/Log.h"

int RunSimCli(int argc, char** argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"pebblekin-sim: Pebblekin's numbers, profiles and battles without a window"};
  app.require_subcommand(1);
  SimContext context{out, err};
  AddRulesCommands(app, context);
  AddProfileCommands(app, context);
  AddTextCommands(app, context);
  AddBattleCommands(app, context);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // A request for help also arrives as a ParseError, with exit code 0; real errors return 2.
    if (error.get_exit_code() == 0) {
      out << app.help();
      return 0;
    }
    err << "pebblekin-sim: " << error.what() << "\n";
    return 2;
  }
  return context.exitCode;
}
