/*
 * Builds a balance proposal on a copy of the class lists. placed_students describes each placed
 * student by class and slot, mark_held flags the held ones, and find_balancing_swaps gives pairs
 * of those descriptions to swap. Each swap is made both in the copied lists and in the
 * descriptions, so that every later swap of the list finds its students where the earlier ones
 * left them. A snapshot taken before the swaps is then compared with the final descriptions to
 * list the moves, and the measures are taken on both states.
 */
#include "core/balance.hpp"

#include <unordered_set>
#include <utility>
#include <vector>

#include "core/placed_students.hpp"
#include "core/swap_search.hpp"

namespace hakgeup {
namespace {

// Held students are matched by record address, not by content: two rows with equal fields stay
// distinct, and a held record that is not in class_data marks nobody.
void mark_held(PlacedStudents& placed, const Classes& class_data, const std::vector<Record>& held) {
  std::unordered_set<const Json*> held_records;
  for (const Record& student : held) held_records.insert(student.get());
  for (PlacedStudent& student : placed.students) {
    student.held = held_records.contains(class_data[student.class_index][student.slot].get());
  }
}

// The students whose class differs between `start` and `end`, two states of
// the same placed students of class_data (as `start` describes it).
std::vector<BalanceMove> moves_between(const std::vector<PlacedStudent>& start,
                                       const std::vector<PlacedStudent>& end,
                                       const Classes& class_data) {
  std::vector<BalanceMove> moves;
  for (size_t s = 0; s < start.size(); ++s) {
    const PlacedStudent& was = start[s];
    if (end[s].class_index != was.class_index) {
      // The record is read at the starting place in the unchanged class_data, so it is the moved
      // student's own record.
      moves.push_back({class_data[was.class_index][was.slot], was.class_index, end[s].class_index});
    }
  }
  return moves;
}

}  // namespace

BalanceProposal propose_balance(const Classes& class_data, const Json& sep_data,
                                const Json& join_data, const std::vector<Record>& held) {
  PlacedStudents placed = placed_students(class_data, sep_data, join_data);
  mark_held(placed, class_data, held);
  // The snapshot comes after mark_held and before any swap, so moves_between compares the
  // proposal's end state with class_data as given.
  const std::vector<PlacedStudent> start = placed.students;
  BalanceProposal proposal;
  proposal.classes = class_data;
  proposal.before = measure_balance(class_data, placed);
  const std::vector<StudentSwap> swaps = find_balancing_swaps(placed);
  for (const StudentSwap& swap : swaps) {
    PlacedStudent& first = placed.students[swap.first];
    PlacedStudent& second = placed.students[swap.second];
    std::swap(proposal.classes[first.class_index][first.slot],
              proposal.classes[second.class_index][second.slot]);
    // Class and slot are swapped together so each description follows its student, e.g. class 0
    // slot 3 swapped with class 2 slot 1 leaves the first student at class 2 slot 1.
    std::swap(first.class_index, second.class_index);
    std::swap(first.slot, second.slot);
  }
  proposal.swaps = static_cast<int64_t>(swaps.size());
  proposal.moves = moves_between(start, placed.students, class_data);
  // Without swaps the classes equal class_data, so the measures taken before serve for after.
  proposal.after = swaps.empty() ? proposal.before : measure_balance(proposal.classes, placed);
  return proposal;
}

}  // namespace hakgeup
