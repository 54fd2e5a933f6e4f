/*
 * Builds the balance measures of one placement. It counts boys and girls per class and keeps the
 * extremes of each. It tallies students by former class and class to find the largest excess over
 * the even shares, and checks the separation and join groups by class index. The spread comes from
 * score_spread. balance_measures first builds the placement from the two raw group lists and then
 * takes the same path through measure_balance.
 */
#include "core/balance_measures.hpp"

#include <algorithm>
#include <vector>

#include "core/score_spread.hpp"

namespace hakgeup {
namespace {

struct Range {
  int64_t min;
  int64_t max;
};

// Dereferences the minmax_element result, so counts must not be empty; measure_balance passes
// vectors of class_count entries.
Range range_of(const std::vector<int64_t>& counts) {
  auto [min, max] = std::minmax_element(counts.begin(), counts.end());
  return {*min, *max};
}

int64_t former_excess(const PlacedStudents& placed) {
  const size_t classes = placed.class_count;
  // A flat table indexed former_class * classes + class_index; with 3 classes, former class 1 in
  // class 2 is slot 5.
  std::vector<int64_t> in_class(classes * placed.former_class_count);
  for (const PlacedStudent& s : placed.students) {
    if (s.former_class != NO_FORMER_CLASS) ++in_class[s.former_class * classes + s.class_index];
  }
  // Starting at 0 means a former class that never exceeds its share adds nothing, and no former
  // classes at all gives 0.
  int64_t excess = 0;
  for (size_t f = 0; f < placed.former_class_count; ++f) {
    for (size_t c = 0; c < classes; ++c) {
      excess = std::max(excess, in_class[f * classes + c] - placed.former_class_shares[f]);
    }
  }
  return excess;
}

bool groups_kept(const PlacedStudents& placed) {
  const auto class_of = [&](size_t s) { return placed.students[s].class_index; };
  for (const std::vector<size_t>& group : placed.separation_groups) {
    std::vector<size_t> classes;
    for (size_t s : group) classes.push_back(class_of(s));
    std::sort(classes.begin(), classes.end());
    // After sorting, equal neighbours mean two separated members share a class: classes {0, 2, 2}
    // fail.
    if (std::adjacent_find(classes.begin(), classes.end()) != classes.end()) return false;
  }
  for (const std::vector<size_t>& group : placed.join_groups) {
    for (size_t s : group) {
      // Every member is checked against the group's first member, so one member in another class
      // fails the group.
      if (class_of(s) != class_of(group.front())) return false;
    }
  }
  return true;
}

}  // namespace

BalanceMeasures measure_balance(const Classes& class_data, const PlacedStudents& placed) {
  // A student whose gender is OTHER increments neither vector, so it never affects the ranges.
  std::vector<int64_t> boys(placed.class_count), girls(placed.class_count);
  for (const PlacedStudent& s : placed.students) {
    if (s.gender == Gender::MALE) ++boys[s.class_index];
    if (s.gender == Gender::FEMALE) ++girls[s.class_index];
  }
  const Range boys_range = range_of(boys), girls_range = range_of(girls);
  return {.boys_min = boys_range.min,
          .boys_max = boys_range.max,
          .girls_min = girls_range.min,
          .girls_max = girls_range.max,
          .former_excess = former_excess(placed),
          .spread = one_decimal_text(score_spread(class_data).difference),
          .groups_kept = groups_kept(placed)};
}

BalanceMeasures balance_measures(const Classes& class_data, const Json& sep_data,
                                 const Json& join_data) {
  return measure_balance(class_data, placed_students(class_data, sep_data, join_data));
}

}  // namespace hakgeup
