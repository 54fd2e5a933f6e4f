// The four state files in the working directory that mirror the working state.
#pragma once

#include "app/state/state.hpp"

namespace hakgeup {

inline constexpr const char* CONFIG_SEP = "sep_config.json";
inline constexpr const char* CONFIG_JOIN = "join_config.json";
inline constexpr const char* CONFIG_STUDENT = "student_cache.json";
inline constexpr const char* CONFIG_ASSIGN = "assign_result_cache.json";

// Writes the state files; a failure prints "[Save Config Exception] {text}" on
// standard output and is not passed on.
void save_configs(const State& state);
// Replaces the fields of `state` by the content of every state file that exists
// and is readable; prints nothing, never fails.
void load_configs(State& state);

}  // namespace hakgeup
