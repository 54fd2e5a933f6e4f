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

}  // namespace hakgeup
