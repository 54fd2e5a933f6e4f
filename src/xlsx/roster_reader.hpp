// Roster reader: turns a roster workbook (.xlsx) into student records.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/value.hpp"
#include "xlsx/roster_sheet.hpp"

namespace hakgeup {

// The student records of the sheet `sheet_name` (or of the first sheet when the
// workbook has no sheet of exactly that name), in row order. Row 1 holds the
// headers; rows without a name are left out.
// Throws UserError "엑셀 파일을 찾을 수 없습니다: {path}" when nothing exists at
// `path`, and a UserError saying the file could not be read as a workbook when
// it is no workbook, is damaged, or is too large to read.
std::vector<Record> read_student_excel(const std::string& path,
                                       const std::string& sheet_name = ROSTER_SHEET);

// The same, from the bytes of a workbook file held in memory.
std::vector<Record> read_student_excel_bytes(std::string_view bytes,
                                             const std::string& sheet_name = ROSTER_SHEET);

}  // namespace hakgeup
