// Numeric rules shared by the engine, the result build, verification and the
// result workbook: score value, score and name order, exact mean, sample
// standard deviation and one-decimal rounding.
#pragma once

#include <span>
#include <vector>

#include "core/value.hpp"

namespace hakgeup {

// "성적" read as a number: absent counts 0; decimal as itself; whole as the
// nearest double; true/false as 1/0; text by number reading. Anything else
// (empty text, words, not-a-number, infinity) throws UserError naming the value.
double score_value(const Json& record);

// Descending by score value, stable.
void sort_by_score(std::vector<Record>& records);
// Ascending by the value text of "이름" in code-point order, stable.
void sort_by_name(ClassList& records);

// Exact sum divided by the count, rounded once. `values` must not be empty.
double exact_mean(std::span<const double> values);
// Correctly rounded sample standard deviation; needs at least two values.
double sample_stdev(std::span<const double> values);

// The double nearest to x rounded to one decimal place, exact halves to even
// (0.25 gives 0.2, 0.45 gives 0.5 since 0.45 is stored above the half).
double round1(double x);

}  // namespace hakgeup
