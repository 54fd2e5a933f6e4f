// The sheet of a roster workbook that holds the students: the roster reader
// looks for it, the roster template writes it.
#pragma once

namespace hakgeup {

inline constexpr const char* ROSTER_SHEET = "성적기초자료";

}  // namespace hakgeup
