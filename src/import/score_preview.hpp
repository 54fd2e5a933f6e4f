// What the teacher is shown before a score list is merged into the roster.
#pragma once

#include <string>
#include <vector>

#include "core/value.hpp"
#include "import/import_choices.hpp"
#include "import/roster_file.hpp"
#include "import/roster_import.hpp"
#include "import/score_match.hpp"

namespace hakgeup {

// Told when no row of the score list is a student of the roster.
inline constexpr const char* NO_STUDENT_MATCHED =
    "명단과 반·번호, 이름이 맞는 학생이 한 명도 없습니다. 학번이나 반·번호 열과 파일을 확인해 "
    "주세요";

// {"file", "sheets", "header_note", "columns" (preview_columns), "score_column"
//  (its header, null without one), "counts": {"rows", "matched",
//  "name_mismatch", "roster_only", "file_only"}, "name_mismatch": [{"반",
//  "번호", "roster_name", "file_name", "place"}], "roster_only": [{"반", "번호",
//  "이름", "성적"}], "file_only": [{"반", "번호", "이름", "성적", "place"}],
//  "errors", "warnings" (preview_issues; NO_STUDENT_MATCHED among the errors
//  when nothing matched), "id_samples", "choices"}. `list` is the score list
// read from `file` by `choices`, `match` its match to `roster`.
Json score_preview(const std::string& file_name, const RosterFile& file,
                   const ImportChoices& choices, const ImportedRoster& list,
                   const std::vector<Record>& roster, const ScoreMatch& match);

}  // namespace hakgeup
