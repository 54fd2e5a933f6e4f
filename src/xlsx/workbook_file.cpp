#include "xlsx/workbook_file.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "core/utf8_path.hpp"
#include "xlsx/workbook_format_error.hpp"

namespace hakgeup {

namespace {

// Larger files are refused before they are read: no roster comes near it.
constexpr std::uintmax_t MAX_FILE_BYTES = 64u << 20;

}  // namespace

std::string workbook_file_bytes(const std::string& path) {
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

}  // namespace hakgeup
