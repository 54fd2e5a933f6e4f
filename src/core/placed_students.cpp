#include "core/placed_students.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "core/groups_of.hpp"
#include "core/identity.hpp"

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
      if (match.count != 1) continue;
      size_t student = first_number_of.at(roster.students()[match.first].record.get());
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
    engine_student_of.emplace(roster.students()[s].record.get(), s);
  }

  PlacedStudents placed;
  placed.class_count = class_data.size();
  placed.students.reserve(in_class_order.size());
  std::unordered_map<const Json*, size_t> first_number_of;
  std::unordered_map<std::string, size_t> former_numbers;
  for (size_t c = 0; c < class_data.size(); ++c) {
    for (size_t slot = 0; slot < class_data[c].size(); ++slot) {
      const Record& record = class_data[c][slot];
      const EngineStudent& seen = roster.students()[engine_student_of.at(record.get())];
      const std::string former = uid(*record).ban;
      size_t former_class = NO_FORMER_CLASS;
      if (!former.empty()) {
        former_class = former_numbers.try_emplace(former, former_numbers.size()).first->second;
      }
      first_number_of.try_emplace(record.get(), placed.students.size());
      placed.students.push_back({c, slot, seen.gender, former_class, seen.score});
    }
  }
  placed.former_class_count = former_numbers.size();
  placed.former_class_shares.assign(placed.former_class_count, 0);
  for (const PlacedStudent& s : placed.students) {
    if (s.former_class != NO_FORMER_CLASS) ++placed.former_class_shares[s.former_class];
  }
  const auto classes = static_cast<int64_t>(placed.class_count);
  for (int64_t& share : placed.former_class_shares) share = (share + classes - 1) / classes;
  placed.separation_groups = resolved_groups(sep_data, roster, first_number_of);
  placed.join_groups = resolved_groups(join_data, roster, first_number_of);
  return placed;
}

}  // namespace hakgeup
