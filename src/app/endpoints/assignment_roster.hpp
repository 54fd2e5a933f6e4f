// The roster an assignment runs on: the roster workbook read again (by the
// import's choices when the import read it, with the scores merged from score
// files set again), so that changes made to it on disk count, else the roster
// loaded last; and what the
// teacher is told when the two differ or the workbook cannot be read.
#pragma once

#include <optional>
#include <vector>

#include "app/state/state.hpp"
#include "core/value.hpp"

namespace hakgeup {

struct AssignmentRoster {
  std::vector<Record> students;
  // The workbook now holds other students than the roster loaded: a run on it
  // makes it the roster loaded, so that the roster shown is the one assigned.
  bool replaces_loaded = false;
  // {"code": …, "msg": …} beside the result, or null when the roster loaded is
  // the workbook as it stands:
  //   "roster_changed"     the workbook differs ("before", "after": numbers of students)
  //   "roster_unreadable"  it cannot be read; the roster loaded serves
  //   "roster_missing"     it is gone; the roster loaded serves
  Json notice = nullptr;
};

// nullopt when there is no roster at all. A workbook that cannot be read with
// no roster loaded to fall back on throws UserError with the reader's text.
std::optional<AssignmentRoster> assignment_roster(const State& state);

}  // namespace hakgeup
