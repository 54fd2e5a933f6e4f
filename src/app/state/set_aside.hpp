// Setting a state file that cannot be read aside, so that no save overwrites it.
#pragma once

#include <string>

namespace hakgeup {

// Renames the file `name` in the working directory to
// "<name>.읽을수없음-YYYYMMDD-HHMMSS" (local time; "-2", "-3", … behind it
// when that name is taken), never over another file, and returns the new
// name. Throws std::filesystem::filesystem_error when it cannot be renamed.
std::string set_aside(const std::string& name);

}  // namespace hakgeup
