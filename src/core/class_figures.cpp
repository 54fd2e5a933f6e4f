/*
 * Derives each class's display figures from one pass of class averages. The same averages feed the
 * overall spread and each class's beyond-limit flag. Genders are counted per record. Former
 * classes are numbered over all classes first, so each class's mix is judged against even shares
 * of the whole set.
 */
#include "core/class_figures.hpp"

#include <map>

#include "core/former_classes.hpp"
#include "core/gender.hpp"

namespace hakgeup {
namespace {

void count_gender(ClassFigures& figures, const Json& record) {
  switch (gender_of(record)) {
    case Gender::MALE:
      ++figures.boys;
      break;
    case Gender::FEMALE:
      ++figures.girls;
      break;
    case Gender::OTHER:
      ++figures.others;
      break;
  }
}

std::optional<FormerClassMix> former_mix(const std::vector<size_t>& numbers,
                                         const FormerClasses& former) {
  // Former class number -> its students here, and the order they were first met.
  std::map<size_t, int64_t> counts;
  std::vector<size_t> met;
  for (size_t number : numbers) {
    if (number == NO_FORMER_CLASS) continue;
    // The post-increment reads 0 only on a number's first sighting, so met keeps first-appearance
    // order, which settles the last ties.
    if (counts[number]++ == 0) met.push_back(number);
  }
  std::optional<FormerClassMix> mix;
  for (size_t number : met) {
    const FormerClassMix candidate{former.names[number], counts[number], former.shares[number]};
    const int64_t excess = candidate.count - candidate.share;
    const int64_t best = mix ? mix->count - mix->share : 0;
    // The first candidate is always taken, even with a negative excess. Otherwise a higher excess
    // wins (count 3, share 2 beats count 4, share 4). On equal excess the larger count wins (5/4
    // beats 3/2).
    if (!mix || excess > best || (excess == best && candidate.count > mix->count)) {
      mix = candidate;
    }
  }
  return mix;
}

}  // namespace

ResultFigures result_figures(const Classes& class_data) {
  std::vector<ClassAverage> averages;
  averages.reserve(class_data.size());
  for (const ClassList& members : class_data) averages.push_back(class_average(members));
  const FormerClasses former = former_classes(class_data);
  ResultFigures figures{{}, score_spread(averages)};
  figures.classes.reserve(class_data.size());
  for (size_t c = 0; c < class_data.size(); ++c) {
    ClassFigures& figures_of_class = figures.classes.emplace_back();
    for (const Record& record : class_data[c]) count_gender(figures_of_class, *record);
    figures_of_class.former_mix = former_mix(former.of_student[c], former);
    // Compared against the lowest average of the same averages vector.
    figures_of_class.beyond_limit = apart_beyond_limit(averages[c], figures.spread.lowest);
  }
  return figures;
}

}  // namespace hakgeup
