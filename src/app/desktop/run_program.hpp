// Running a helper program (the stand-alone file dialog) with an argument
// vector, never through a shell, and collecting what it prints.
#pragma once

#include <string>
#include <vector>

namespace hakgeup {

struct ProgramResult {
  int exit_status;
  std::string output;  // everything the program wrote to its standard output
};

// Runs the program `argv[0]`, looked up on PATH, with the arguments `argv`
// exactly as given; its standard input is /dev/null, its error stream is ours
// and it inherits no other descriptor. Waits until it ends. Throws
// std::runtime_error when it cannot be started or is ended by a signal.
ProgramResult run_program(const std::vector<std::string>& argv);

}  // namespace hakgeup
