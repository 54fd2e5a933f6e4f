// The result build over the working state.
#pragma once

#include "app/state.hpp"

namespace hakgeup {

// Builds the assignment result from class_data (which it leaves in name order)
// and keeps its result rows in full_result.
Json _get_result_data(State& state);

}  // namespace hakgeup
