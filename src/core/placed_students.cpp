/*
 * Turns class lists into the numbered students the balance proposal reads. The classes are
 * flattened into one list for EngineRoster, and each record is numbered in class order, then slot
 * order. Each separation and join group is then resolved through the roster's matching to those
 * numbers. Records are keyed by their Json pointer, so a record object listed in two slots is
 * found under its first slot's number in the groups.
 */
#include "core/placed_students.hpp"

#include <algorithm>
#include <unordered_map>

#include "core/groups_of.hpp"

namespace hakgeup {
namespace {

// Each group of the list as the placed students its entries name alone.
std::vector<std::vector<size_t>> resolved_groups(
    const Json& group_list, const EngineRoster& roster,
    const std::unordered_map<const Json*, size_t>& first_number_of) {
  std::vector<std::vector<size_t>> groups;
  for (const Group& group : groups_of(group_list)) {
    std::vector<size_t>& members = groups.emplace_back();
    for (const Json* entry : group.entries) {
      RecordMatch match = roster.match(*entry);
      // An entry that finds no placed student, or more than one, adds nobody to the group.
      if (match.count != 1) continue;
      size_t student = first_number_of.at(roster.students()[match.first].record.get());
      // A student already named by an earlier entry of the group is skipped, so each group holds
      // distinct students in entry order.
      if (std::find(members.begin(), members.end(), student) == members.end()) {
        members.push_back(student);
      }
    }
  }
  return groups;
}

}  // namespace

PlacedStudents placed_students(const Classes& class_data, const Json& sep_data,
                               const Json& join_data) {
  std::vector<Record> in_class_order;
  for (const ClassList& members : class_data) {
    in_class_order.insert(in_class_order.end(), members.begin(), members.end());
  }
  const EngineRoster roster(in_class_order);
  std::unordered_map<const Json*, size_t> engine_student_of;
  for (size_t s = 0; s < roster.students().size(); ++s) {
    // emplace keeps the first engine number when the same record pointer appears again.
    engine_student_of.emplace(roster.students()[s].record.get(), s);
  }

  FormerClasses former = former_classes(class_data);
  PlacedStudents placed;
  placed.class_count = class_data.size();
  placed.students.reserve(in_class_order.size());
  std::unordered_map<const Json*, size_t> first_number_of;
  for (size_t c = 0; c < class_data.size(); ++c) {
    for (size_t slot = 0; slot < class_data[c].size(); ++slot) {
      const Record& record = class_data[c][slot];
      const EngineStudent& seen = roster.students()[engine_student_of.at(record.get())];
      // try_emplace leaves the first slot's number in place for a repeated record, while push_back
      // still adds a student for every slot.
      first_number_of.try_emplace(record.get(), placed.students.size());
      // Every student starts with held set to false.
      placed.students.push_back(
          {c, slot, seen.gender, former.of_student[c][slot], seen.score, false});
    }
  }
  placed.former_class_count = former.names.size();
  placed.former_class_shares = std::move(former.shares);
  placed.separation_groups = resolved_groups(sep_data, roster, first_number_of);
  placed.join_groups = resolved_groups(join_data, roster, first_number_of);
  return placed;
}

}  // namespace hakgeup
