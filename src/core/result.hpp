// The assignment result: statistics rows, result rows and name lists.
#pragma once

#include "core/value.hpp"

namespace hakgeup {

// Puts every class into name order in place and returns the ordered object
// {"stats": [...], "list": [...], "classes": [...]} with its fields in format order.
// Throws UserError for a score that is not a number.
Json build_result(Classes& classes);

}  // namespace hakgeup
