/*
 * Reads a score list through the roster import with the gender column dropped, and turns a missing
 * score column from a warning into the list's first error. read_score_list chains file reading,
 * choice parsing and this import, throwing on the first error.
 */
#include "import/score_list.hpp"

#include <algorithm>

#include "import/default_choices.hpp"
#include "import/imported_roster.hpp"
#include "import/roster_file.hpp"

namespace hakgeup {

namespace {

constexpr const char* NO_SCORE_LIST_COLUMN =
    "성적 열이 없습니다. 성적(총점·평균·석차 등) 열을 골라 주세요";

}  // namespace

ImportChoices default_score_choices(const Workbook& workbook) {
  ImportChoices choices = default_choices(workbook);
  choices.column(Field::GENDER).reset();
  return choices;
}

ImportedRoster import_score_list(const Workbook& workbook, ImportChoices choices) {
  choices.column(Field::GENDER).reset();
  ImportedRoster list = import_roster(workbook, choices);
  // Only the warning with exactly this text is removed; every other warning stays.
  if (!choices.column(Field::SCORE)) {
    std::erase_if(list.warnings,
                  [](const ImportIssue& issue) { return issue.msg == NO_SCORE_COLUMN; });
    list.errors.insert(list.errors.begin(), {NO_SCORE_LIST_COLUMN, {}});
  }
  return list;
}

std::vector<Record> read_score_list(const std::string& path, const Json& choices) {
  const RosterFile file = read_roster_file(path);
  ImportedRoster list = import_score_list(file.sheets(), choices_from_json(choices));
  if (!list.errors.empty())
    throw UserError("성적 파일을 읽지 못했습니다: " + issue_text(list.errors.front()));
  return std::move(list.records);
}

}  // namespace hakgeup
