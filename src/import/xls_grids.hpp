// The sheets of an old binary Excel workbook (.xls, BIFF8) as grids.
#pragma once

#include <string>

#include "import/sheet_grid.hpp"

namespace hakgeup {

// Every sheet of the .xls file at `path` (UTF-8). Hidden rows are not known
// in this format's reading. Throws WorkbookFormatError when the file cannot
// be read as a workbook of this format.
Workbook read_xls_grids(const std::string& path);

}  // namespace hakgeup
