// A sheet as the import sees it, whatever file it came from: a grid of cell
// values, with the rows the sheet hides.
#pragma once

#include <string>
#include <vector>

#include "core/value.hpp"

namespace hakgeup {

struct SheetGrid {
  std::string name;
  // Row by row from row 1, each row as long as the longest; an empty cell is
  // empty text. Values are text, whole or decimal numbers, or truth values.
  std::vector<std::vector<Json>> rows;
  std::vector<bool> hidden;  // by row: whether the sheet hides it

  bool is_hidden(size_t row) const { return row < hidden.size() && hidden[row]; }
};

// The sheets of one file in the file's order.
using Workbook = std::vector<SheetGrid>;

// The largest grid taken from one sheet (rows times columns): a guard against
// a stray cell far away that would make the grid exhaust memory.
inline constexpr size_t MAX_GRID_CELLS = 8'000'000;

// Throws WorkbookTooLargeError when a grid of `rows` by `columns` would exceed
// MAX_GRID_CELLS.
void check_grid_size(const std::string& sheet_name, size_t rows, size_t columns);

// Makes every row as long as the longest and `hidden` as long as the rows.
// Throws WorkbookTooLargeError when the grid would exceed MAX_GRID_CELLS.
void square_grid(SheetGrid& grid);

}  // namespace hakgeup
