// The balance proposal: swaps of two students between classes that spread
// boys and girls, former classes and scores more evenly than the assignment
// rule does, without breaking a group or changing a headcount.
#pragma once

#include <cstdint>

#include "core/balance_measures.hpp"
#include "core/value.hpp"

namespace hakgeup {

struct BalanceProposal {
  Classes classes;  // class_data with the swaps made: each swapped student takes the other's place
  int64_t swaps = 0;  // 0: no swap helps, and `classes` equals class_data
  BalanceMeasures before;
  BalanceMeasures after;
};

// class_data must hold at least one class. Reads its inputs and changes none
// of them. Throws what placed_students throws. The rules of the search are
// those of find_balancing_swaps.
BalanceProposal propose_balance(const Classes& class_data, const Json& sep_data,
                                const Json& join_data);

}  // namespace hakgeup
