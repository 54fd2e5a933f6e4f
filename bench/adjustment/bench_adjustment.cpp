// A manual move, an undo and a redo on 1,000 students in 10 classes with 300
// snapshots in the undo history, the result build and the writing of every
// state file included: the assignment cache (about 46 MB) is written and
// synced to disk on each. Beside them, a save that finds every state file
// unchanged, as a group-list change leaves the assignment cache, and the
// search of that history for the students moved by hand, which every balance
// makes. Runs in a temporary working directory of its own.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/endpoints/adjustment.hpp"
#include "app/state/persistence.hpp"
#include "temporary_workdir.hpp"

namespace hakgeup {
namespace {

constexpr int STUDENTS = 1000;
constexpr int CLASSES = 10;
constexpr int SNAPSHOTS = 300;

Record make_student(int i) {
  return std::make_shared<const Json>(Json{{"반", i % 12 + 1},
                                           {"번호", i / 12 + 1},
                                           {"이름", "학생" + std::to_string(10000 + i)},
                                           {"성별", i % 2 ? "여" : "남"},
                                           {"성적", 50.0 + (i * 37 % 500) / 10.0}});
}

// An assignment of STUDENTS students whose history holds SNAPSHOTS snapshots,
// all saved once, as after a session of manual changes.
std::unique_ptr<Service> adjusted_service() {
  std::vector<Record> roster;
  Classes classes(CLASSES);
  for (int i = 0; i < STUDENTS; ++i) {
    roster.push_back(make_student(i));
    classes[i % CLASSES].push_back(roster.back());
  }
  const auto snapshot = std::make_shared<const Snapshot>(classes);
  auto service = std::make_unique<Service>();
  State& state = service->state;
  state.restore_roster({std::nullopt, std::move(roster)});
  state.restore_assignment({CLASSES, std::move(classes), {SNAPSHOTS, snapshot}});
  save_configs(state);
  return service;
}

void BM_MoveStudent(benchmark::State& run) {
  TemporaryWorkdir workdir;
  std::unique_ptr<Service> service = adjusted_service();
  State& state = service->state;
  const std::string body = R"({"name": "학생10000", "from": 1, "to": 2})";
  for (auto _ : run) {
    Request request("POST", "application/json", body);
    benchmark::DoNotOptimize(api_move_student(*service, request));
    run.PauseTiming();  // back to SNAPSHOTS snapshots and the student in class 1, on disk too
    state.undo();
    run.ResumeTiming();
  }
  run.counters["snapshots"] = SNAPSHOTS;
}
BENCHMARK(BM_MoveStudent)->Unit(benchmark::kMillisecond);

void BM_Undo(benchmark::State& run) {
  TemporaryWorkdir workdir;
  std::unique_ptr<Service> service = adjusted_service();
  State& state = service->state;
  for (auto _ : run) {
    Request request("POST", "application/json", "");
    benchmark::DoNotOptimize(api_undo(*service, request));
    run.PauseTiming();  // back to SNAPSHOTS snapshots, on disk too
    state.replace_class_lists(state.class_data());
    run.ResumeTiming();
  }
  run.counters["snapshots"] = SNAPSHOTS;
}
BENCHMARK(BM_Undo)->Unit(benchmark::kMillisecond);

void BM_Redo(benchmark::State& run) {
  TemporaryWorkdir workdir;
  std::unique_ptr<Service> service = adjusted_service();
  State& state = service->state;
  for (auto _ : run) {
    run.PauseTiming();  // one change undone, on disk too
    state.undo();
    run.ResumeTiming();
    Request request("POST", "application/json", "");
    benchmark::DoNotOptimize(api_redo(*service, request));
  }
  run.counters["snapshots"] = SNAPSHOTS;
}
BENCHMARK(BM_Redo)->Unit(benchmark::kMillisecond);

void BM_HandMovedStudents(benchmark::State& run) {
  TemporaryWorkdir workdir;
  std::unique_ptr<Service> service = adjusted_service();
  for (auto _ : run) benchmark::DoNotOptimize(service->state.hand_moved_students());
  run.counters["snapshots"] = SNAPSHOTS;
}
BENCHMARK(BM_HandMovedStudents)->Unit(benchmark::kMillisecond);

void BM_SaveUnchanged(benchmark::State& run) {
  TemporaryWorkdir workdir;
  std::unique_ptr<Service> service = adjusted_service();
  for (auto _ : run) save_configs(service->state);
  run.counters["snapshots"] = SNAPSHOTS;
}
BENCHMARK(BM_SaveUnchanged)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hakgeup

BENCHMARK_MAIN();
