/*
 * Pads sheet grids into rectangles after checking them against MAX_GRID_CELLS, so the size check
 * runs before any row is resized.
 */
#include "import/sheet_grid.hpp"

#include <algorithm>

#include "xlsx/workbook_format_error.hpp"

namespace hakgeup {

void check_grid_size(const std::string& sheet_name, size_t rows, size_t columns) {
  // Dividing instead of computing rows * columns cannot overflow, and zero columns never throws.
  if (columns != 0 && rows > MAX_GRID_CELLS / columns) {
    throw WorkbookTooLargeError("시트 '" + sheet_name + "'의 셀이 너무 많습니다");
  }
}

void square_grid(SheetGrid& grid) {
  size_t width = 0;
  for (const auto& row : grid.rows) width = std::max(width, row.size());
  check_grid_size(grid.name, grid.rows.size(), width);
  for (auto& row : grid.rows) row.resize(width, Json(""));
  grid.hidden.resize(grid.rows.size(), false);
}

}  // namespace hakgeup
