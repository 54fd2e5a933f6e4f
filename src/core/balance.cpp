#include "core/balance.hpp"

#include <utility>
#include <vector>

#include "core/placed_students.hpp"
#include "core/swap_search.hpp"

namespace hakgeup {

BalanceProposal propose_balance(const Classes& class_data, const Json& sep_data,
                                const Json& join_data) {
  PlacedStudents placed = placed_students(class_data, sep_data, join_data);
  BalanceProposal proposal;
  proposal.classes = class_data;
  proposal.before = measure_balance(class_data, placed);
  const std::vector<StudentSwap> swaps = find_balancing_swaps(placed);
  for (const StudentSwap& swap : swaps) {
    PlacedStudent& first = placed.students[swap.first];
    PlacedStudent& second = placed.students[swap.second];
    std::swap(proposal.classes[first.class_index][first.slot],
              proposal.classes[second.class_index][second.slot]);
    std::swap(first.class_index, second.class_index);
    std::swap(first.slot, second.slot);
  }
  proposal.swaps = static_cast<int64_t>(swaps.size());
  proposal.after = swaps.empty() ? proposal.before : measure_balance(proposal.classes, placed);
  return proposal;
}

}  // namespace hakgeup
