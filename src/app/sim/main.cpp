/*
 * Runs the command-line tool on the process's own standard streams.
 */
#include "app/sim/SimCli.h"

#include <iostream>

int main(int argc, char** argv) { return RunSimCli(argc, argv, std::cout, std::cerr); }
