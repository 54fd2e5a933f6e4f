// The sheets of an OpenDocument spreadsheet (.ods) as grids.
#pragma once

#include <string_view>

#include "import/sheet_grid.hpp"

namespace hakgeup {

// Every table of the document's content.xml, with its hidden rows. Throws
// WorkbookFormatError when the bytes are no readable spreadsheet.
Workbook read_ods_grids(std::string_view bytes);

}  // namespace hakgeup
