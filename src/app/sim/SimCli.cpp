#include "app/sim/SimCli.h"

#include "platform/Log.h"

#include <CLI/CLI.hpp>

int RunSimCli(int argc, char** argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"pebblekin-sim: Pebblekin's numbers, profiles and battles without a window"};
  app.require_subcommand(1);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) {
      out << app.help();
      return 0;
    }
    err << "pebblekin-sim: " << error.what() << "\n";
    return 2;
  }
  (void)out;
  return 0;
}
