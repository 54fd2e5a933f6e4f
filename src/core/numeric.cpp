// Numeric rules: score value, score and name order, exact mean, sample standard
// deviation and one-decimal rounding.
#include "core/numeric.hpp"

#include <gmpxx.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numeric>
#include <utility>

#include "core/number_reading.hpp"
#include "core/scaled_values.hpp"

namespace hakgeup {

namespace {

long bit_length(const mpz_class& z) {
  return static_cast<long>(mpz_sizeinbase(z.get_mpz_t(), 2));
}

// The double nearest to (odd_rounded / 2) * 2^exponent, where the low bit of
// odd_rounded is set when the value it stands for was inexact (round to odd). With
// at least 55 bits above that sticky bit, rounding it once to 53 bits is correct.
double nearest_double(bool negative, const mpz_class& odd_rounded, long exponent) {
  mpfr_t x;
  mpfr_init2(x, std::max(bit_length(odd_rounded), 2L));
  mpfr_set_z_2exp(x, odd_rounded.get_mpz_t(), exponent - 1, MPFR_RNDN);  // exact
  const double d = mpfr_get_d(x, MPFR_RNDN);  // one rounding, subnormals included
  mpfr_clear(x);
  return negative ? -d : d;
}

// The double nearest to (num / den) * 2^exponent; den > 0.
double nearest_quotient(const mpz_class& num, const mpz_class& den, long exponent) {
  if (num == 0) return 0.0;
  mpz_class n = abs(num);
  mpz_class d = den;
  // A shift that leaves at least 2^56 in the quotient.
  const long shift = 56 - (bit_length(n) - bit_length(d) - 1);
  if (shift > 0) n <<= shift;
  if (shift < 0) d <<= -shift;
  mpz_class q, r;
  mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), n.get_mpz_t(), d.get_mpz_t());
  q = 2 * q + (r != 0 ? 1 : 0);
  return nearest_double(num < 0, q, exponent - shift);
}

// The double nearest to sqrt(num / den) * 2^exponent; num >= 0, den > 0.
double nearest_sqrt_quotient(const mpz_class& num, const mpz_class& den, long exponent) {
  if (num == 0) return 0.0;
  mpz_class n = num;
  mpz_class d = den;
  // A shift of 2 * half that leaves at least 2^110 in the quotient, so 2^55 in its root.
  const long half = (110 - (bit_length(n) - bit_length(d) - 1) + 1) >> 1;
  if (half > 0) n <<= 2 * half;
  if (half < 0) d <<= -2 * half;
  mpz_class q, r, root, root_rest;
  mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), n.get_mpz_t(), d.get_mpz_t());
  // floor(sqrt(floor(y))) == floor(sqrt(y)), and the root is exact only when both steps are.
  mpz_sqrtrem(root.get_mpz_t(), root_rest.get_mpz_t(), q.get_mpz_t());
  root = 2 * root + (r != 0 || root_rest != 0 ? 1 : 0);
  return nearest_double(false, root, exponent - half);
}

// Reorders records stably so that their keys (keys[i] belongs to records[i]) follow `before`.
template <typename Key, typename Before>
void stable_sort_by_keys(std::vector<Record>& records, const std::vector<Key>& keys,
                         Before before) {
  std::vector<size_t> order(records.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return before(keys[a], keys[b]); });
  std::vector<Record> sorted;
  sorted.reserve(records.size());
  for (size_t i : order) sorted.push_back(std::move(records[i]));
  records = std::move(sorted);
}

bool all_finite(std::span<const double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

double score_value(const Json& record) {
  const Json* v = field(record, "성적");
  if (!v) return 0.0;
  std::optional<double> score;
  if (v->is_number()) score = v->get<double>();
  if (v->is_boolean()) score = v->get<bool>() ? 1.0 : 0.0;
  if (v->is_string()) score = read_number(v->get_ref<const std::string&>());
  if (!score || !std::isfinite(*score)) {
    throw UserError("성적 값이 숫자가 아닙니다: '" + value_text(*v) + "'");
  }
  return *score;
}

void sort_by_score(std::vector<Record>& records) {
  std::vector<double> scores;  // all read first: a bad score leaves the list as it was
  scores.reserve(records.size());
  for (const Record& r : records) scores.push_back(score_value(*r));
  stable_sort_by_keys(records, scores, std::greater<>());
}

void sort_by_name(ClassList& records) {
  std::vector<std::string> names;
  names.reserve(records.size());
  for (const Record& r : records) names.push_back(text_or_empty(*r, "이름"));
  // std::string compares bytes as unsigned, and UTF-8 byte order is code point order.
  stable_sort_by_keys(records, names, std::less<>());
}

double exact_mean(std::span<const double> values) {
  const auto count = static_cast<unsigned long>(values.size());
  if (!all_finite(values)) {  // infinities and not-a-number decide the mean alone
    double sum = 0;
    for (double v : values) sum += v;
    return sum / static_cast<double>(count);
  }
  const ScaledValues s = scaled(values);
  return nearest_quotient(s.sum, mpz_class(count), s.exponent);
}

double sample_stdev(std::span<const double> values) {
  const auto count = static_cast<unsigned long>(values.size());
  if (!all_finite(values)) return std::numeric_limits<double>::quiet_NaN();
  // With the mean sum/n, each deviation is (n * whole_i - sum) / n (times the scale),
  // so the variance is sum((n * whole_i - sum)^2) / (n^2 * (n - 1)) times the scale squared.
  const ScaledValues s = scaled(values);
  mpz_class squares = 0;
  mpz_class deviation;
  for (const mpz_class& w : s.whole) {
    deviation = w * count - s.sum;
    squares += deviation * deviation;
  }
  const mpz_class divisor = mpz_class(count) * count * (count - 1);
  return nearest_sqrt_quotient(squares, divisor, s.exponent);
}

double round1(double x) {
  if (!std::isfinite(x)) return x;
  const BinaryParts p = binary_parts(x);
  if (p.exponent >= 0) return x;  // already whole
  const long shift = -p.exponent;
  const auto tenfold = static_cast<unsigned __int128>(std::abs(p.mantissa)) * 10;  // below 2^57
  if (shift >= 64) return std::copysign(0.0, x);  // |10 x| is far below one half
  // Round 10 |x| = tenfold / 2^shift to a whole number, an exact half to even.
  unsigned __int128 tenths = tenfold >> shift;
  const unsigned __int128 rest = tenfold - (tenths << shift);
  const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
  if (rest > half || (rest == half && (tenths & 1))) ++tenths;
  const auto t = static_cast<std::int64_t>(tenths);  // below 2^57
  const double magnitude = t < (std::int64_t{1} << 53)
                               ? static_cast<double>(t) / 10.0  // both exact: one rounding
                               : nearest_quotient(to_mpz(t), mpz_class(10), 0);
  return std::copysign(magnitude, x);
}

}  // namespace hakgeup
