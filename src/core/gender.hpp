// Who is a boy, who a girl: the assignment's rule, which the page's counts and
// marks follow too. "성별" exactly "남" or exactly "여", untrimmed; any other
// value, and a record without one, is neither. (The statistics row's "여"
// counts every student who is not a boy.)
#pragma once

#include "core/value.hpp"

namespace hakgeup {

enum class Gender { MALE, FEMALE, OTHER };

Gender gender_of(const Json& record);

}  // namespace hakgeup
