// The search behind the balance proposal: swaps of two students between
// classes that spread boys and girls, former classes and scores more evenly,
// in that order of priority, while every group stays as it is.
#pragma once

#include <cstddef>
#include <vector>

#include "core/placed_students.hpp"

namespace hakgeup {

// Two students (numbers of PlacedStudents) that exchange their places.
struct StudentSwap {
  size_t first;
  size_t second;
};

// The swaps that balance `placed`, in the order they apply; none when no swap helps.
//
// Each swap keeps every class's headcount. Members of join groups never move,
// so no swap parts a join group or takes it away from anybody, and neither do
// held students. A member of a separation group only moves into a class that
// holds no other member of its group. Moving a join group whole could only help where the group
// members one class must keep already exceed its even share of boys, girls or one former class
// (several groups in one class): every other student may be exchanged around them, so pair swaps
// reach the targets wherever the groups leave room.
//
// The search lowers, one priority after the other:
//   1. the boys and girls: the sum over classes of boys squared plus girls
//      squared, which rests once every two classes are within one of each
//      other; no swap widens the range of either count;
//   2. the former-class mix: the sum over classes and former classes of the
//      square of the students beyond the even share plus one, which is zero
//      exactly when the target is met; a swap made for it keeps priority 1's
//      sum, and no swap made for 1 or 2 takes the most students of one former
//      class beyond the even share further than at the start;
//   3. the spread of the class averages, then the number of classes at its
//      ends; these swaps exchange students of one gender and one former class,
//      so the counts above stay as they are.
// No swap takes the spread of the class averages beyond where it began, so it
// ends no wider, and classes inside the score band stay inside it. Scores are
// compared exactly, and the same classes give the same swaps on every machine.
std::vector<StudentSwap> find_balancing_swaps(const PlacedStudents& placed);

}  // namespace hakgeup
