/*
 * Builds SheetGrid values from an .xlsx package. Each sheet's sparse cells are spread into a dense
 * grid sized by the last row and the column count. Shared-string cells are replaced by their text,
 * and listed hidden rows are flagged. Sheets whose part is empty are skipped.
 */
#include "import/xlsx_grids.hpp"

#include "xlsx/sheet_cells.hpp"
#include "xlsx/workbook_package.hpp"

namespace hakgeup {

namespace {

Json cell_json(CellValue& value, const SharedStrings& strings) {
  if (const auto* shared = std::get_if<SharedStringIndex>(&value))
    return Json(std::string(strings[shared->index]));
  return std::move(std::get<Json>(value));
}

SheetGrid grid_of(const std::string& name, SheetCells cells, const SharedStrings& strings) {
  SheetGrid grid{name, {}, {}};
  // The height comes from the last listed row, so a last row of 4 gives 5 rows, and no rows gives
  // an empty grid.
  const size_t row_count = cells.rows.empty() ? 0 : cells.rows.back().row + 1;
  check_grid_size(name, row_count, cells.column_count);
  grid.rows.assign(row_count, std::vector<Json>(cells.column_count, Json("")));
  for (SheetRow& row : cells.rows) {
    for (SheetCell& cell : row.cells)
      grid.rows[row.row][cell.column] = cell_json(cell.value, strings);
  }
  grid.hidden.assign(row_count, false);
  for (uint32_t row : cells.hidden_rows) {
    // Hidden rows beyond the grid are ignored.
    if (row < row_count) grid.hidden[row] = true;
  }
  return grid;
}

}  // namespace

Workbook read_xlsx_grids(std::string_view bytes) {
  WorkbookPackage package(bytes);
  Workbook workbook;
  for (const SheetEntry& sheet : package.sheets()) {
    if (sheet.part.empty()) continue;
    workbook.push_back(grid_of(
        sheet.name, read_sheet_cells(package.part(sheet.part), sheet.part, package.cell_context()),
        package.cell_context().shared_strings));
  }
  return workbook;
}

}  // namespace hakgeup
