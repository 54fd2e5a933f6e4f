// Reading and writing a document of about 20 MB shaped like the assignment cache:
// classes of student records with Korean names, whole and decimal numbers.
#include <benchmark/benchmark.h>

#include <string>

#include "json/json_reader.hpp"
#include "json/json_writer.hpp"

namespace hakgeup {
namespace {

const char* const FAMILY_NAMES[] = {"김", "이", "박", "최", "정", "강", "조", "윤", "장", "임"};
const char* const GIVEN_NAMES[] = {"민준", "서연", "도윤", "하은", "시우", "지유", "주원", "서윤"};

Json student(int i) {
  Json s = Json::object();
  s["반"] = i % 12 + 1;
  s["번호"] = i % 35 + 1;
  s["이름"] = std::string(FAMILY_NAMES[i % 10]) + GIVEN_NAMES[i / 10 % 8];
  s["성별"] = i % 2 ? "남" : "여";
  // Every third record (i % 3 == 0) gets a whole score, the rest a decimal one: i = 3 gives 43, i
  // = 1 gives 40 + 37 / 10.0 = 43.7.
  s["성적"] = i % 3 ? Json(40 + (i * 37 % 600) / 10.0) : Json(40 + i % 60);
  // Every seventh record carries a remark with quotes and a colon, so the writers must escape it;
  // the others carry an empty string.
  s["비고"] = i % 7 ? "" : "전학생 \"특기\": 축구";
  return s;
}

Json one_class(int first) {
  Json records = Json::array();
  for (int i = first; i < first + 30; ++i) records.push_back(student(i));
  return records;
}

// Classes of 30 records, as many as make about 20 MB of state text.
const Json& document() {
  // Built once on the first call and then shared; each benchmark calls it before its timed loop,
  // so building is never timed.
  static const Json doc = [] {
    const size_t class_size = to_state_text(one_class(0)).size();
    Json classes = Json::array();
    // Classes are added while c times the size of class 0 stays under 20,000,000 bytes, so the
    // total is an estimate from that one class.
    for (size_t c = 0; c * class_size < 20'000'000; ++c) {
      classes.push_back(one_class(static_cast<int>(c) * 30));
    }
    Json cache = Json::object();
    cache["num_classes"] = classes.size();
    cache["class_data"] = std::move(classes);
    return cache;
  }();
  return doc;
}

void BM_parse_state_text(benchmark::State& state) {
  // The text is written once outside the loop, so only parsing is timed.
  const std::string text = to_state_text(document());
  for (auto _ : state) benchmark::DoNotOptimize(parse_json(text));
  // Bytes per iteration times iterations gives the throughput figure.
  state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_write_state_text(benchmark::State& state) {
  const Json& doc = document();
  size_t size = 0;
  for (auto _ : state) {
    const std::string text = to_state_text(doc);
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * size);
}

void BM_write_wire_text(benchmark::State& state) {
  const Json& doc = document();
  size_t size = 0;
  for (auto _ : state) {
    const std::string text = to_wire_text(doc);
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * size);
}

BENCHMARK(BM_parse_state_text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_write_state_text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_write_wire_text)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hakgeup

BENCHMARK_MAIN();
