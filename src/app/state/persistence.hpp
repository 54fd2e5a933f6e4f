// The four state files in the working directory that mirror the working state.
#pragma once

#include <optional>
#include <string>

#include "app/state/state.hpp"

namespace hakgeup {

inline constexpr const char* CONFIG_SEP = "sep_config.json";
inline constexpr const char* CONFIG_JOIN = "join_config.json";
inline constexpr const char* CONFIG_STUDENT = "student_cache.json";
inline constexpr const char* CONFIG_ASSIGN = "assign_result_cache.json";

// Writes the state files. A failure stops the save: it prints
// "[Save Config Exception] {text}" on standard output and is returned as the
// message a teacher reads, in Korean, of what was not saved and why; nullopt
// when every file was written. Only running out of memory is passed on.
std::optional<std::string> save_configs(const State& state);

// Replaces the fields of `state` by the content of every state file that exists
// and can be used; never fails. A file that exists and cannot be used (no JSON,
// not of its kind, a student record that cannot be placed, too large) is never
// overwritten: it is set aside beside itself and the state is told what and
// why (State::add_file_notice). Only regular files are read.
void load_configs(State& state);

// Deletes the temporaries of the state files that an end of the process in
// the middle of a save left behind. For start-up, before anything is saved.
void remove_leftover_temporaries();

}  // namespace hakgeup
