/*
 * Turns the chosen sheets of a workbook into student records, errors and warnings. import_roster
 * hands each named sheet in turn to one RosterBuilder. Its read_sheet checks that the choices fit,
 * sets aside rows that are no student, fills blank classes down and adds one record per student
 * row. finish then runs the roster-wide checks in a fixed order and moves the gathered issues into
 * the result. Records and record_places are kept index for index, so every later check can name
 * the row a record came from.
 */
#include "import/roster_import.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "core/identity.hpp"
#include "core/number_reading.hpp"
#include "import/gender_reading.hpp"
#include "import/header_layout.hpp"
#include "import/row_kind.hpp"
#include "import/sheet_class.hpp"
#include "import/student_id.hpp"

namespace hakgeup {

namespace {

constexpr const char* BLANK_SCORE =
    "성적이 비어 있습니다. 수식 결과가 저장되지 않았을 수 있습니다. 엑셀에서 열어 저장한 뒤 다시 "
    "불러오세요";
// At most this many 학번 splits are kept as id_samples, the first ones read.
constexpr size_t SAMPLE_SPLITS = 3;
// row_text joins at most this many non-blank cells.
constexpr size_t ROW_TEXT_CELLS = 4;

// Issues gathered by message, each with the rows it names, in order of first mention.
class IssueList {
 public:
  // A message seen before gets the new place added to its existing issue rather than a second
  // issue, and an empty place only makes sure the issue exists. For example, add(m, "3행") then
  // add(m, "7행") gives one issue with places 3행 and 7행.
  void add(const std::string& msg, const std::string& place = "") {
    auto [found, added] = index_.emplace(msg, issues_.size());
    if (added) issues_.push_back({msg, {}});
    if (!place.empty()) issues_[found->second].places.push_back(place);
  }
  // Moves the issues out; finish calls this once for each list.
  std::vector<ImportIssue> take() { return std::move(issues_); }

 private:
  std::map<std::string, size_t> index_;
  std::vector<ImportIssue> issues_;
};

// Returns the first sheet whose name equals `name` exactly; a name the workbook lacks throws,
// since the choices no longer fit the file.
const SheetGrid& sheet_named(const Workbook& workbook, const std::string& name) {
  for (const SheetGrid& grid : workbook) {
    if (grid.name == name) return grid;
  }
  throw UserError("파일에 시트 '" + name +
                  "'이(가) 없습니다. 파일을 다시 골라 미리 보기부터 해 주세요");
}

// The header row is checked first, which also makes sure the grid has a row before front() is
// read. Every chosen column must then lie within the width of the sheet's first row. Messages
// count rows from 1.
void check_fit(const SheetGrid& grid, const ImportChoices& choices) {
  if (choices.header_row >= grid.rows.size()) {
    throw UserError("시트 '" + grid.name + "'에 " + std::to_string(choices.header_row + 1) +
                    "행이 없습니다. 열 제목 행을 다시 골라 주세요");
  }
  const size_t width = grid.rows.front().size();
  for (Field field : ALL_FIELDS) {
    const std::optional<size_t>& column = choices.column(field);
    if (column && *column >= width) {
      throw UserError("시트 '" + grid.name + "'에 " + field_word(field) +
                      " 열로 고른 열이 없습니다. 열을 다시 골라 주세요");
    }
  }
}

// The first four non-blank cells, trimmed and joined by single spaces; blank cells don't count
// toward the four.
std::string row_text(const std::vector<Json>& cells) {
  std::string text;
  size_t taken = 0;
  for (const Json& cell : cells) {
    std::string value = trimmed_text(cell);
    if (value.empty()) continue;
    text += (text.empty() ? "" : " ") + value;
    if (++taken == ROW_TEXT_CELLS) break;
  }
  return text;
}

// One row read as a student: its 0-based index in the grid and the place text its issues are
// reported under.
struct StudentRow {
  size_t row;
  std::string place;
  Json class_value;  // filled down where the sheet leaves it blank
};

// A whole value becomes an integer, so a converted rank of 4 stays 4 rather than 4.0; any other
// value stays a double.
Json number_or_text(double value) {
  if (value == static_cast<double>(static_cast<int64_t>(value)))
    return Json(static_cast<int64_t>(value));
  return Json(value);
}

// Gathers records across sheets: read_sheet is called once per sheet, then finish once, which
// moves the roster out.
class RosterBuilder {
 public:
  RosterBuilder(const ImportChoices& choices, bool several_sheets)
      : choices_(choices), several_sheets_(several_sheets) {}

