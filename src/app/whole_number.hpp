// Whole numbers from the JSON values that the page sends.
#pragma once

#include <cstdint>

#include "core/value.hpp"

namespace hakgeup {

// A value as a whole number: whole numbers as they are, decimal numbers
// cut toward zero, true 1 and false 0, a text of decimal digits with an optional
// sign and white space around it. Anything else throws std::invalid_argument.
int64_t to_whole_number(const Json& value);

}  // namespace hakgeup
