// Speed of the workbook exchange at the size of a large school: reading a
// roster of 10,000 students (target: 60 ms) and writing the result workbook
// of 10,000 students in 30 classes (target: 400 ms).
#include <benchmark/benchmark.h>

#include <xlsxwriter.h>
#include <fstream>
#include <iterator>

#include <filesystem>
#include <string>

#include "xlsx/result_workbook.hpp"
#include "xlsx/roster_reader.hpp"

namespace hakgeup {
namespace {

constexpr int STUDENTS = 10'000;
constexpr int CLASSES = 30;
const char* const SURNAMES[] = {"김", "이", "박", "최", "정", "강", "조", "윤", "장", "임"};
const char* const GIVEN[] = {"민준", "서연", "도윤", "하은", "시우", "지우", "주원", "채원"};

std::string name_of(int i) {
  return std::string(SURNAMES[i % 10]) + GIVEN[(i / 10) % 8];
}
double score_of(int i) {
  return 40.0 + (i * 37 % 601) / 10.0;
}

std::filesystem::path bench_folder() {
  auto dir = std::filesystem::temp_directory_path() / "hakgeup_bench_xlsx";
  std::filesystem::create_directories(dir);
  return dir;
}

// A roster as a teacher's spreadsheet program writes it: shared strings,
// whole former classes and numbers, scores with one decimal.
std::string write_roster() {
  std::string path = (bench_folder() / "roster_10000.xlsx").string();
  lxw_workbook* book = workbook_new(path.c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(book, "성적기초자료");
  const char* headers[] = {"반", "번호", "이름", "성별", "성적"};
  for (lxw_col_t c = 0; c < 5; ++c) worksheet_write_string(sheet, 0, c, headers[c], nullptr);
  for (int i = 0; i < STUDENTS; ++i) {
    lxw_row_t r = static_cast<lxw_row_t>(i + 1);
    worksheet_write_number(sheet, r, 0, 1 + i / 400, nullptr);
    worksheet_write_number(sheet, r, 1, 1 + i % 400, nullptr);
    worksheet_write_string(sheet, r, 2, name_of(i).c_str(), nullptr);
    worksheet_write_string(sheet, r, 3, i % 2 ? "여" : "남", nullptr);
    worksheet_write_number(sheet, r, 4, score_of(i), nullptr);
  }
  if (workbook_close(book) != LXW_NO_ERROR) throw std::runtime_error("cannot write " + path);
  return path;
}

// Parsing a workbook: from its bytes, since the reader hands out the records
// of an unchanged file again without parsing it.
void BM_read_roster_10000(benchmark::State& state) {
  std::ifstream file(write_roster(), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  for (auto _ : state) {
    std::vector<Record> roster = read_student_excel_bytes(bytes);
    if (roster.size() != STUDENTS) state.SkipWithError("wrong roster size");
    benchmark::DoNotOptimize(roster);
  }
}
BENCHMARK(BM_read_roster_10000)->Unit(benchmark::kMillisecond);

void BM_write_result_10000_in_30_classes(benchmark::State& state) {
  Json full_result = Json::array();
  Json stats = Json::array();
  for (int c = 0; c < CLASSES; ++c) {
    std::string class_name = std::to_string(c + 1) + "반";
    int size = STUDENTS / CLASSES + (c < STUDENTS % CLASSES ? 1 : 0);
    for (int k = 0; k < size; ++k) {
      int i = c + k * CLASSES;
      full_result.push_back(Json{{"배정학급", class_name},
                                 {"번호", k + 1},
                                 {"이름", name_of(i)},
                                 {"성별", i % 2 ? "여" : "남"},
                                 {"성적", score_of(i)},
                                 {"기존반", std::to_string(1 + i / 400)},
                                 {"기존번호", std::to_string(1 + i % 400)}});
    }
    stats.push_back(Json{{"학급", class_name},
                         {"총원", size},
                         {"남", size / 2},
                         {"여", size - size / 2},
                         {"평균", 70.1},
                         {"표준편차", 17.3}});
  }
  const std::string path = (bench_folder() / "result_10000.xlsx").string();
  for (auto _ : state) save_assignment_excel(path, full_result, CLASSES, stats);
}
BENCHMARK(BM_write_result_10000_in_30_classes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hakgeup
