// What a teacher is told when the state files could not be written.
#pragma once

#include <exception>
#include <string>

namespace hakgeup {

// The message, in Korean, for a save that stopped at the file `name` with
// `failure`: that the work was not saved, why, and that the next change tries
// again.
std::string save_failure_message(const std::string& name, const std::exception& failure);

}  // namespace hakgeup
