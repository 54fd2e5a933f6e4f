#include <benchmark/benchmark.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/assignment.hpp"
#include "core/class_figures.hpp"
#include "core/result.hpp"
#include "core/verification.hpp"

namespace hakgeup {
namespace {

constexpr int STUDENTS = 10000;
constexpr int FORMER_CLASSES = 30;
constexpr int64_t CLASSES = 30;
constexpr int GROUP_ENTRIES = 400;  // half separation, half join, four to a group

struct Workload {
  std::vector<Record> students;
  Json sep_data = Json::array();
  Json join_data = Json::array();
};

// Former classes of about 333 students, names drawn from a pool small enough
// that many are shared, scores with one decimal (many ties), both genders.
// Group entries name real students; every twentieth names nobody.
Workload workload(double score_scale = 1) {
  std::mt19937 rng(7);
  const std::vector<std::string> family = {"김", "이", "박", "최", "정",
                                           "강", "조", "윤", "장", "임"};
  const std::vector<std::string> given = {"민준", "서연", "도윤", "서윤", "시우", "지우", "하준",
                                          "하은", "주원", "지호", "지유", "예준", "수아", "건우"};
  Workload w;
  for (int i = 0; i < STUDENTS; ++i) {
    std::string name = family[rng() % family.size()] + given[rng() % given.size()] +
                       (rng() % 4 == 0 ? "" : std::to_string(rng() % 40));
    w.students.push_back(
        std::make_shared<const Json>(Json{{"반", i % FORMER_CLASSES + 1},
                                          {"번호", i / FORMER_CLASSES + 1},
                                          {"이름", name},
                                          {"성별", rng() % 2 ? "남" : "여"},
                                          {"성적", score_scale * (400 + rng() % 601) / 10}}));
  }
  for (int e = 0; e < GROUP_ENTRIES; ++e) {
    const Json& named = *w.students[rng() % STUDENTS];
    Json entry = {{"그룹", e / 4 + 1},
                  {"반", named["반"]},
                  {"번호", named["번호"]},
                  {"이름", e % 20 == 19 ? "없는 학생" : named["이름"]}};
    (e % 8 < 4 ? w.sep_data : w.join_data).push_back(std::move(entry));
  }
  return w;
}

// Scores from 40.0 to 100.0: score balancing ends after a pass or two.
// Scores a thousand times wider keep the class averages more than 15 apart, so
// score balancing runs all of its passes.
void BM_AssignAndBuildResult(benchmark::State& state) {
  Workload w = workload(static_cast<double>(state.range(0)));
  std::ostringstream diagnostics;
  for (auto _ : state) {
    Classes classes = run_assignment(w.students, CLASSES, w.sep_data, w.join_data, diagnostics);
    benchmark::DoNotOptimize(build_result(classes));
    diagnostics.str("");
  }
}
BENCHMARK(BM_AssignAndBuildResult)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond);

// Arg 1: every group entry names its student by name alone (반 and 번호 empty).
void BM_VerifyAssignment(benchmark::State& state) {
  Workload w = workload();
  if (state.range(0) == 1) {
    for (Json* list : {&w.sep_data, &w.join_data}) {
      for (Json& entry : *list) entry["반"] = entry["번호"] = "";
    }
  }
  std::ostringstream diagnostics;
  Classes classes = run_assignment(w.students, CLASSES, w.sep_data, w.join_data, diagnostics);
  build_result(classes);
  for (auto _ : state) {
    benchmark::DoNotOptimize(verify_assignment(classes, w.sep_data, w.join_data));
  }
}
BENCHMARK(BM_VerifyAssignment)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The figures the page asks for beside every result it shows, moves included.
void BM_ResultFigures(benchmark::State& state) {
  Workload w = workload();
  std::ostringstream diagnostics;
  Classes classes = run_assignment(w.students, CLASSES, w.sep_data, w.join_data, diagnostics);
  build_result(classes);
  for (auto _ : state) benchmark::DoNotOptimize(result_figures(classes));
}
BENCHMARK(BM_ResultFigures)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hakgeup
