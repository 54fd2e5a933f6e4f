// The assignment engine: roster, number of classes and the two group lists
// become class lists by the five placement phases.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <vector>

#include "core/value.hpp"

namespace hakgeup {

// Places the students of `student_list` into `num_classes` classes: join groups,
// separation groups, general placement in score order, headcount balancing,
// score balancing. Unmatched group entries are reported as "[통합] …" / "[분리] …"
// lines on `diagnostics`. Throws UserError ("학급 수는 1 이상이어야 합니다.",
// "학생 명단이 없습니다.", the score error, the norm error).
Classes run_assignment(const std::vector<Record>& student_list, int64_t num_classes,
                       const Json& sep_data, const Json& join_data,
                       std::ostream& diagnostics = std::cout);

// Why the engine places a roster student in no class: no group names them and
// their "성별" is neither exactly "남" nor exactly "여", or another roster row
// with their 반 and 번호 (identity key) was placed in their stead.
enum class LeftOutReason { GENDER, SAME_IDENTITY };

struct LeftOutStudent {
  Record student;
  LeftOutReason reason;
};

// The students of `student_list` that run_assignment places in no class with
// these group lists, whatever the number of classes, in roster order. Prints
// nothing. Throws the score error and the norm error as run_assignment does.
std::vector<LeftOutStudent> left_out_students(const std::vector<Record>& student_list,
                                              const Json& sep_data, const Json& join_data);

// More classes asked for than there are students the engine places: some
// classes would stay empty. The message names the numbers and what to do.
class TooManyClassesError : public UserError {
 public:
  TooManyClassesError(int64_t classes, size_t roster_size, size_t left_out);
  const size_t placeable;  // the students the engine places
};

struct Assignment {
  Classes classes;
  std::vector<LeftOutStudent> left_out;  // as left_out_students gives them
};

// run_assignment for a teacher's request: with the students it leaves out,
// from the same run, and refusing more classes than students it places
// (TooManyClassesError, before any balancing).
Assignment assign_students(const std::vector<Record>& student_list, int64_t num_classes,
                           const Json& sep_data, const Json& join_data,
                           std::ostream& diagnostics = std::cout);

}  // namespace hakgeup
