/*
 * Reads a roster file's bytes, detects the format from the bytes, and parses the sheets with the
 * matching reader, keeping the last file parsed so a repeat read skips parsing. Size and format
 * errors from the readers become UserErrors that tell the teacher how to re-save the file.
 */
#include "import/roster_file.hpp"

#include <filesystem>

#include "core/last_read.hpp"
#include "core/utf8_path.hpp"
#include "import/delimited_text.hpp"
#include "import/ods_grids.hpp"
#include "import/xls_grids.hpp"
#include "import/xlsx_grids.hpp"
#include "xlsx/workbook_file.hpp"
#include "xlsx/workbook_format_error.hpp"

namespace hakgeup {

namespace {

Workbook sheets_of(FileFormat format, const std::string& bytes, const std::string& path) {
  switch (format) {
    case FileFormat::XLSX:
      return read_xlsx_grids(bytes);
    case FileFormat::ODS:
      return read_ods_grids(bytes);
    case FileFormat::XLS:
      // XLS is read from the path; the other formats are read from the bytes.
      return read_xls_grids(path);
    case FileFormat::TEXT:
      // A text file gives one sheet, named after the file's name without its extension.
      return {read_delimited_text(bytes, utf8_text(utf8_path(path).stem()))};
    case FileFormat::WEB_PAGE:
      throw UserError(
          "웹 페이지(HTML) 표를 엑셀 이름으로 저장한 파일입니다. 엑셀에서 열어 '다른 이름으로 "
          "저장'으로 "
          ".xlsx 형식을 골라 저장한 뒤 열어 주세요: " +
          path);
    // UNKNOWN falls through to the throw after the switch.
    case FileFormat::UNKNOWN:
      break;
  }
  throw UserError("엑셀(.xlsx, .xls), CSV, ODS 파일이 아닙니다. 학생 명단 파일을 골라 주세요: " +
                  path);
}

// The last file read: read again unchanged, its sheets are not parsed again.
// Text files take their sheet's name from the path, so it is part of the key.
LastRead<std::string, RosterFile> last_file;

RosterFile parsed_file(const std::string& bytes, const std::string& path) {
  const FileFormat format = sniff_format(bytes);
  // The workbook is held by a shared_ptr to const, so copies of the RosterFile share its sheets.
  return {format, std::make_shared<const Workbook>(sheets_of(format, bytes, path))};
}

}  // namespace

RosterFile read_roster_file(const std::string& path) {
  std::error_code ec;
  // The error_code keeps exists from throwing; any error is reported as a missing file.
  if (!std::filesystem::exists(utf8_path(path), ec))
    throw UserError("엑셀 파일을 찾을 수 없습니다: " + path);
  try {
    // parsed_file runs only when the bytes or the path differ from the last read.
    return last_file.get(workbook_file_bytes(path), path, parsed_file);
  } catch (const WorkbookTooLargeError& e) {
    throw UserError("파일이 너무 커서 읽을 수 없습니다(" + std::string(e.what()) + "): " + path +
                    ". 학생 명단만 새 통합 문서에 옮겨 저장한 뒤 열어 주세요.");
  } catch (const WorkbookFormatError& e) {
    throw UserError("명단 파일을 읽을 수 없습니다(" + std::string(e.what()) + "): " + path +
                    ". 엑셀에서 .xlsx 형식으로 다시 저장한 뒤 열어 주세요.");
  }
}

}  // namespace hakgeup
