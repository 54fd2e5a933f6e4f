// Number reading: the double that a text stands for.
#pragma once

#include <optional>
#include <string_view>

namespace hakgeup {

// The double a text stands for, or nullopt when it does not read as a number.
// Accepts surrounding white space, a sign, "1." and ".5", exponents, single "_"
// between digits, any Unicode Nd digit, and inf/infinity/nan in any case.
std::optional<double> read_number(std::string_view utf8);

// The double nearest to a plain ASCII decimal text (optional "-", digits with an
// optional point, optional exponent); beyond the double range it is infinity or zero.
double parse_decimal(std::string_view ascii);

}  // namespace hakgeup
