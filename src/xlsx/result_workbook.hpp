// Result workbook: the styled workbook of an assignment result.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/value.hpp"

namespace hakgeup {

// The header and tab colour of class i is CLASS_COLORS[(i - 1) % 8].
inline constexpr std::array<const char*, 8> CLASS_COLORS = {"E8956C", "80B5D8", "8FC495", "D4908F",
                                                            "C4B56A", "A884C4", "6EC4C4", "C4A07A"};

// Writes the sheets "전체편성", "1반" .. "{N}반" and "편성통계" to `path`,
// replacing any file there. `full_result` is the list of result rows, class 1's
// first; `stats_result` the list of statistics rows. Every sheet prints on A4
// in portrait, one page wide, with its name atop each page and its header row
// repeated. Throws UserError when the file cannot be written.
void save_assignment_excel(const std::string& path, const Json& full_result, int64_t num_classes,
                           const Json& stats_result);

}  // namespace hakgeup
