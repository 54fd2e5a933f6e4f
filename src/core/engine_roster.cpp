#include "core/engine_roster.hpp"

#include <algorithm>
#include <functional>
#include <numeric>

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

size_t EngineRoster::NameAndKeyHash::operator()(const NameAndKey& k) const {
  return std::hash<std::string>{}(k.name) ^ (k.key * 0x9E3779B97F4A7C15ULL);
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
  for (size_t i : order) {
    const Json& record = *student_list[i];
    size_t key = key_numbers_.try_emplace(uid(record), key_numbers_.size()).first->second;
    students_.push_back({student_list[i], scores[i], key, trimmed_field(record, "이름"), 0, false,
                         gender_of(record)});
  }
  for (size_t s = 0; s < students_.size(); ++s) {
    count_match(by_name_[students_[s].name], s);
    count_match(by_name_and_key_[{students_[s].name, students_[s].key}], s);
  }
  for (EngineStudent& student : students_) {
    const EngineMatch& same_name = by_name_.at(student.name);
    student.first_of_name = same_name.student;
    student.shares_name = same_name.count > 1;
  }
}

EngineMatch EngineRoster::match(const Json& entry) const {
  Uid key = uid(entry);
  std::string name = trimmed_field(entry, "이름");
  if (key.ban.empty() || key.bun.empty()) {
    auto found = by_name_.find(name);
    return found == by_name_.end() ? EngineMatch{} : found->second;
  }
  auto number = key_numbers_.find(key);
  if (number == key_numbers_.end()) return {};
  auto found = by_name_and_key_.find({std::move(name), number->second});
  return found == by_name_and_key_.end() ? EngineMatch{} : found->second;
}

}  // namespace hakgeup
