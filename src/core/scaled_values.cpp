/*
 * Turns finite doubles into exact integers. Each double is split into a 53-bit whole mantissa and
 * a power-of-two exponent. scaled then shifts every mantissa to the smallest exponent, so all of
 * them share one scale and sum exactly in GMP.
 */
#include "core/scaled_values.hpp"

#include <cmath>
#include <utility>

namespace hakgeup {

BinaryParts binary_parts(double x) {
  int exponent = 0;
  const double fraction = std::frexp(x, &exponent);
  // frexp gives a fraction in [0.5, 1), so scaling it by 2^53 gives a whole number. For example,
  // 3.0 gives fraction 0.75 and exponent 2, hence mantissa 3·2^51 and exponent -51.
  return {static_cast<std::int64_t>(std::ldexp(fraction, 53)), exponent - 53L};
}

mpz_class to_mpz(std::int64_t n) {
  const std::uint64_t magnitude =
      n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  mpz_class z;
  mpz_import(z.get_mpz_t(), 1, -1, sizeof magnitude, 0, 0, &magnitude);
  if (n < 0) z = -z;
  return z;
}

ScaledValues scaled(std::span<const double> values) {
  std::vector<BinaryParts> parts;
  parts.reserve(values.size());
  ScaledValues out;
  out.exponent = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    parts.push_back(binary_parts(values[i]));
    if (i == 0 || parts[i].exponent < out.exponent) out.exponent = parts[i].exponent;
  }
  out.whole.reserve(values.size());
  for (const BinaryParts& p : parts) {
    mpz_class w = to_mpz(p.mantissa);
    // The shift is never negative, because out.exponent is the smallest exponent.
    w <<= p.exponent - out.exponent;
    out.sum += w;
    out.whole.push_back(std::move(w));
  }
  return out;
}

}  // namespace hakgeup
