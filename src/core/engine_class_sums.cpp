#include "core/engine_class_sums.hpp"

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/scaled_values.hpp"

namespace hakgeup {
namespace {

constexpr int DOUBLE_DIGITS = 53;
// Two bits more than a double: rounding a quotient to odd at this precision and
// then to the nearest double rounds it correctly, subnormal results included.
constexpr mpfr_prec_t ODD_PRECISION = DOUBLE_DIGITS + 2;

// The nearest double to whole * 2^exponent / count.
double nearest_quotient(const mpz_class& whole, long exponent, unsigned long count) {
  if (whole == 0) return 0.0;
  mpfr_t sum, quotient;
  mpfr_init2(sum, std::max<mpfr_prec_t>(mpz_sizeinbase(whole.get_mpz_t(), 2), 2));
  mpfr_init2(quotient, ODD_PRECISION);
  mpfr_set_z_2exp(sum, whole.get_mpz_t(), exponent, MPFR_RNDN);  // exact
  if (mpfr_div_ui(quotient, sum, count, MPFR_RNDZ) != 0) {
    // Inexact: the odd one of the truncated quotient and its neighbour away from zero.
    mpz_class significand;
    mpfr_get_z_2exp(significand.get_mpz_t(), quotient);
    if (mpz_even_p(significand.get_mpz_t())) {
      if (mpfr_sgn(quotient) > 0) {
        mpfr_nextabove(quotient);
      } else {
        mpfr_nextbelow(quotient);
      }
    }
  }
  double nearest = mpfr_get_d(quotient, MPFR_RNDN);
  mpfr_clear(sum);
  mpfr_clear(quotient);
  return nearest;
}

}  // namespace

ClassSums::ClassSums(std::span<const double> scores, size_t class_count) : sums_(class_count) {
  std::vector<BinaryParts> parts;
  parts.reserve(scores.size());
  for (double score : scores) parts.push_back(binary_parts(score));
  for (const BinaryParts& p : parts) exponent_ = std::min(exponent_, p.exponent);
  wholes_.reserve(parts.size());
  for (const BinaryParts& p : parts) {
    wholes_.push_back(to_mpz(p.mantissa) << (p.exponent - exponent_));
  }
}

void ClassSums::add(size_t class_index, size_t student) {
  sums_[class_index].whole += wholes_[student];
  ++sums_[class_index].count;
}

void ClassSums::remove(size_t class_index, size_t student) {
  sums_[class_index].whole -= wholes_[student];
  --sums_[class_index].count;
}

double ClassSums::mean(size_t class_index) const {
  const Sum& sum = sums_[class_index];
  return sum.count == 0 ? 0.0 : nearest_quotient(sum.whole, exponent_, sum.count);
}

}  // namespace hakgeup
