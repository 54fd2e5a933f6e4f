// The steps around every change of the class lists: a snapshot for undo
// before it, the rebuilt result and the state files after it.
#pragma once

#include "app/state.hpp"

namespace hakgeup {

// Appends a snapshot of class_data to the undo history.
void take_snapshot(State& state);

// The result of the class lists as they now stand, written to the state files.
Json rebuilt_and_saved(State& state);

}  // namespace hakgeup
