#include "import/file_format.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace hakgeup {

namespace {

constexpr std::string_view ZIP_SIGNATURE = "PK\x03\x04";
constexpr std::string_view COMPOUND_DOCUMENT_SIGNATURE = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
// An OpenDocument package stores its mimetype first, uncompressed, so the
// name and the text follow the zip header at fixed places.
constexpr std::string_view ODS_MIMETYPE = "mimetypeapplication/vnd.oasis.opendocument.spreadsheet";
constexpr size_t ZIP_NAME_OFFSET = 30;
constexpr size_t SNIFFED_BYTES = 1024;

std::string lower_start(std::string_view bytes) {
  std::string start(bytes.substr(0, SNIFFED_BYTES));
  std::transform(start.begin(), start.end(), start.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return start;
}

bool looks_like_web_page(std::string_view bytes) {
  const std::string start = lower_start(bytes);
  const size_t first = start.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
  if (first == std::string::npos || start[first] != '<') return false;
  return start.find("<html") != std::string::npos || start.find("<table") != std::string::npos ||
         start.find("<!doctype html") != std::string::npos;
}

// Text files hold no NUL byte, unless they are UTF-16 (which begins with its mark).
bool looks_like_text(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
  return bytes.substr(0, SNIFFED_BYTES).find('\0') == std::string_view::npos;
}

}  // namespace

FileFormat sniff_format(std::string_view bytes) {
  if (bytes.starts_with(ZIP_SIGNATURE)) {
    return bytes.substr(ZIP_NAME_OFFSET).starts_with(ODS_MIMETYPE) ? FileFormat::ODS
                                                                   : FileFormat::XLSX;
  }
  if (bytes.starts_with(COMPOUND_DOCUMENT_SIGNATURE)) return FileFormat::XLS;
  if (looks_like_web_page(bytes)) return FileFormat::WEB_PAGE;
  if (looks_like_text(bytes)) return FileFormat::TEXT;
  return FileFormat::UNKNOWN;
}

}  // namespace hakgeup
