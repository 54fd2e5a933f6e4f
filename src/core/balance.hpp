// The balance proposal: swaps of two students between classes that spread
// boys and girls, former classes and scores more evenly than the assignment
// rule does, without breaking a group or changing a headcount.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/balance_measures.hpp"
#include "core/value.hpp"

namespace hakgeup {

// A student that the proposal puts into another class: its record, and the
// positions (from 0) of the class it leaves and the class it joins.
struct BalanceMove {
  Record student;
  size_t from;
  size_t to;
};

struct BalanceProposal {
  Classes classes;  // class_data with the swaps made: each swapped student takes the other's place
  int64_t swaps = 0;  // 0: no swap helps, and `classes` equals class_data
  // The students whose class changed, in the order of class_data; a student
  // swapped on and then back is not among them.
  std::vector<BalanceMove> moves;
  BalanceMeasures before;
  BalanceMeasures after;
};

// class_data must hold at least one class. The students of `held` (records of
// class_data) keep their class. Reads its inputs and changes none of them.
// Throws what placed_students throws. The rules of the search are those of
// find_balancing_swaps.
BalanceProposal propose_balance(const Classes& class_data, const Json& sep_data,
                                const Json& join_data, const std::vector<Record>& held = {});

}  // namespace hakgeup