  // score_is_rank_ is reassigned on every sheet, so the score header of the sheet read last
  // decides whether the scores are ranks.
  void read_sheet(const SheetGrid& grid) {
    check_fit(grid, choices_);
    const HeaderLayout header = header_at(grid, choices_.header_row, choices_.two_row_header);
    if (const std::optional<size_t> score = choices_.column(Field::SCORE))
      score_is_rank_ = is_rank_header(header.keys[*score]);
    std::vector<StudentRow> students = student_rows(grid);
    // Extra columns are found after the student rows, since a headerless column is kept only when
    // some student's row has a value in it.
    const std::vector<size_t> extras = extra_columns(grid, header, students);
    for (const StudentRow& student : students) add_record(grid, header, extras, student);
  }

  // The order matters. Ranks are turned into scores before scores are checked, so a readable rank
  // passes as a number and only unreadable ones are flagged. Duplicates are checked after 학번
  // splitting has set 반 and 번호.
  ImportedRoster finish() {
    check_fields();
    convert_ranks();
    check_scores();
    check_duplicates();
    if (roster_.records.empty() && roster_.errors.empty())
      errors_.add("학생이 한 명도 없습니다. 열 제목 행과 이름 열을 확인해 주세요");
    // Set-aside warnings are added last, so they follow the field and rank warnings in the list.
    warn_set_aside();
    roster_.errors = errors_.take();
    roster_.warnings = warnings_.take();
    return std::move(roster_);
  }

 private:
  // Rows are stored from 0 and shown from 1, and with several sheets the sheet name comes first:
  // row index 11 on sheet "2반" gives "2반 12행".
  std::string place(const SheetGrid& grid, size_t row) const {
    return (several_sheets_ ? grid.name + " " : "") + std::to_string(row + 1) + "행";
  }

  // last_class starts blank on each sheet, so fill-down never carries a class from one sheet into
  // the next. Every set-aside row is recorded whether or not it is taken back; only taken-back
  // rows go on to become students.
  std::vector<StudentRow> student_rows(const SheetGrid& grid) {
    std::vector<StudentRow> students;
    Json last_class("");
    const std::optional<size_t> class_column = choices_.column(Field::CLASS);
    for (size_t row = choices_.first_data_row(); row < grid.rows.size(); ++row) {
      const std::optional<SetAsideKind> kind = set_aside_kind(grid, row, choices_);
      const bool taken_back = kind && choices_.takes_back(*kind);
      if (kind)
        roster_.set_aside.push_back(
            {place(grid, row), *kind, row_text(grid.rows[row]), taken_back});
      if (kind && !taken_back) continue;
      Json class_value = class_column ? grid.rows[row][*class_column] : Json("");
      // A blank class cell takes the class of the last row read above it: rows 3반, blank, blank
      // all read as 3반, while a blank first row stays blank.
      if (trimmed_text(class_value).empty()) class_value = last_class;
      last_class = class_value;
      students.push_back({row, place(grid, row), std::move(class_value)});
    }
    return students;
  }

  // The columns kept beside the roster's five: those with a header, and those
  // without one that hold a value in some student's row.
  std::vector<size_t> extra_columns(const SheetGrid& grid, const HeaderLayout& header,
                                    const std::vector<StudentRow>& students) const {
    std::vector<size_t> extras;
    for (size_t column = 0; column < header.texts.size(); ++column) {
      // STUDENT_ID and NOTE are not among the five fields tested, so their columns are kept as
      // extras when used.
      if (is_roster_column(column)) continue;
      const bool used = !header.texts[column].empty() ||
                        std::any_of(students.begin(), students.end(), [&](const StudentRow& s) {
                          return !trimmed_text(grid.rows[s.row][column]).empty();
                        });
      if (used) extras.push_back(column);
    }
    return extras;
  }

  bool is_roster_column(size_t column) const {
    for (Field field : {Field::CLASS, Field::NUMBER, Field::NAME, Field::GENDER, Field::SCORE}) {
      if (choices_.column(field) == column) return true;
    }
    return false;
  }

