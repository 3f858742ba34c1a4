#pragma once
// pebblekin-sim: the command-line tool. Each subcommand lives in its own
// file and adds itself to the parser in SimCli.cpp.
#include <ostream>

int RunSimCli(int argc, char** argv, std::ostream& out, std::ostream& err);
