// The sheets of an .xlsx workbook as grids.
#pragma once

#include <string_view>

#include "import/sheet_grid.hpp"

namespace hakgeup {

// Every sheet of the workbook, with the rows it hides. Throws
// WorkbookFormatError when the bytes are no readable workbook.
Workbook read_xlsx_grids(std::string_view bytes);

}  // namespace hakgeup
