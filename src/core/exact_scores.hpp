// The exact ground of the balance search's score comparisons: every score as
// a whole number on one common scale, and a common multiple of the class
// sizes, so that a class average times that multiple is a whole number too.
#pragma once

#include <gmpxx.h>

#include <vector>

#include "core/placed_students.hpp"

namespace hakgeup {

struct ExactScores {
  std::vector<mpz_class> scores;  // by student number
  mpz_class size_multiple = 1;    // least common multiple of the sizes of the classes with students
};

ExactScores exact_scores(const PlacedStudents& placed);

// Whether eight times the largest score times the size multiple, the bound of
// every value the search computes, stays well inside a signed 128-bit integer.
bool fits_128_bits(const ExactScores& exact);

// z, which must lie within 2^127 of zero.
__int128 to_int128(const mpz_class& z);

}  // namespace hakgeup
