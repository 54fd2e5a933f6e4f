// Which rows of a sheet are no student: blank rows, rows without a name,
// total and average rows, hidden rows, students who have left.
#pragma once

#include <optional>

#include "import/import_choices.hpp"
#include "import/sheet_grid.hpp"

namespace hakgeup {

// The reason row `row` of `grid` is set aside under `choices`, or nullopt for a
// student's row. A row with several reasons gives the first of: blank, total,
// no name, hidden, leaver.
std::optional<SetAsideKind> set_aside_kind(const SheetGrid& grid, size_t row,
                                           const ImportChoices& choices);

}  // namespace hakgeup
