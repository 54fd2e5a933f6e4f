// Reading a roster file of any kind teachers have into sheets.
#pragma once

#include <string>

#include "import/file_format.hpp"
#include "import/sheet_grid.hpp"

namespace hakgeup {

struct RosterFile {
  FileFormat format;
  Workbook sheets;
};

// The sheets of the file at `path` (UTF-8), its format told by its first
// bytes: .xlsx, .xls, .ods, comma or tab separated text (one sheet named after
// the file). Throws UserError "엑셀 파일을 찾을 수 없습니다: {path}" when nothing
// is there, and a UserError saying what to do when the file cannot be read.
RosterFile read_roster_file(const std::string& path);

}  // namespace hakgeup
