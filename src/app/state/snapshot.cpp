#include "app/state/snapshot.hpp"

#include <utility>

#include "json/json_writer.hpp"

namespace hakgeup {

namespace {

// Nesting level of a snapshot inside the assignment cache: the cache object,
// its "history" array, the snapshot.
constexpr int SNAPSHOT_DEPTH = 2;

}  // namespace

Snapshot::Snapshot(Classes classes) : classes_(std::move(classes)) {
  append_classes(state_text_, classes_, SNAPSHOT_DEPTH);
}

void append_records(std::string& out, const std::vector<Record>& records, int depth) {
  append_state_lines(out, records, depth, "[]",
                     [&](const Record& r, int d) { append_state_text(out, *r, d); });
}

void append_classes(std::string& out, const Classes& classes, int depth) {
  append_state_lines(out, classes, depth, "[]",
                     [&](const ClassList& records, int d) { append_records(out, records, d); });
}

}  // namespace hakgeup
