// The spread of the class score averages: the highest class average minus the
// lowest, as verification reports it and the balance proposal shows it.
#pragma once

#include <string>
#include <vector>

#include "core/value.hpp"

namespace hakgeup {

// How far apart the class averages may lie: the engine's score balancing stops
// within it, and verification reports a wider spread.
inline constexpr int SCORE_SPREAD_LIMIT = 15;

// A class average keeps its kind: an empty class averages the whole number 0,
// every other class a decimal number. A difference is whole only between wholes.
struct ClassAverage {
  double value;
  bool whole;
};

// The mean of the members' score values; throws the score error.
ClassAverage class_average(const ClassList& members);

struct ScoreSpread {
  ClassAverage highest;  // among equal averages the first class supplies the value
  ClassAverage lowest;
  ClassAverage difference;  // unrounded
};

// class_data must hold at least one class.
ScoreSpread score_spread(const Classes& class_data);
// The same of the class averages; `averages` must not be empty.
ScoreSpread score_spread(const std::vector<ClassAverage>& averages);

// Whether two class averages lie further apart than the limit: their
// unrounded difference above it.
inline bool apart_beyond_limit(const ClassAverage& higher, const ClassAverage& lower) {
  return higher.value - lower.value > SCORE_SPREAD_LIMIT;
}

// Whether the highest and lowest average lie further apart than the limit;
// verification warns of such a spread.
inline bool exceeds_limit(const ScoreSpread& spread) {
  return apart_beyond_limit(spread.highest, spread.lowest);
}

// One-decimal rounding of the value in its value text: "68.5", or "0" for the whole 0.
std::string one_decimal_text(const ClassAverage& a);

}  // namespace hakgeup
