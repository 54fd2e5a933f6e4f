// What kind of file a roster is, told by its first bytes, never by its name.
#pragma once

#include <string_view>

namespace hakgeup {

enum class FileFormat {
  XLSX,      // Office Open XML workbook (a zip package)
  ODS,       // OpenDocument spreadsheet (a zip package with its own mimetype)
  XLS,       // the old binary Excel format (a compound document)
  WEB_PAGE,  // a web page's table saved under an Excel name
  TEXT,      // comma or tab separated text
  UNKNOWN,   // anything else: binary bytes no reader takes
};

FileFormat sniff_format(std::string_view bytes);

}  // namespace hakgeup
