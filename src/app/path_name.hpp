// The file name shown to the user for a chosen path.
#pragma once

#include <string>
#include <string_view>

namespace hakgeup {

// The text after the last "/" or "\", without a leading drive letter and colon
// ("C:학생.xlsx" gives "학생.xlsx"); the whole text when it has neither.
std::string last_path_component(std::string_view path);

}  // namespace hakgeup
