#include "core/engine_roster.hpp"

#include <algorithm>
#include <functional>
#include <numeric>
#include <utility>

#include "core/numeric.hpp"

namespace hakgeup {
namespace {

std::string trimmed_field(const Json& record, std::string_view key) {
  const Json* value = field(record, key);
  return value ? trimmed_text(*value) : std::string();
}

Gender gender_of(const Json& record) {
  const Json* value = field(record, "성별");
  if (value && value->is_string()) {
    const auto& text = value->get_ref<const std::string&>();
    if (text == "남") return Gender::MALE;
    if (text == "여") return Gender::FEMALE;
  }
  return Gender::OTHER;
}

void count_match(EngineMatch& match, size_t student) {
  if (match.count++ == 0) match.student = student;
}

}  // namespace

size_t EngineRoster::PairHash::operator()(const std::pair<size_t, size_t>& p) const {
  return p.first * 0x9E3779B97F4A7C15ULL ^ p.second;
}

EngineRoster::EngineRoster(const std::vector<Record>& student_list) {
  std::vector<double> scores;
  scores.reserve(student_list.size());
  for (const Record& r : student_list) scores.push_back(score_value(*r));

  std::vector<size_t> order(student_list.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return scores[a] > scores[b]; });

  students_.reserve(order.size());
  key_numbers_.reserve(order.size());
  name_numbers_.reserve(order.size());
  by_name_and_key_.reserve(order.size());
  for (size_t i : order) {
    const Json& record = *student_list[i];
    size_t key = key_numbers_.try_emplace(uid(record), key_numbers_.size()).first->second;
    auto [named, is_new] =
        name_numbers_.try_emplace(trimmed_field(record, "이름"), by_name_.size());
    if (is_new) by_name_.emplace_back();
    size_t s = students_.size();
    count_match(by_name_[named->second], s);
    count_match(by_name_and_key_[{named->second, key}], s);
    students_.push_back({student_list[i], scores[i], key, named->second, false, gender_of(record)});
  }
  for (EngineStudent& student : students_) student.shares_name = by_name_[student.name].count > 1;
}

EngineMatch EngineRoster::match(const Json& entry) const {
  Uid key = uid(entry);
  auto name = name_numbers_.find(trimmed_field(entry, "이름"));
  if (name == name_numbers_.end()) return {};
  if (key.ban.empty() || key.bun.empty()) return by_name_[name->second];
  auto number = key_numbers_.find(key);
  if (number == key_numbers_.end()) return {};
  auto found = by_name_and_key_.find({name->second, number->second});
  return found == by_name_and_key_.end() ? EngineMatch{} : found->second;
}

}  // namespace hakgeup
