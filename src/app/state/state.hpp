// The working state: roster, group lists, assignment with its undo history,
// number of classes, and the operations that keep its rules.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/value.hpp"

namespace hakgeup {

// One entry of the undo history: class_data as it stood just before a change
// of the class lists. Never changed after it is taken; it shares the immutable
// student records with class_data, so taking one copies pointers only.
struct Snapshot {
  Classes classes;
  // The snapshot as it stands inside the assignment cache, formatted on its
  // first save and reused by every later one (empty until then).
  mutable std::string state_text;
};
using SnapshotPtr = std::shared_ptr<const Snapshot>;

// The fields are open to the state files, which write and read them all. The
// endpoints change the state through the operations below, each of which
// writes the state files before it returns (save_configs: a failed write is
// reported and not passed on). An operation that returns Json returns the
// result build of the class lists it leaves.
struct State {
  std::optional<std::string> file_path;  // roster workbook last opened, as the dialog gave it
  int64_t num_classes = 0;
  Classes class_data;                // the current assignment; empty: none
  std::vector<SnapshotPtr> history;  // oldest first
  Json sep_data = Json::array();     // separation group entries as the page sent them
  Json join_data = Json::array();    // join group entries
  Json full_result = Json::array();  // result rows of the latest result build
  std::vector<Record> student_list;  // the roster in sheet row order

  // The result build: the assignment result of class_data, which it leaves in
  // name order, with its result rows kept in full_result. Changes nothing else
  // and writes no state file.
  Json _get_result_data();

  // A new roster, read from the workbook at `path`, ends the assignment: the
  // class lists, their result rows and the undo history go. The group lists
  // and the number of classes stay.
  void replace_roster(std::string path, std::vector<Record> roster);

  // Forms `classes` classes of `roster` (the workbook read again, or the
  // cached roster) by the assignment engine and the group lists; the undo
  // history starts afresh. When the engine fails, an existing assignment stays
  // as it was with its own number of classes; without one, num_classes keeps
  // the number asked for. Nothing is saved then.
  Json assign(const std::vector<Record>& roster, int64_t classes);

  // Moves the first student of class position `from` for whom `is_moved`
  // holds to the end of class position `to` (both valid and distinct), as one
  // change that undo takes back, even when nobody matches.
  Json move_student(size_t from, size_t to, const std::function<bool(const Record&)>& is_moved);

  // Moves the class at position `src` into the gap in front of position `gap`
  // (`gap` equal to the number of classes: behind the last), as one change
  // that undo takes back. Positions out of range, and a gap on either side of
  // the class itself, move nothing and take no snapshot; the state is saved
  // in every case.
  Json reorder_classes(int64_t src, int64_t gap);

  // Replaces the class lists by `classes`, as one change that undo takes back.
  Json replace_class_lists(Classes classes);

  // Puts back the class lists as they stood before the newest change; with
  // no change to take back nothing is restored. Saved in every case.
  Json undo();

  // Replaces one group list (&State::sep_data or &State::join_data).
  void replace_group_list(Json State::*list, Json entries);

  // Empties both group lists.
  void clear_group_lists();

 private:
  // Appends a snapshot of class_data to the undo history.
  void take_snapshot();
  // The result build, then the state files written.
  Json rebuilt_and_saved();
};

}  // namespace hakgeup
