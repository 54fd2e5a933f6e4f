// Finite doubles as exact whole numbers: the ground of every exact sum of scores.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <span>
#include <vector>

namespace hakgeup {

// A finite double as mantissa * 2^exponent, the mantissa a whole number below 2^53.
struct BinaryParts {
  std::int64_t mantissa;
  long exponent;
};
BinaryParts binary_parts(double x);

// A 64-bit whole number as GMP's. gmpxx converts from long alone, which holds
// only 32 bits on Windows.
mpz_class to_mpz(std::int64_t n);

// Finite doubles as whole numbers over one common power of two: value_i = whole[i] * 2^exponent.
struct ScaledValues {
  std::vector<mpz_class> whole;
  long exponent = 0;
  mpz_class sum;
};
ScaledValues scaled(std::span<const double> values);

}  // namespace hakgeup
