// Identity of students: the normal form of a former class or number, the identity
// key, matching group entries to roster records, and grouping a group list.
#pragma once

#include <string>
#include <vector>

#include "core/value.hpp"

namespace hakgeup {

// "03", 3, 3.0, " 3 ", "3.9" and full-width "３" all give "3"; texts that do not
// read as a number stay as they are. Throws UserError for a value reading as infinity.
std::string norm(const Json& v);

struct Uid {
  std::string ban;  // norm of "반"
  std::string bun;  // norm of "번호"
  bool operator==(const Uid&) const = default;
};
struct UidHash {
  size_t operator()(const Uid& u) const;
};

// The identity key of a student record or group entry (absent fields count as "").
Uid uid(const Json& record);

// The trimmed text of a record's "이름", the name that matching compares; empty
// when the record has none.
std::string trimmed_name(const Json& record);

// Whether a group entry with this identity key names its student by key and
// name (both 반 and 번호 normalise to non-empty texts) or by name alone.
inline bool names_by_key(const Uid& key) {
  return !key.ban.empty() && !key.bun.empty();
}

// Every record of all_s that the group entry `rec` names, in the order of all_s:
// by name, 반 and 번호 when names_by_key, else by name alone.
std::vector<Record> match_student(const std::vector<Record>& all_s, const Json& rec);

// Every record of all_s with the trimmed name of `typed` whose normalised 반
// and 번호 equal those of `typed` where it gives them (non-empty after norm),
// in the order of all_s: the students that fit what a teacher typed, also
// when only one of 반 and 번호 was typed.
std::vector<Record> fitting_students(const std::vector<Record>& all_s, const Json& typed);

// One group of a group list: its entries in list order (pointers into the list).
struct Group {
  std::vector<const Json*> entries;
  const Json& id() const { return entries.front()->at("그룹"); }
};
// Divides a group list (a JSON array of objects) into groups by "그룹": entries
// without a group id are passed over; ids compare as values (1 and 1.0 are one
// group, true counts as 1, a text never equals a number); groups come in the order
// their id first occurs. Throws UserError when the list is not an array of objects.
std::vector<Group> group_entries(const Json& group_list);

}  // namespace hakgeup
