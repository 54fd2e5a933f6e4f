// What the balance proposal improves, measured over class lists: boys and
// girls per class, the mix of former classes, the spread of the class
// averages, and whether the groups are kept.
#pragma once

#include <cstdint>
#include <string>

#include "core/placed_students.hpp"
#include "core/value.hpp"

namespace hakgeup {

struct BalanceMeasures {
  // Fewest and most students per class whose "성별" is exactly "남" (boys) or
  // exactly "여" (girls); a student with any other "성별" counts in neither.
  int64_t boys_min = 0;
  int64_t boys_max = 0;
  int64_t girls_min = 0;
  int64_t girls_max = 0;
  // The most students of one former class in one class, minus that former
  // class's even share rounded up (its students divided by the number of
  // classes); the largest such excess over all former classes, 0 when no
  // student has a former class. Students with an empty "반" are in none.
  int64_t former_excess = 0;
  // Highest class average minus lowest, in the one-decimal text verification shows.
  std::string spread;
  // Every separation group's members in different classes, every join group's
  // in one class, by the students each group names (see PlacedStudents).
  bool groups_kept = true;

  bool operator==(const BalanceMeasures&) const = default;
};

// The measures of class_data (at least one class); `placed` must describe
// exactly these class lists.
BalanceMeasures measure_balance(const Classes& class_data, const PlacedStudents& placed);

// The measures of class_data (at least one class) under the two group lists.
BalanceMeasures balance_measures(const Classes& class_data, const Json& sep_data,
                                 const Json& join_data);

}  // namespace hakgeup
