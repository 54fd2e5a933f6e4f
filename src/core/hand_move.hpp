// Telling a hand move apart from the other changes of the class lists.
#pragma once

#include <optional>

#include "core/value.hpp"

namespace hakgeup {

// The student whose hand move turned `before` into `after`: exactly one
// record left one class and joined another, and every other class list is
// the same list of the same records. nullopt for any other change (a class
// reorder, a balance swap, nothing at all). Records are compared as the
// shared objects they are, so lists of copies never look the same.
std::optional<Record> moved_student(const Classes& before, const Classes& after);

}  // namespace hakgeup
