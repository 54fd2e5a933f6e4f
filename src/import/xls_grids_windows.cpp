#include "import/xls_grids.hpp"
#include "xlsx/workbook_format_error.hpp"

namespace hakgeup {

// The Windows programs are built without an .xls reader.
Workbook read_xls_grids(const std::string&) {
  throw WorkbookFormatError(
      "이 프로그램에서는 예전 엑셀 형식(.xls)을 읽을 수 없습니다. 엑셀에서 .xlsx 형식으로 다시 "
      "저장한 뒤 열어 주세요");
}

}  // namespace hakgeup
