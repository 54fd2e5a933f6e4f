// The line written to the error stream for a failure that a handler did not
// answer itself.
#pragma once

#include <exception>
#include <string>

namespace hakgeup {

// "{where}: {exception type}: {text}"
std::string describe_failure(const std::string& where, const std::exception& failure);

}  // namespace hakgeup
