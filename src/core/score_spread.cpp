/*
 * Computes class score averages and their spread. A nonempty class averages its members' score
 * values exactly, and an empty class averages the whole 0. The spread is the highest average minus
 * the lowest, found in one pass over the classes.
 */
#include "core/score_spread.hpp"

#include <vector>

#include "core/numeric.hpp"

namespace hakgeup {

ClassAverage class_average(const ClassList& members) {
  if (members.empty()) return {0, true};
  std::vector<double> scores;
  scores.reserve(members.size());
  for (const Record& r : members) scores.push_back(score_value(*r));
  return {exact_mean(scores), false};
}

ScoreSpread score_spread(const Classes& class_data) {
  std::vector<ClassAverage> averages;
  averages.reserve(class_data.size());
  for (const ClassList& members : class_data) averages.push_back(class_average(members));
  return score_spread(averages);
}

ScoreSpread score_spread(const std::vector<ClassAverage>& averages) {
  ClassAverage highest = averages.front();
  ClassAverage lowest = highest;
  for (const ClassAverage& a : averages) {
    // With strict comparisons, a later class with an equal average never replaces the earlier one.
    if (a.value > highest.value) highest = a;
    if (a.value < lowest.value) lowest = a;
  }
  // The difference is whole only when both ends are whole, for example when two empty classes give
  // the whole 0.
  return {highest, lowest, {highest.value - lowest.value, highest.whole && lowest.whole}};
}

std::string one_decimal_text(const ClassAverage& a) {
  // A whole average is printed as integer text, and any other average is rounded to one decimal
  // first.
  return a.whole ? value_text(Json(static_cast<int64_t>(a.value))) : decimal_text(round1(a.value));
}

}  // namespace hakgeup
