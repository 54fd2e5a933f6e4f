/*
 * Builds the JSON a teacher sees before merging a score list: the file's columns, the chosen score
 * column's header, counts for each match outcome and the rows that did not match cleanly. It only
 * reads what import_score_list and match_scores produced. Row indices in the match pick records
 * and places out of the list; student indices pick them out of the roster.
 */
#include "import/score_preview.hpp"

#include "import/header_layout.hpp"
#include "import/import_preview.hpp"

namespace hakgeup {

namespace {

Json score_column(const RosterFile& file, const ImportChoices& choices) {
  const std::optional<size_t> column = choices.column(Field::SCORE);
  const Json columns = preview_columns(file, choices);
  // Null when no score column is chosen or its index lies past the previewed columns.
  if (!column || *column >= columns.size()) return nullptr;
  return columns[*column].at("header");
}

Json counts_json(const ImportedRoster& list, const ScoreMatch& match) {
  return {{"rows", list.records.size()},
          {"matched", match.matched.size()},
          {"name_mismatch", match.name_mismatch.size()},
          {"roster_only", match.roster_only.size()},
          {"file_only", match.file_only.size()}};
}

Json name_mismatch_json(const ImportedRoster& list, const std::vector<Record>& roster,
                        const ScoreMatch& match) {
  Json rows = Json::array();
  // 반 and 번호 are taken from the roster side of the pair; the file's name and place come from the
  // score row.
  for (const auto& [student, row] : match.name_mismatch) {
    const Json on_roster = score_entry(*roster[student]);
    rows.push_back({{"반", on_roster.at("반")},
                    {"번호", on_roster.at("번호")},
                    {"roster_name", on_roster.at("이름")},
                    {"file_name", score_entry(*list.records[row]).at("이름")},
                    {"place", list.record_places[row]}});
  }
  return rows;
}

Json roster_only_json(const std::vector<Record>& roster, const ScoreMatch& match) {
  Json students = Json::array();
  for (size_t student : match.roster_only) students.push_back(score_entry(*roster[student]));
  return students;
}

Json file_only_json(const ImportedRoster& list, const ScoreMatch& match) {
  Json rows = Json::array();
  for (size_t row : match.file_only) {
    Json entry = score_entry(*list.records[row]);
    entry["place"] = list.record_places[row];
    rows.push_back(std::move(entry));
  }
  return rows;
}

std::vector<ImportIssue> errors_of(const ImportedRoster& list, const ScoreMatch& match) {
  std::vector<ImportIssue> errors = list.errors;
  // Added only when the list read without errors, so when the reading has its own errors they are
  // shown alone.
  if (errors.empty() && match.matched.empty()) errors.push_back({NO_STUDENT_MATCHED, {}});
  return errors;
}

}  // namespace

Json score_preview(const std::string& file_name, const RosterFile& file,
                   const ImportChoices& choices, const ImportedRoster& list,
                   const std::vector<Record>& roster, const ScoreMatch& match) {
  return {{"file", file_name},
          {"sheets", choices.sheets},
          {"header_note", std::to_string(choices.header_row + 1) + "행을 열 제목으로 읽었습니다"},
          {"columns", preview_columns(file, choices)},
          {"score_column", score_column(file, choices)},
          {"counts", counts_json(list, match)},
          {"name_mismatch", name_mismatch_json(list, roster, match)},
          {"roster_only", roster_only_json(roster, match)},
          {"file_only", file_only_json(list, match)},
          {"errors", preview_issues(errors_of(list, match))},
          {"warnings", preview_issues(list.warnings)},
          {"id_samples", list.id_samples},
          {"choices", choices_json(choices)}};
}

}  // namespace hakgeup
