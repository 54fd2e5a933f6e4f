// The students of a set of class lists as the balance proposal reads them:
// numbered in class order, each with where it sits, its gender, former class
// and score, and the separation and join groups resolved to these numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/engine_roster.hpp"
#include "core/former_classes.hpp"
#include "core/value.hpp"

namespace hakgeup {

struct PlacedStudent {
  size_t class_index;
  size_t slot;  // position in its class list
  Gender gender;
  size_t former_class;  // as FormerClasses numbers it, or NO_FORMER_CLASS
  double score;
  // Keeps its class whatever the balance finds: the teacher placed it by hand.
  bool held;
};

struct PlacedStudents {
  std::vector<PlacedStudent> students;
  size_t class_count = 0;
  size_t former_class_count = 0;
  // By former class: its even share.
  std::vector<int64_t> former_class_shares;
  // The distinct students each group names, in entry order: an entry names the
  // student the engine's matching finds when it finds exactly one among the
  // placed students, and nobody otherwise.
  std::vector<std::vector<size_t>> separation_groups;
  std::vector<std::vector<size_t>> join_groups;
};

// Throws what the engine throws for the same records and lists: the score
// error, the norm error, and UserError for a group list of the wrong shape.
PlacedStudents placed_students(const Classes& class_data, const Json& sep_data,
                               const Json& join_data);

}  // namespace hakgeup
