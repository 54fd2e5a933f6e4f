// Exact running sums of the class scores during score balancing: a swap updates
// two sums instead of re-adding two whole classes, and the mean of a sum is the
// same double as exact_mean over the class's scores.
#pragma once

#include <gmpxx.h>

#include <cstddef>
#include <span>
#include <vector>

namespace hakgeup {

class ClassSums {
 public:
  // scores: every student's score (finite), by student number.
  ClassSums(std::span<const double> scores, size_t class_count);

  void add(size_t class_index, size_t student);
  void remove(size_t class_index, size_t student);
  // The exact sum divided by the number of students, rounded once; 0 for an
  // empty class.
  double mean(size_t class_index) const;

 private:
  struct Sum {
    mpz_class whole = 0;  // the exact sum is whole * 2^exponent_
    unsigned long count = 0;
  };
  std::vector<mpz_class> wholes_;  // each score as whole * 2^exponent_
  long exponent_ = 0;
  std::vector<Sum> sums_;
};

}  // namespace hakgeup
