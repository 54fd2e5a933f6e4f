// The roster students that no class holds: left out by the assignment, or
// brought by a roster that the class lists were not made from.
#pragma once

#include <vector>

#include "core/value.hpp"

namespace hakgeup {

// The rows of `roster` that no class of `class_data` holds, in roster order. A
// row counts as placed when a class holds a record equal to it; failing that,
// when a class holds a record of its identity key ("반" and "번호") that no other
// row claimed, so an edited score or name does not make a placed student
// unplaced. Of two rows with one identity key and one placed record, the other
// row is unplaced. Throws the norm error for a "반" or "번호" reading as infinity.
std::vector<Record> unplaced_students(const std::vector<Record>& roster, const Classes& class_data);

}  // namespace hakgeup
