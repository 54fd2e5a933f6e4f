// Writes the result workbooks and the generated roster template that
// check_written_workbooks.py and check_libreoffice_prints.py read.
#include <filesystem>
#include <iostream>

#include "xlsx/result_workbook.hpp"
#include "xlsx/roster_template.hpp"

using hakgeup::Json;

namespace {

// Builds one result row keyed by the Korean column names the workbook writer reads. The new number
// is an int, while the former class and former number are strings.
Json result_row(const char* assigned, int number, const std::string& name, const char* gender,
                double score, const char* former_class, const char* former_number) {
  return Json{{"배정학급", assigned},     {"번호", number}, {"이름", name},
              {"성별", gender},           {"성적", score},  {"기존반", former_class},
              {"기존번호", former_number}};
}

// Derives the female count as total minus male, so 3 students with 2 male gives 1 female. Mean and
// deviation are Json values, so both integer zeros and doubles can be passed.
Json stats_row(const char* name, int total, int male, Json mean, Json deviation) {
  return Json{{"학급", name},       {"총원", total}, {"남", male},
              {"여", total - male}, {"평균", mean},  {"표준편차", deviation}};
}

}  // namespace

int main(int argc, char** argv) {
  // Prints a usage line and exits with status 2 unless exactly one folder argument is given.
  if (argc != 2) {
    std::cerr << "사용법: write_example_workbooks <폴더>\n";
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);

  // Four classes: the third without students, the fourth with a 40-character name.
  std::string long_korean;
  for (int i = 0; i < 40; ++i) long_korean += "가";
  Json rows = Json::array({
      result_row("1반", 1, "김철수", "남", 100.0, "1", "1"),
      result_row("1반", 2, "이영희", "여", 95.5, "1", "2"),
      result_row("1반", 3, "박민수", "남", 88.0, "2", "3"),
      result_row("2반", 1, "최지우", "여", 0.0, "3", "1"),
      result_row("4반", 1, long_korean, "남", 70.5, "4", "12"),
  });
  // 1반's mean is (100 + 95.5 + 88) / 3 = 94.5. 3반 has a stats row with zero students even though
  // no result row names it.
  Json stats = Json::array({
      stats_row("1반", 3, 2, 94.5, 6.0),
      stats_row("2반", 1, 0, 0.0, 0),
      stats_row("3반", 0, 0, 0, 0),
      stats_row("4반", 1, 1, 70.5, 0),
  });
  hakgeup::save_assignment_excel((dir / "result_4.xlsx").string(), rows, 4, stats);
  // No rows and no stats, but a class count of 10.
  hakgeup::save_assignment_excel((dir / "result_empty_10.xlsx").string(), Json::array(), 10,
                                 Json::array());
  // The same rows and stats, written with a class count of 0.
  hakgeup::save_assignment_excel((dir / "result_0.xlsx").string(), rows, 0, stats);
  // Given no sample path, this writes the generated three-student roster.
  hakgeup::download_template((dir / "template.xlsx").string());

  // One class of 80: the whole list and the class sheet each print on several pages.
  Json long_rows = Json::array();
  // Odd numbers are 남 and even numbers are 여, giving 40 of each, which matches the 40 male
  // students in the stats row.
  for (int number = 1; number <= 80; ++number) {
    long_rows.push_back(result_row("1반", number, "학생" + std::to_string(number),
                                   number % 2 ? "남" : "여", 80.0, "2", "1"));
  }
  hakgeup::save_assignment_excel((dir / "result_80.xlsx").string(), long_rows, 1,
                                 Json::array({stats_row("1반", 80, 40, 80.0, 0.0)}));
  return 0;
}
