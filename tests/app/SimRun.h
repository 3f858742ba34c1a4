#pragma once
// Runs pebblekin-sim in-process with these arguments (the program name is
// added) and keeps its exit status and both output streams.
#include "app/sim/SimCli.h"

#include <sstream>
#include <string>
#include <vector>

struct SimRun {
  int code;
  std::string out;
  std::string err;
};

inline SimRun Sim(std::vector<std::string> args) {
  args.insert(args.begin(), "pebblekin-sim");
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  std::ostringstream out, err;
  int code = RunSimCli(static_cast<int>(argv.size()), argv.data(), out, err);
  return {code, out.str(), err.str()};
}
