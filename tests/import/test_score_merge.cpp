// Merging a score list into the roster: reading the score file as the import
// reads a roster, matching its rows by 반·번호 with the name checked, and the
// merged scores set again on a roster read anew.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "import/score_list.hpp"
#include "import/score_match.hpp"

namespace hakgeup {
namespace {

// Wraps a JSON object as a shared, immutable Record, the form that match_scores and with_scores
// take.
Record record(Json j) {
  return std::make_shared<const Json>(std::move(j));
}

// 박도윤's 반 "2" and 번호 "01" are text, yet the score lists below match him as 2반 1번.
std::vector<Record> roster() {
  return {record({{"반", 1}, {"번호", 1}, {"이름", "김민준"}, {"성별", "남"}, {"성적", 70}}),
          record({{"반", 1}, {"번호", 2}, {"이름", "이서연"}, {"성별", "여"}, {"성적", 60}}),
          record({{"반", "2"}, {"번호", "01"}, {"이름", "박도윤"}, {"성별", "남"}, {"성적", 50}}),
          record({{"반", 2}, {"번호", 2}, {"이름", "최하은"}, {"성별", "여"}, {"성적", 40}})};
}

Workbook one_sheet(std::vector<std::vector<Json>> rows) {
  SheetGrid grid{"성적", std::move(rows), {}};
  square_grid(grid);
  return {grid};
}

// Match results turned from row indices into values a case can state: for each roster index, the
// merged score or the name found in the file.
struct Outcome {
  std::vector<std::pair<size_t, Json>> matched;               // student, score merged
  std::vector<std::pair<size_t, std::string>> name_mismatch;  // student, name in the file
  std::vector<size_t> roster_only;
  std::vector<std::string> file_only;  // names in the file
};

// One line per issue, holding the message and then each place in brackets, so an empty string
// means no issues.
std::string issues_text(const std::vector<ImportIssue>& issues) {
  std::string text;
  for (const ImportIssue& issue : issues) {
    text += issue.msg;
    for (const std::string& place : issue.places) text += " [" + place + "]";
    text += "\n";
  }
  return text;
}

// match refers to rows by index, so each index is looked up in rows for its 성적 or 이름.
Outcome outcome_of(const std::vector<Record>& rows, const ScoreMatch& match) {
  Outcome outcome;
  for (const auto& [student, row] : match.matched)
    outcome.matched.emplace_back(student, rows[row]->at("성적"));
  for (const auto& [student, row] : match.name_mismatch)
    outcome.name_mismatch.emplace_back(student, rows[row]->at("이름").get<std::string>());
  outcome.roster_only = match.roster_only;
  for (size_t row : match.file_only)
    outcome.file_only.push_back(rows[row]->at("이름").get<std::string>());
  return outcome;
}

TEST(ScoreMerge, ScoreListsMatchTheRosterByClassAndNumberWithTheNameChecked) {
  // 학번 10101 reads as 1반 1번 and 10201 as 2반 1번, which matches 박도윤's text key. Names still match
  // with inner or ideographic spaces. A differing name (이서윤 for 이서연) keeps the student out of
  // matched. In the rank case the four rows store rank r as 5 − r (3→2, 1→4), so the best rank
  // gets the highest score. A 평균 row without 반 or 번호 is set aside with a warning.
  const struct {
    const char* shape;
    std::vector<std::vector<Json>> rows;
    std::vector<std::pair<size_t, Json>> matched;
    std::vector<std::pair<size_t, std::string>> name_mismatch;
    std::vector<size_t> roster_only;
    std::vector<std::string> file_only;
    const char* warning;  // a warning's start, or "" for none
  } cases[] = {
      {"학번, a name with spaces, an unreadable 성별 that a score list does not read",
       {{"학번", "이름", "성별", "총점"},
        {10101, "김민준", "?", 91},
        {"10102", "이 서연", "?", 82},
        {10201, "박도윤\u3000", "?", 73},
        {10203, "정시우", "?", 64}},
       {{0, 91}, {1, 82}, {2, 73}},
       {},
       {3},
       {"정시우"},
       ""},
      {"title rows, 반 and 번호, 성명 and 평균, a name that differs",
       {{"2학기 성적 일람표", "", "", ""},
        {"", "", "", ""},
        {"반", "번호", "성명", "평균"},
        {1, 1, "김민준", 88.5},
        {1, 2, "이서윤", 77},
        {2, 2, "최하은", 66}},
       {{0, 88.5}, {3, 66}},
       {{1, "이서윤"}},
       {2},
       {},
       ""},
      {"a rank column, lower is better",
       {{"학번", "이름", "석차"},
        {10101, "김민준", 3},
        {10102, "이서연", 1},
        {10201, "박도윤", 2},
        {10202, "최하은", 4}},
       {{0, 2}, {1, 4}, {2, 3}, {3, 1}},
       {},
       {},
       {},
       "순위(석차·등수·등급) 열을 성적으로 읽습니다"},
      {"a total row set aside",
       {{"반", "번호", "이름", "합계"},
        {1, 1, "김민준", 90},
        {2, 2, "최하은", 80},
        {"", "", "평균", 85}},
       {{0, 90}, {3, 80}},
       {},
       {1, 2},
       {},
       "학생에서 뺀 합계·평균 행"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    const Workbook book = one_sheet(c.rows);
    const ImportedRoster list = import_score_list(book, default_score_choices(book));
    // The list must read without errors before its matching can be checked.
    ASSERT_EQ(issues_text(list.errors), "");
    const Outcome got = outcome_of(list.records, match_scores(roster(), list.records));
    EXPECT_EQ(got.matched, c.matched);
    EXPECT_EQ(got.name_mismatch, c.name_mismatch);
    EXPECT_EQ(got.roster_only, c.roster_only);
    EXPECT_EQ(got.file_only, c.file_only);
    const std::string warnings = issues_text(list.warnings);
    // An empty warning start in the case means no warnings at all; otherwise only the beginning of
    // the text is compared.
    if (*c.warning)
      EXPECT_TRUE(warnings.starts_with(c.warning)) << warnings;
    else
      EXPECT_EQ(warnings, "");
  }
}

TEST(ScoreMerge, ScoreListsThatCannotBeMergedNameTheirFault) {
  // "1" and "01" read as 1반 1번, so the third row repeats the second.
  const struct {
    const char* shape;
    std::vector<std::vector<Json>> rows;
    const char* errors;
  } cases[] = {
      {"the same 반·번호 twice",
       {{"반", "번호", "이름", "총점"}, {1, 1, "김민준", 90}, {"1", "01", "김민준", 80}},
       "같은 반·번호의 학생이 두 번 있습니다: 1반 01번 (2행) [3행]\n"},
      {"no score column",
       {{"반", "번호", "이름", "성별"}, {1, 1, "김민준", "남"}},
       "성적 열이 없습니다. 성적(총점·평균·석차 등) 열을 골라 주세요\n"},
      {"a blank score",
       {{"학번", "이름", "총점"}, {10101, "김민준", ""}},
       "성적이 비어 있습니다. 수식 결과가 저장되지 않았을 수 있습니다. 엑셀에서 열어 저장한 뒤 "
       "다시 불러오세요 [2행]\n"},
      {"a 학번 that does not split",
       {{"학번", "이름", "총점"}, {"1반12", "김민준", 90}},
       "학번을 학년·반·번호로 나눌 수 없습니다 [2행]\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    const Workbook book = one_sheet(c.rows);
    EXPECT_EQ(issues_text(import_score_list(book, default_score_choices(book)).errors), c.errors);
  }
}

TEST(ScoreMerge, MergedScoresAreSetAgainOnTheRosterReadAnew) {
  const std::vector<Record> first_file = {
      record({{"반", 1}, {"번호", 1}, {"이름", "김민준"}, {"성적", 91}}),
      record({{"반", 1}, {"번호", 2}, {"이름", "이서연"}, {"성적", 82}})};
  const std::vector<Record> second_file = {
      record({{"반", 1}, {"번호", 2}, {"이름", "이서연"}, {"성적", 85}}),
      record({{"반", 2}, {"번호", 1}, {"이름", "박도윤"}, {"성적", 73}})};

  std::vector<Record> students = roster();
  std::vector<Record> merged;
  // Each file is matched against the students as already updated, and merged keeps one entry per
  // student. The second file's 85 therefore replaces 이서연's 82, and merged grows only to three
  // entries.
  for (const std::vector<Record>* rows : {&first_file, &second_file}) {
    const ScoreMatch match = match_scores(students, *rows);
    merged = merged_scores(students, *rows, match, merged);
    students = with_scores(students, *rows, match);
  }
  const auto scores = [](const std::vector<Record>& list) {
    std::vector<Json> values;
    for (const Record& r : list) values.push_back(r->at("성적"));
    return values;
  };
  // 김민준 keeps 91 from the first file, and 최하은, in neither file, keeps her roster 40.
  EXPECT_EQ(scores(students), (std::vector<Json>{91, 85, 73, 40}));
  ASSERT_EQ(merged.size(), 3u);
  // The merged record carries the roster's 반 "2", 번호 "01" and name, not the file's 2 and 1.
  EXPECT_EQ(*merged[2], (Json{{"반", "2"}, {"번호", "01"}, {"이름", "박도윤"}, {"성적", 73}}));

  // The roster file read again: the merged scores come back; a student renamed
  // in the file meanwhile keeps the file's score.
  std::vector<Record> read_again = roster();
  Json renamed = *read_again[0];
  renamed["이름"] = "김민수";
  read_again[0] = record(renamed);
  // The renamed 김민수 no longer matches the name stored in merged, so that row keeps the file's 70,
  // while the others get 85 and 73 back.
  const std::vector<Record> again =
      with_scores(read_again, merged, match_scores(read_again, merged));
  EXPECT_EQ(scores(again), (std::vector<Json>{70, 85, 73, 40}));
}

}  // namespace
}  // namespace hakgeup
