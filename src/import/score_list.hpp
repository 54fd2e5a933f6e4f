// The score list a teacher merges into the roster: a second file, as the
// school's score system gives it, read as the import reads a roster.
#pragma once

#include <string>

#include "core/value.hpp"
#include "import/import_choices.hpp"
#include "import/roster_import.hpp"
#include "import/sheet_grid.hpp"

namespace hakgeup {

// The import's own choices for the file, without a gender column: a score
// list's 성별 is not read.
ImportChoices default_score_choices(const Workbook& workbook);

// The rows of the score list by `choices`, as the import reads a roster: 반
// and 번호 (split from 학번 where the file gives no others), 이름 and 성적 (a
// rank column turned into a score), the same rows set aside and the same
// errors, a 반·번호 twice among them. 성별 is not read. A list without a score
// column is an error, not a warning.
ImportedRoster import_score_list(const Workbook& workbook, ImportChoices choices);

// The rows of the score file at `path` read by `choices` (choices_json's
// form). Throws UserError when the file cannot be read, the choices do not
// fit it, or the reading finds an error (its message with its rows).
std::vector<Record> read_score_list(const std::string& path, const Json& choices);

}  // namespace hakgeup
