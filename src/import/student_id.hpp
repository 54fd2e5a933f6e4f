// 학번: one number that holds a student's grade, class and number.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace hakgeup {

struct StudentIdParts {
  int64_t grade;
  int64_t class_number;
  int64_t number;
};

// 10312 (grade, two digits of class, two of number) and 1312 (grade, one
// digit of class, two of number) give 1학년 3반 12번, and so do "1-3-12" and
// "1학년 3반 12번"; anything else gives nullopt.
std::optional<StudentIdParts> split_student_id(std::string_view text);

}  // namespace hakgeup
