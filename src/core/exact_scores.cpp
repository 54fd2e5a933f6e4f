/*
 * Turns placed scores into whole numbers on one scale, divides out their common power of two, and
 * takes the least common multiple of the non-empty class sizes; fits_128_bits decides whether
 * these fit __int128, and to_int128 converts.
 */
#include "core/exact_scores.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/scaled_values.hpp"

namespace hakgeup {

ExactScores exact_scores(const PlacedStudents& placed) {
  std::vector<double> scores;
  scores.reserve(placed.students.size());
  std::vector<unsigned long> sizes(placed.class_count);
  for (const PlacedStudent& s : placed.students) {
    scores.push_back(s.score);
    ++sizes[s.class_index];
  }
  ExactScores exact;
  exact.scores = scaled(scores).whole;
  // A power of two common to every score plays no part in a comparison.
  std::optional<mp_bitcnt_t> common_twos;
  for (const mpz_class& w : exact.scores) {
    if (w == 0) continue;
    // mpz_scan1 from bit 0 counts trailing zero bits: 12 gives 2 and 40 gives 3, so both shift by
    // 2, to 3 and 10. Zero scores are skipped, and when every score is zero nothing shifts.
    const mp_bitcnt_t twos = mpz_scan1(w.get_mpz_t(), 0);
    common_twos = common_twos ? std::min(*common_twos, twos) : twos;
  }
  if (common_twos) {
    for (mpz_class& w : exact.scores) w >>= *common_twos;
  }
  mpz_ptr multiple = exact.size_multiple.get_mpz_t();
  for (unsigned long size : sizes) {
    // Empty classes are skipped because an lcm with 0 is 0; sizes 4 and 6 give 12.
    if (size > 0) mpz_lcm_ui(multiple, multiple, size);
  }
  return exact;
}

bool fits_128_bits(const ExactScores& exact) {
  size_t score_bits = 0;
  for (const mpz_class& w : exact.scores) {
    score_bits = std::max(score_bits, mpz_sizeinbase(w.get_mpz_t(), 2));
  }
  // Bit lengths add to bound the product, and 120 leaves 7 bits below 127, room for the factor of
  // eight.
  return score_bits + mpz_sizeinbase(exact.size_multiple.get_mpz_t(), 2) <= 120;
}

__int128 to_int128(const mpz_class& z) {
  uint64_t words[2] = {0, 0};
  // Writes at most two words, least significant first; the sign is applied afterwards.
  mpz_export(words, nullptr, -1, sizeof(uint64_t), 0, 0, z.get_mpz_t());  // the magnitude
  const __int128 magnitude = static_cast<__int128>(words[1]) << 64 | words[0];
  return sgn(z) < 0 ? -magnitude : magnitude;
}

}  // namespace hakgeup
