// The cells of one worksheet that hold a value, row by row.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/value.hpp"
#include "xlsx/workbook_package.hpp"

namespace hakgeup {

// A cell that refers to the shared string of this index (CellContext).
struct SharedStringIndex {
  uint32_t index;
};

// A cell's value: text, whole number, decimal number or truth value, or a
// shared string, which stays an index until a record needs its text.
using CellValue = std::variant<Json, SharedStringIndex>;

struct SheetCell {
  uint32_t column;  // 0 for column A
  CellValue value;
};

struct SheetRow {
  uint32_t row;                  // 0 for row 1
  std::vector<SheetCell> cells;  // by column, each column once
};

struct SheetCells {
  std::vector<SheetRow> rows;         // by row, each row once, only rows with a cell
  uint32_t column_count = 0;          // last column holding a value, plus one
  std::vector<uint32_t> hidden_rows;  // rows the sheet hides, in order (0 for row 1)
};

// The largest number of cells read from one sheet: a guard against files that
// would exhaust memory.
inline constexpr size_t MAX_SHEET_CELLS = 2'000'000;

// Reads the worksheet XML `xml` (part `part_name`). A cell contributes its
// stored value: the result of a formula, never the formula; cells without a
// value are left out. Numbers written with a fraction or an exponent are
// decimal, others whole; numbers in a date style become ISO date text; error
// cells their text ("#DIV/0!"). Throws WorkbookFormatError for malformed XML
// or bad cell references, WorkbookTooLargeError for more than MAX_SHEET_CELLS
// cells or a cell text over MAX_CELL_CHARACTERS.
SheetCells read_sheet_cells(std::string xml, const std::string& part_name,
                            const CellContext& context);

}  // namespace hakgeup
