// Reading a roster file of any kind teachers have into sheets.
#pragma once

#include <memory>
#include <string>

#include "import/file_format.hpp"
#include "import/sheet_grid.hpp"

namespace hakgeup {

struct RosterFile {
  FileFormat format;
  // Shared with the reader's memory of the last file read: the preview, the
  // apply and each assignment read the same file, mostly unchanged.
  std::shared_ptr<const Workbook> workbook;
  const Workbook& sheets() const { return *workbook; }
};

// The sheets of the file at `path` (UTF-8), its format told by its first
// bytes: .xlsx, .xls, .ods, comma or tab separated text (one sheet named after
// the file). Throws UserError "엑셀 파일을 찾을 수 없습니다: {path}" when nothing
// is there, and a UserError saying what to do when the file cannot be read.
RosterFile read_roster_file(const std::string& path);

}  // namespace hakgeup
