#include "core/hand_move.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace hakgeup {
namespace {

// The one record of `longer` that `shorter` lacks, when `shorter` is `longer`
// with that record taken out and everything else in its order.
std::optional<Record> one_more(const ClassList& longer, const ClassList& shorter) {
  if (longer.size() != shorter.size() + 1) return std::nullopt;
  const auto differs = std::mismatch(shorter.begin(), shorter.end(), longer.begin());
  const auto extra = differs.second;
  if (!std::equal(differs.first, shorter.end(), extra + 1)) return std::nullopt;
  return *extra;
}

}  // namespace

std::optional<Record> moved_student(const Classes& before, const Classes& after) {
  if (before.size() != after.size()) return std::nullopt;
  std::vector<size_t> changed;
  for (size_t c = 0; c < before.size(); ++c) {
    if (before[c] != after[c]) changed.push_back(c);
  }
  if (changed.size() != 2) return std::nullopt;
  // The class that lost the student may come first or second.
  const std::pair<size_t, size_t> ways[] = {{changed[0], changed[1]}, {changed[1], changed[0]}};
  for (const auto& [from, to] : ways) {
    const std::optional<Record> left = one_more(before[from], after[from]);
    if (left && one_more(after[to], before[to]) == left) return left;
  }
  return std::nullopt;
}

}  // namespace hakgeup
