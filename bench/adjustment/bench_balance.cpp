// The balance proposal on grades of 1,000 and 10,000 students in 30 classes,
// as the assignment rule leaves them: the search alone, and the endpoint with
// its snapshot, result build and the writing of every state file. The
// endpoint runs in a temporary working directory of its own.
// Targets: 1,000 students within 300 ms, 10,000 within 3 s.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "app/endpoints/balance_endpoint.hpp"
#include "core/assignment.hpp"
#include "core/balance.hpp"
#include "core/result.hpp"
#include "temporary_workdir.hpp"

namespace hakgeup {
namespace {

constexpr int64_t CLASSES = 30;
constexpr int FORMER_CLASS_SIZE = 30;

// A grade of former classes of 30 students with random genders and whole
// scores from 40 to 100, assigned by the rule, in name order.
Classes assigned_grade(int students) {
  std::mt19937 rng(2026);
  std::vector<Record> roster;
  for (int i = 0; i < students; ++i) {
    roster.push_back(
        std::make_shared<const Json>(Json{{"반", i / FORMER_CLASS_SIZE + 1},
                                          {"번호", i % FORMER_CLASS_SIZE + 1},
                                          {"이름", "학생" + std::to_string(rng() % 100000)},
                                          {"성별", rng() % 2 ? "남" : "여"},
                                          {"성적", 40 + static_cast<int>(rng() % 61)}}));
  }
  std::ostringstream diagnostics;
  Classes classes = run_assignment(roster, CLASSES, Json::array(), Json::array(), diagnostics);
  build_result(classes);
  return classes;
}

void BM_ProposeBalance(benchmark::State& run) {
  const Classes classes = assigned_grade(static_cast<int>(run.range(0)));
  int64_t swaps = 0;
  for (auto _ : run) swaps = propose_balance(classes, Json::array(), Json::array()).swaps;
  run.counters["swaps"] = static_cast<double>(swaps);
}
BENCHMARK(BM_ProposeBalance)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BalanceEndpoint(benchmark::State& run) {
  TemporaryWorkdir workdir;
  Service service;
  const Classes classes = assigned_grade(static_cast<int>(run.range(0)));
  for (auto _ : run) {
    run.PauseTiming();  // back to the assignment as the rule left it
    service.state.restore_assignment({CLASSES, classes, {}});
    run.ResumeTiming();
    Request request("POST", "application/json", "{}");
    benchmark::DoNotOptimize(api_balance(service, request));
  }
}
BENCHMARK(BM_BalanceEndpoint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hakgeup

BENCHMARK_MAIN();
