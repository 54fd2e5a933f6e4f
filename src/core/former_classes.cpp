/*
 * Numbers former classes over all class lists in order of first appearance. It records each
 * student's number by class and position and counts the students of each number. It then turns
 * each count into an even share by dividing by the class count, rounding up.
 */
#include "core/former_classes.hpp"

#include <unordered_map>

#include "core/identity.hpp"

namespace hakgeup {

FormerClasses former_classes(const Classes& class_data) {
  FormerClasses former;
  std::unordered_map<std::string, size_t> number_of;
  former.of_student.reserve(class_data.size());
  for (const ClassList& members : class_data) {
    std::vector<size_t>& numbers = former.of_student.emplace_back();
    numbers.reserve(members.size());
    for (const Record& record : members) {
      const Json* ban = field(*record, "반");
      std::string name = ban ? norm(*ban) : std::string();
      if (name.empty()) {
        numbers.push_back(NO_FORMER_CLASS);
        continue;
      }
      // Inserts only an unseen name, with the next number; a known name keeps its number.
      const auto [found, added] = number_of.try_emplace(name, former.names.size());
      if (added) {
        former.names.push_back(std::move(name));
        former.shares.push_back(0);
      }
      numbers.push_back(found->second);
      ++former.shares[found->second];
    }
  }
  const auto classes = static_cast<int64_t>(class_data.size());
  // Ceiling division: 7 students over 3 classes gives (7 + 2) / 3 = 3.
  for (int64_t& share : former.shares) share = (share + classes - 1) / classes;
  return former;
}

}  // namespace hakgeup
