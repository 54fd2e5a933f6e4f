// One entry of the undo history.
#pragma once

#include <memory>
#include <string>

#include "core/value.hpp"

namespace hakgeup {

// The class lists as they stood just before a change of them. A snapshot never
// changes after it is made: it shares the immutable student records with the
// class lists it copies, and its text in the assignment cache is formatted once,
// when it is made, so every later save reuses it and any thread may read it.
class Snapshot {
 public:
  explicit Snapshot(Classes classes);

  const Classes& classes() const { return classes_; }
  // The snapshot as it stands inside the assignment cache, at the nesting
  // depth of an element of its "history".
  const std::string& state_text() const { return state_text_; }

 private:
  Classes classes_;
  std::string state_text_;
};

using SnapshotPtr = std::shared_ptr<const Snapshot>;

// The state-file text of the records of a list (the roster, one class) and of
// class lists, at nesting depth `depth`, from the shared records themselves.
void append_records(std::string& out, const std::vector<Record>& records, int depth);
void append_classes(std::string& out, const Classes& classes, int depth);

}  // namespace hakgeup
