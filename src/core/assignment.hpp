// The assignment engine: roster, number of classes and the two group lists
// become class lists by the five placement phases.
#pragma once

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

}  // namespace hakgeup
