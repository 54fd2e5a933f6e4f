// The class a sheet stands for when a workbook keeps one sheet per class.
#pragma once

#include <string_view>

#include "core/value.hpp"

namespace hakgeup {

// "3반", "1학년 3반" and "3" give the whole number 3 (the digits before "반",
// else the last digits of the name); a name without digits gives itself.
Json sheet_class(std::string_view sheet_name);

}  // namespace hakgeup
