// What the teacher is shown before an imported roster replaces the current one.
#pragma once

#include <string>
#include <vector>

#include "core/value.hpp"
#include "import/import_choices.hpp"
#include "import/roster_file.hpp"
#include "import/roster_import.hpp"

namespace hakgeup {

// The columns of the first sheet chosen, as the header at the chosen row
// heads them: [{"column", "letter", "header", "samples" (first three values)}].
Json preview_columns(const RosterFile& file, const ImportChoices& choices);

// [{"msg", "places"}].
Json preview_issues(const std::vector<ImportIssue>& issues);

// {"file", "format", "sheets": [{"name", "header_row"}], "header_note",
//  "columns": [{"column", "letter", "header", "samples"}], "counts": {"students",
//  "set_aside": {kind: n}, "남", "여", "score_min", "score_max", "blank_scores"},
//  "head" (first five students), "tail" (last three), "set_aside": [{"place",
//  "kind", "label", "text", "taken_back"}], "errors", "warnings": [{"msg",
//  "places"}], "id_samples", "choices", "plain_form"}. `plain_form` tells a
// file already in the roster's own form: sheet "성적기초자료", the five columns
// on row 1, nothing set aside, no error or warning.
Json import_preview(const std::string& file_name, const RosterFile& file,
                    const ImportChoices& choices, const ImportedRoster& roster);

}  // namespace hakgeup
