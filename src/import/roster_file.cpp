#include "import/roster_file.hpp"

#include <filesystem>
#include <fstream>
#include <mutex>

#include "core/utf8_path.hpp"
#include "import/delimited_text.hpp"
#include "import/ods_grids.hpp"
#include "import/xls_grids.hpp"
#include "import/xlsx_grids.hpp"
#include "xlsx/workbook_format_error.hpp"

namespace hakgeup {

namespace {

constexpr std::uintmax_t MAX_FILE_BYTES = 64u << 20;

std::string file_bytes(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(utf8_path(path), ec);
  if (ec) throw WorkbookFormatError("파일을 열 수 없습니다");
  if (size > MAX_FILE_BYTES) throw WorkbookTooLargeError("파일이 64MB보다 큽니다");
  std::ifstream in(utf8_path(path), std::ios::binary);
  std::string bytes(static_cast<size_t>(size), '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(size)))
    throw WorkbookFormatError("파일을 열 수 없습니다");
  return bytes;
}

Workbook sheets_of(FileFormat format, const std::string& bytes, const std::string& path) {
  switch (format) {
    case FileFormat::XLSX:
      return read_xlsx_grids(bytes);
    case FileFormat::ODS:
      return read_ods_grids(bytes);
    case FileFormat::XLS:
      return read_xls_grids(path);
    case FileFormat::TEXT:
      return {read_delimited_text(bytes, utf8_text(utf8_path(path).stem()))};
    case FileFormat::WEB_PAGE:
      throw UserError(
          "웹 페이지(HTML) 표를 엑셀 이름으로 저장한 파일입니다. 엑셀에서 열어 '다른 이름으로 "
          "저장'으로 "
          ".xlsx 형식을 골라 저장한 뒤 열어 주세요: " +
          path);
    case FileFormat::UNKNOWN:
      break;
  }
  throw UserError("엑셀(.xlsx, .xls), CSV, ODS 파일이 아닙니다. 학생 명단 파일을 골라 주세요: " +
                  path);
}

// The last file read, by its bytes: read again unchanged, its sheets are not
// parsed again.
class LastFile {
 public:
  RosterFile read(std::string bytes, const std::string& path) {
    {
      std::lock_guard lock(mutex_);
      if (file_.workbook && bytes == bytes_ && path == path_) return file_;
    }
    const FileFormat format = sniff_format(bytes);
    RosterFile file{format, std::make_shared<const Workbook>(sheets_of(format, bytes, path))};
    std::lock_guard lock(mutex_);
    bytes_ = std::move(bytes);
    path_ = path;
    file_ = file;
    return file;
  }

 private:
  std::mutex mutex_;
  std::string bytes_;
  std::string path_;  // text files take their sheet's name from it
  RosterFile file_{FileFormat::UNKNOWN, nullptr};
};

LastFile last_file;

}  // namespace

RosterFile read_roster_file(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(utf8_path(path), ec))
    throw UserError("엑셀 파일을 찾을 수 없습니다: " + path);
  try {
    return last_file.read(file_bytes(path), path);
  } catch (const WorkbookTooLargeError& e) {
    throw UserError("파일이 너무 커서 읽을 수 없습니다(" + std::string(e.what()) + "): " + path +
                    ". 학생 명단만 새 통합 문서에 옮겨 저장한 뒤 열어 주세요.");
  } catch (const WorkbookFormatError& e) {
    throw UserError("명단 파일을 읽을 수 없습니다(" + std::string(e.what()) + "): " + path +
                    ". 엑셀에서 .xlsx 형식으로 다시 저장한 뒤 열어 주세요.");
  }
}

}  // namespace hakgeup
