// The working state: roster, group lists, assignment with its undo history,
// number of classes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/value.hpp"

namespace hakgeup {

// One entry of the undo history: class_data as it stood just before a move or
// a reorder. Never changed after it is taken; it shares the immutable student
// records with class_data, so taking one copies pointers only.
struct Snapshot {
  Classes classes;
  // The snapshot as it stands inside the assignment cache, formatted on its
  // first save and reused by every later one (empty until then).
  mutable std::string state_text;
};
using SnapshotPtr = std::shared_ptr<const Snapshot>;

struct State {
  std::optional<std::string> file_path;  // roster workbook last opened, as the dialog gave it
  int64_t num_classes = 0;
  Classes class_data;                // the current assignment; empty: none
  std::vector<SnapshotPtr> history;  // oldest first
  Json sep_data = Json::array();     // separation group entries as the page sent them
  Json join_data = Json::array();    // join group entries
  Json full_result = Json::array();  // result rows of the latest result build
  std::vector<Record> student_list;  // the roster in sheet row order
};

// Builds the assignment result from class_data (which it leaves in name order)
// and keeps its result rows in full_result. Writes no state file.
Json _get_result_data(State& state);

}  // namespace hakgeup
