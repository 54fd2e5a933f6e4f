/*
 * Reads the sheets of an .xls file through FreeXL into SheetGrid values. read_xls_grids opens the
 * file, refuses a password-protected one, and selects each sheet by index in turn. active_sheet
 * then reads that sheet's name, dimensions and cells, converting each cell through cell_value. Any
 * FreeXL status other than FREEXL_OK becomes a WorkbookFormatError via check, and XlsHandle closes
 * an opened handle on return or throw.
 */
#include <freexl.h>

#include <cmath>
#include <memory>

#include "import/xls_grids.hpp"
#include "xlsx/workbook_format_error.hpp"

namespace hakgeup {

namespace {

constexpr const char* UNREADABLE = "예전 엑셀 형식(.xls)으로 읽을 수 없는 파일입니다";

struct XlsCloser {
  void operator()(const void* handle) const { freexl_close(handle); }
};
using XlsHandle = std::unique_ptr<const void, XlsCloser>;

void check(int status) {
  if (status != FREEXL_OK) throw WorkbookFormatError(UNREADABLE);
}

// A number Excel stores as a double but shows without fraction is whole, as
// in the workbooks Excel saves today.
Json number_value(double d) {
  // Whole doubles below 9.0e15 in magnitude become integers, so 12.0 reads as 12; fractions, NaN,
  // infinities and larger values stay doubles.
  if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
    return Json(static_cast<int64_t>(d));
  return Json(d);
}

Json cell_value(const FreeXL_CellValue& cell) {
  switch (cell.type) {
    case FREEXL_CELL_INT:
      return Json(static_cast<int64_t>(cell.value.int_value));
    case FREEXL_CELL_DOUBLE:
      return number_value(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
      // Dates and times are kept as the text the library gives for them, and a null text pointer
      // gives empty text.
      return Json(std::string(cell.value.text_value ? cell.value.text_value : ""));
    default:
      return Json("");
  }
}

SheetGrid active_sheet(const void* handle, unsigned short index) {
  const char* name = nullptr;
  check(freexl_get_worksheet_name(handle, index, &name));
  check(freexl_select_active_worksheet(handle, index));
  unsigned int rows = 0;
  unsigned short columns = 0;
  check(freexl_worksheet_dimensions(handle, &rows, &columns));
  SheetGrid grid{name ? name : "", {}, {}};
  // The size is checked before assign allocates rows * columns cells.
  check_grid_size(grid.name, rows, columns);
  grid.rows.assign(rows, std::vector<Json>(columns, Json("")));
  for (unsigned int r = 0; r < rows; ++r) {
    for (unsigned short c = 0; c < columns; ++c) {
      FreeXL_CellValue cell;
      check(freexl_get_cell_value(handle, r, c, &cell));
      grid.rows[r][c] = cell_value(cell);
    }
  }
  grid.hidden.assign(rows, false);
  return grid;
}

}  // namespace

Workbook read_xls_grids(const std::string& path) {
  const void* raw = nullptr;
  const int opened = freexl_open(path.c_str(), &raw);
  // The handle is owned before the status check, so a failed open that still set a handle gets
  // closed.
  XlsHandle handle(raw);
  check(opened);
  unsigned int password = 0;
  if (freexl_get_info(raw, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
      password == FREEXL_BIFF_OBFUSCATED) {
    throw WorkbookFormatError("암호가 걸린 엑셀 파일입니다. 암호를 푼 뒤 저장해 열어 주세요");
  }
  unsigned int sheets = 0;
  check(freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &sheets));
  Workbook workbook;
  for (unsigned int i = 0; i < sheets; ++i)
    workbook.push_back(active_sheet(raw, static_cast<unsigned short>(i)));
  return workbook;
}

}  // namespace hakgeup
