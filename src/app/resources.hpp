// The resource folder: the folder holding static/ and the sample roster workbook.
#pragma once

#include <filesystem>
#include <string>

namespace hakgeup {

// The executable's folder when static/ is beside it (build tree), else
// <prefix>/share/hakgeup when installed, else the current working directory.
std::filesystem::path resource_folder();
// resource_folder() / relative_path
std::filesystem::path resource_path(const std::string& relative_path);

}  // namespace hakgeup