  // Precondition: `field` has a chosen column; every caller checks that first.
  const Json& cell(const SheetGrid& grid, size_t row, Field field) const {
    return grid.rows[row][*choices_.column(field)];
  }

  // 학번 is split only when a 학번 column is chosen and 반 or 번호 has no other source. With both a class
  // source and a number column, the 학번 column is kept only as an extra.
  bool splits_student_id() const {
    const bool has_class = choices_.column(Field::CLASS) || choices_.class_from_sheet;
    return choices_.column(Field::STUDENT_ID) && (!has_class || !choices_.column(Field::NUMBER));
  }

  void add_record(const SheetGrid& grid, const HeaderLayout& header,
                  const std::vector<size_t>& extras, const StudentRow& student) {
    Json record = Json::object();
    // 반 comes from the filled-down cell, else from the sheet's name when classes are read from
    // sheets, else it is blank.
    record["반"] = choices_.column(Field::CLASS) ? student.class_value
                   : choices_.class_from_sheet   ? sheet_class(grid.name)
                                                 : Json("");
    record["번호"] =
        choices_.column(Field::NUMBER) ? cell(grid, student.row, Field::NUMBER) : Json("");
    // Runs after 반 and 번호 are set, so split values fill only the fields that have no other source.
    if (splits_student_id()) split_id(grid, student, record);
    record["이름"] = choices_.column(Field::NAME) ? cell(grid, student.row, Field::NAME) : Json("");
    // Without a gender column, the record has no 성별 key at all.
    if (choices_.column(Field::GENDER)) read_gender_cell(grid, student, record);
    // With no score column every student scores 0, and check_fields warns about that.
    record["성적"] =
        choices_.column(Field::SCORE) ? cell(grid, student.row, Field::SCORE) : Json(0);
    for (size_t column : extras) {
      const std::string& text = header.texts[column];
      // A headerless extra is keyed by its 0-based column, so the fourth column gives "col_3". A
      // key already in the record, such as a header repeating "이름" or an earlier column's header,
      // keeps its first value.
      const std::string key = text.empty() ? "col_" + std::to_string(column) : text;
      if (!record.contains(key)) record[key] = grid.rows[student.row][column];
    }
    // Records and record_places grow together, so index i names the same student in both.
    roster_.records.push_back(std::make_shared<const Json>(std::move(record)));
    roster_.record_places.push_back(student.place);
  }

  void split_id(const SheetGrid& grid, const StudentRow& student, Json& record) {
    const std::string id = trimmed_text(cell(grid, student.row, Field::STUDENT_ID));
    const std::optional<StudentIdParts> parts = split_student_id(id);
    // An unsplittable 학번 is an error for that row, but add_record still keeps the record with
    // whatever 반 and 번호 it already had.
    if (!parts) {
      errors_.add("학번을 학년·반·번호로 나눌 수 없습니다", student.place);
      return;
    }
    if (!choices_.column(Field::CLASS) && !choices_.class_from_sheet)
      record["반"] = parts->class_number;
    if (!choices_.column(Field::NUMBER)) record["번호"] = parts->number;
    // Every grade seen is gathered; more than one gives a warning in check_fields.
    grades_.insert(parts->grade);
    if (roster_.id_samples.size() < SAMPLE_SPLITS) {
      roster_.id_samples.push_back(id + " → " + std::to_string(parts->grade) + "학년 " +
                                   std::to_string(parts->class_number) + "반 " +
                                   std::to_string(parts->number) + "번");
    }
  }

  void read_gender_cell(const SheetGrid& grid, const StudentRow& student, Json& record) {
    const std::string text = trimmed_text(cell(grid, student.row, Field::GENDER));
    // A readable gender is stored as read_gender returns it; otherwise the raw text is kept and
    // the row is named in an error.
    if (std::optional<std::string> gender = read_gender(text)) {
      record["성별"] = *gender;
    } else {
      record["성별"] = text;
      errors_.add("성별을 읽을 수 없습니다(남·여, 남자·여자, M·F로 적어 주세요)", student.place);
    }
  }

