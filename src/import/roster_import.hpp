// Reading the students of a workbook by the import's choices.
#pragma once

#include <string>
#include <vector>

#include "core/value.hpp"
#include "import/import_choices.hpp"
#include "import/sheet_grid.hpp"

namespace hakgeup {

// The warning of a roster read without a score column.
inline constexpr const char* NO_SCORE_COLUMN = "성적 열이 없어 모든 학생의 성적을 0으로 읽습니다";

struct SetAsideRow {
  std::string place;  // "12행", or "2반 12행" when several sheets are read
  SetAsideKind kind;
  std::string text;  // the row's first texts, for the teacher to recognise it
  bool taken_back;   // read as a student after all
};

// An error or a warning, with the rows it names.
struct ImportIssue {
  std::string msg;
  std::vector<std::string> places;
};

struct ImportedRoster {
  std::vector<Record> records;  // "반", "번호", "이름", "성별", "성적", then the other columns
  std::vector<std::string> record_places;  // by record: where it stands in the file
  std::vector<SetAsideRow> set_aside;
  std::vector<ImportIssue> errors;  // any error blocks the load
  std::vector<ImportIssue> warnings;
  std::vector<std::string> id_samples;  // "10312 → 1학년 3반 12번", when 학번 is split
};

// The roster the choices read from the workbook. Records keep the kinds of
// their cells; "성별" is "남" or "여"; a rank column chosen as the score is
// turned into a score that keeps the order (the largest rank plus one, less
// the rank). Throws UserError when the choices do not fit the workbook (a
// sheet missing, a row or column beyond the sheet).
ImportedRoster import_roster(const Workbook& workbook, const ImportChoices& choices);

}  // namespace hakgeup
