// The resource folder: the folder holding static/ and the sample roster workbook.
#pragma once

#include <filesystem>

namespace hakgeup {

// The executable's folder when static/ is beside it (build tree), else
// <prefix>/share/hakgeup when installed, else the current working directory.
std::filesystem::path resource_folder();

}  // namespace hakgeup
