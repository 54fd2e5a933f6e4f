#include "core/scaled_values.hpp"

#include <cmath>
#include <utility>

namespace hakgeup {

BinaryParts binary_parts(double x) {
  int exponent = 0;
  const double fraction = std::frexp(x, &exponent);
  return {static_cast<std::int64_t>(std::ldexp(fraction, 53)), exponent - 53L};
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
    mpz_class w(static_cast<long>(p.mantissa));
    w <<= p.exponent - out.exponent;
    out.sum += w;
    out.whole.push_back(std::move(w));
  }
  return out;
}

}  // namespace hakgeup
