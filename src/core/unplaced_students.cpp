#include "core/unplaced_students.hpp"

#include <unordered_map>

#include "core/identity.hpp"

namespace hakgeup {
namespace {

// The placed records of one identity key, each claimed by one roster row at most.
struct PlacedOfKey {
  std::vector<const Json*> records;
  std::vector<char> claimed;

  // Claims a placed record that `is_fit` accepts; false when none is left.
  template <class Fit>
  bool claim(Fit is_fit) {
    for (size_t i = 0; i < records.size(); ++i) {
      if (!claimed[i] && is_fit(*records[i])) {
        claimed[i] = 1;
        return true;
      }
    }
    return false;
  }
};

}  // namespace

std::vector<Record> unplaced_students(const std::vector<Record>& roster,
                                      const Classes& class_data) {
  std::unordered_map<Uid, PlacedOfKey, UidHash> placed;
  for (const ClassList& members : class_data) {
    for (const Record& record : members) {
      PlacedOfKey& of_key = placed[uid(*record)];
      of_key.records.push_back(record.get());
      of_key.claimed.push_back(0);
    }
  }
  std::vector<PlacedOfKey*> of_row(roster.size(), nullptr);
  std::vector<char> found(roster.size());
  for (size_t r = 0; r < roster.size(); ++r) {
    const auto slot = placed.find(uid(*roster[r]));
    if (slot == placed.end()) continue;
    of_row[r] = &slot->second;
    found[r] = slot->second.claim([&](const Json& record) { return record == *roster[r]; });
  }
  std::vector<Record> unplaced;
  for (size_t r = 0; r < roster.size(); ++r) {
    if (found[r]) continue;
    if (!of_row[r] || !of_row[r]->claim([](const Json&) { return true; })) {
      unplaced.push_back(roster[r]);
    }
  }
  return unplaced;
}

}  // namespace hakgeup