  // A name column is required, and so is either a class source with a number column or a 학번
  // column. A missing score column is only a warning.
  void check_fields() {
    if (!choices_.column(Field::NAME))
      errors_.add("이름 열이 없습니다. 이름(성명) 열을 골라 주세요");
    const bool has_class = choices_.column(Field::CLASS) || choices_.class_from_sheet;
    if (!(has_class && choices_.column(Field::NUMBER)) && !choices_.column(Field::STUDENT_ID))
      errors_.add("반과 번호 열, 또는 학번 열이 없습니다. 열을 골라 주세요");
    if (!choices_.column(Field::SCORE)) warnings_.add(NO_SCORE_COLUMN);
    if (grades_.size() > 1)
      warnings_.add("학번에 학년이 여러 개 있습니다. 학번을 나눈 예를 확인해 주세요");
  }

  // Ranks are read from the score cells after all sheets, with largest starting at 0. For ranks 1,
  // 2 and 5 the largest is 5, which gives scores 5, 4 and 1. Records are shared and const, so each
  // changed one is copied and its pointer replaced. Unreadable ranks are left for check_scores.
  void convert_ranks() {
    if (!score_is_rank_) return;
    warnings_.add(
        "순위(석차·등수·등급) 열을 성적으로 읽습니다. 낮을수록 좋은 값이라 (가장 큰 값 + 1 − 값)을 "
        "성적으로 씁니다");
    double largest = 0;
    for (const Record& r : roster_.records) {
      if (std::optional<double> rank = read_number(value_text(r->at("성적"))))
        largest = std::max(largest, *rank);
    }
    for (Record& r : roster_.records) {
      std::optional<double> rank = read_number(value_text(r->at("성적")));
      if (!rank) continue;
      Json changed = *r;
      changed["성적"] = number_or_text(largest + 1 - *rank);
      r = std::make_shared<const Json>(std::move(changed));
    }
  }

  // Skipped without a score column, where every score is the number 0. A blank score gets
  // BLANK_SCORE, and a text read_number cannot read gets a separate error, each grouped with its
  // rows.
  void check_scores() {
    if (!choices_.column(Field::SCORE)) return;
    for (size_t i = 0; i < roster_.records.size(); ++i) {
      const Json& score = roster_.records[i]->at("성적");
      if (trimmed_text(score).empty())
        errors_.add(BLANK_SCORE, roster_.record_places[i]);
      else if (!score.is_number() && !read_number(value_text(score)))
        errors_.add("성적을 숫자로 읽을 수 없습니다", roster_.record_places[i]);
    }
  }

  // Maps each uid to the index of its first record. A later record with the same uid is an error
  // whose message names the first record's place, so a third copy joins the second's issue. For
  // example, rows 3, 7 and 9 give one issue naming 3행, with places 7행 and 9행.
  void check_duplicates() {
    std::unordered_map<Uid, size_t, UidHash> first;
    for (size_t i = 0; i < roster_.records.size(); ++i) {
      auto [found, added] = first.emplace(uid(*roster_.records[i]), i);
      if (added) continue;
      const Json& r = *roster_.records[i];
      errors_.add("같은 반·번호의 학생이 두 번 있습니다: " + value_text(r.at("반")) + "반 " +
                      value_text(r.at("번호")) + "번 (" + roster_.record_places[found->second] +
                      ")",
                  roster_.record_places[i]);
    }
  }

  // Only kinds that may_take_back allows are warned about. Each such row left out becomes a place
  // under one warning per kind, with the kinds in ALL_SET_ASIDE_KINDS order.
  void warn_set_aside() {
    for (SetAsideKind kind : ALL_SET_ASIDE_KINDS) {
      if (!may_take_back(kind)) continue;
      for (const SetAsideRow& row : roster_.set_aside) {
        if (row.kind == kind && !row.taken_back)
          warnings_.add(std::string("학생에서 뺀 ") + set_aside_label(kind), row.place);
      }
    }
  }

  const ImportChoices& choices_;
  bool several_sheets_;
  bool score_is_rank_ = false;
  ImportedRoster roster_;
  IssueList errors_;
  IssueList warnings_;
  std::set<int64_t> grades_;
};

}  // namespace

// Sheets are read in the order of choices.sheets, and place texts carry the sheet name only when
// more than one sheet is read.
ImportedRoster import_roster(const Workbook& workbook, const ImportChoices& choices) {
  RosterBuilder builder(choices, choices.sheets.size() > 1);
  for (const std::string& name : choices.sheets) builder.read_sheet(sheet_named(workbook, name));
  return builder.finish();
}

}  // namespace hakgeup
