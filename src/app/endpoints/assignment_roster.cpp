/*
 * Decides which students an assignment runs on. When the roster path names an existing file, it is
 * read again by read_again: by the import's choices or as the roster form, with merged scores
 * matched in again. reread then compares the result with the loaded roster. When the file is
 * missing or cannot be read, loaded_roster falls back to the loaded roster with a notice. A read
 * failure reaches the caller only when no roster is loaded.
 */
#include "app/endpoints/assignment_roster.hpp"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <string>

#include "app/endpoints/state_endpoints.hpp"
#include "app/http/failure_report.hpp"
#include "core/utf8_path.hpp"
#include "import/imported_roster.hpp"
#include "import/score_match.hpp"
#include "xlsx/roster_reader.hpp"

namespace hakgeup {
namespace {

bool same_students(const std::vector<Record>& a, const std::vector<Record>& b) {
  // Two lists are equal when each pair of records is the same object or holds equal contents. The
  // four-iterator std::equal makes lists of different lengths unequal.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const Record& x, const Record& y) { return x == y || *x == *y; });
}

std::string students_text(size_t count) {
  return "학생 " + std::to_string(count) + "명";
}

// The workbook read as it was loaded: by the import's choices when the import
// read it, else as the roster form; then the scores merged into the roster
// set again, by 반·번호 and name.
std::vector<Record> read_again(const State& state, const std::string& path) {
  const Json& import_choices = state.import_choices();
  std::vector<Record> students = import_choices.is_null()
                                     ? read_student_excel(path)
                                     : read_imported_roster(path, import_choices);
  const std::vector<Record>& merged = state.merged_scores();
  if (merged.empty()) return students;
  return with_scores(students, merged, match_scores(students, merged));
}

AssignmentRoster reread(const State& state, const std::string& path,
                        const std::vector<Record>& loaded) {
  std::vector<Record> students = read_again(state, path);
  // Unchanged: the loaded list is returned as it is, with no notice, and nothing replaces the
  // loaded roster.
  if (same_students(students, loaded)) return {loaded, false, nullptr};
  Json notice = {{"code", "roster_changed"},
                 {"before", loaded.size()},
                 {"after", students.size()},
                 {"msg", "명단 파일 '" + path_file_name(path) +
                             "'이(가) 불러온 뒤에 바뀌어 바뀐 명단으로 배정했습니다: " +
                             students_text(loaded.size()) + " → " + students_text(students.size()) +
                             ". 명단 화면도 바뀐 명단으로 바꿨습니다."}};
  return {std::move(students), true, std::move(notice)};
}

// `why` ends in "…어" or "…해" and leads into the rest of the sentence;
// `detail`, when not empty, follows in brackets.
AssignmentRoster loaded_roster(const std::vector<Record>& loaded, const char* code,
                               const std::string& why, const std::string& detail = "") {
  std::string msg = why + " 불러온 명단(" + students_text(loaded.size()) +
                    ")으로 배정했습니다. 명단 파일을 고쳤다면 다시 불러오세요.";
  if (!detail.empty()) msg += " (" + detail + ")";
  return {loaded, false, Json{{"code", code}, {"msg", std::move(msg)}}};
}

}  // namespace

std::optional<AssignmentRoster> assignment_roster(const State& state) {
  const std::vector<Record>& loaded = state.student_list();
  const std::optional<std::string>& path = state.file_path();
  if (path && !path->empty()) {
    std::error_code missing;
    if (std::filesystem::exists(utf8_path(*path), missing)) {
      try {
        return reread(state, *path, loaded);
      } catch (const std::exception& failure) {
        // With nothing loaded to fall back on, the read error reaches the caller.
        if (loaded.empty()) throw;
        report_failure("api_assign: 명단 파일 다시 읽기", failure);
        return loaded_roster(loaded, "roster_unreadable",
                             "명단 파일 '" + path_file_name(*path) + "'을(를) 읽지 못해",
                             reply_message(failure, "읽을 수 없는 파일입니다"));
      }
    }
    // Reached when the file is absent, and also when exists() fails, since it then returns false
    // and sets the error code.
    if (!loaded.empty()) {
      return loaded_roster(loaded, "roster_missing",
                           "명단 파일 '" + path_file_name(*path) + "'을(를) 찾을 수 없어");
    }
  }
  // With no path or an empty one, the loaded roster serves as it is; an empty roster gives
  // nullopt.
  if (loaded.empty()) return std::nullopt;
  return AssignmentRoster{loaded, false, nullptr};
}

}  // namespace hakgeup
