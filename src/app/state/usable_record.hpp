// Whether a student record read back from the assignment cache can be shown,
// moved and checked.
#pragma once

#include <optional>
#include <string>

#include "core/value.hpp"

namespace hakgeup {

// What keeps `record` from being placed in a class, in Korean, or nullopt when
// nothing does: it must be an object of plain values (text, numbers, truth
// values, null) whose score reads as a number and whose 반 and 번호 give it an
// identity.
std::optional<std::string> record_problem(const Json& record);

}  // namespace hakgeup
