/*
 * Builds the engine's roster. Every score is read before any record is indexed, students are
 * ordered by descending score, and each is registered in the match index in that order, so index
 * positions line up with students().
 */
#include "core/engine_roster.hpp"

#include <algorithm>
#include <numeric>

#include "core/numeric.hpp"

namespace hakgeup {

EngineRoster::EngineRoster(const std::vector<Record>& student_list) {
  std::vector<double> scores;
  scores.reserve(student_list.size());
  for (const Record& r : student_list) scores.push_back(score_value(*r));

  std::vector<size_t> order(student_list.size());
  std::iota(order.begin(), order.end(), 0);
  // stable_sort keeps students with equal scores in roster order.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return scores[a] > scores[b]; });

  students_.reserve(order.size());
  index_.reserve(order.size());
  for (size_t i : order) {
    const Json& record = *student_list[i];
    const MatchIndex::Numbers numbers = index_.add(record);
    students_.push_back(
        {student_list[i], scores[i], numbers.key, numbers.name, false, gender_of(record)});
  }
  // A second pass is needed because name counts are final only after every record is in the index.
  for (EngineStudent& student : students_) {
    student.shares_name = index_.records_named(student.name) > 1;
  }
}

}  // namespace hakgeup
