// The roster as the assignment engine reads it: every record's score, identity
// key, trimmed name and gender worked out once, in score order, with indexes
// that answer the engine's group-entry matches without scanning the roster.
#pragma once

#include <cstddef>
#include <vector>

#include "core/gender.hpp"
#include "core/match_index.hpp"
#include "core/value.hpp"

namespace hakgeup {

struct EngineStudent {
  Record record;
  double score;
  size_t key;        // dense number of the identity key: equal keys, equal numbers
  size_t name;       // dense number of the trimmed "이름"
  bool shares_name;  // another roster row has the same trimmed name
  Gender gender;
};

class EngineRoster {
 public:
  // Reads every score before any identity key, so a score error wins over a
  // norm error. Throws UserError for either.
  explicit EngineRoster(const std::vector<Record>& student_list);

  // In score order: descending score, equal scores in roster order.
  const std::vector<EngineStudent>& students() const { return students_; }
  size_t key_count() const { return index_.key_count(); }
  size_t name_count() const { return index_.name_count(); }

  // The same records as match_student over the score-ordered roster, counted;
  // "first" is a position in students(). Throws the norm error for an entry
  // whose "반" or "번호" reads as infinity.
  RecordMatch match(const Json& entry) const { return index_.match(entry); }

 private:
  std::vector<EngineStudent> students_;
  MatchIndex index_;
};

}  // namespace hakgeup
