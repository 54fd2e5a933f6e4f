// The former classes of the students in a set of class lists, as the balance
// proposal and the class figures count them: a student's former class is the
// normal form of its "반" (norm), and a student whose "반" is empty or absent
// belongs to none. A former class's even share is its students divided by the
// number of classes, rounded up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/value.hpp"

namespace hakgeup {

inline constexpr size_t NO_FORMER_CLASS = std::numeric_limits<size_t>::max();

struct FormerClasses {
  // By class and position in it: the number of the student's former class
  // (dense, in order of first appearance), or NO_FORMER_CLASS.
  std::vector<std::vector<size_t>> of_student;
  // By number: the former class's normal form and its even share.
  std::vector<std::string> names;
  std::vector<int64_t> shares;
};

// Throws the norm error for a "반" that reads as infinity.
FormerClasses former_classes(const Classes& class_data);

}  // namespace hakgeup
