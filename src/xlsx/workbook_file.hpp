// The bytes of a workbook file, read whole within a size limit.
#pragma once

#include <string>

namespace hakgeup {

// The bytes of the file at `path` (UTF-8). Throws WorkbookFormatError when it
// cannot be read, WorkbookTooLargeError when it is larger than 64 MB.
std::string workbook_file_bytes(const std::string& path);

}  // namespace hakgeup
