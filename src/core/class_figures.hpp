// What the page shows of every class beside its statistics row, decided here
// so that the cards, the charts, the printed lists, the balance summary and
// verification agree: boys, girls and others by the assignment's gender rule,
// the former class the class holds most of against its even share, and
// whether its average lies further above the lowest class average than the
// score-spread limit; and, over all classes, the spread itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/score_spread.hpp"
#include "core/value.hpp"

namespace hakgeup {

// One former class's students in a class against its even share
// (former_classes.hpp).
struct FormerClassMix {
  std::string former_class;  // the normal form of "반"
  int64_t count;
  int64_t share;
};

struct ClassFigures {
  int64_t boys = 0;
  int64_t girls = 0;
  int64_t others = 0;
  // The former class whose students here stand furthest above its even share;
  // of equal excess the one with more students here, then the first met in
  // the class list. None when no student here has a former class.
  std::optional<FormerClassMix> former_mix;
  bool beyond_limit = false;
};

struct ResultFigures {
  std::vector<ClassFigures> classes;
  ScoreSpread spread;
};

// class_data must hold at least one class. Throws the score error, and the
// norm error for a "반" that reads as infinity.
ResultFigures result_figures(const Classes& class_data);

}  // namespace hakgeup
