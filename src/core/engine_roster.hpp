// The roster as the assignment engine reads it: every record's score, identity
// key, trimmed name and gender worked out once, in score order, with indexes
// that answer the engine's group-entry matches without scanning the roster.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/identity.hpp"
#include "core/value.hpp"

namespace hakgeup {

enum class Gender { MALE, FEMALE, OTHER };

struct EngineStudent {
  Record record;
  double score;
  size_t key;        // dense number of the identity key: equal keys, equal numbers
  size_t name;       // dense number of the trimmed "이름"
  bool shares_name;  // another roster row has the same trimmed name
  Gender gender;     // "성별" compared exactly with "남" and "여"
};

// What matching one group entry found: how many roster records, and the first
// of them in score order.
struct EngineMatch {
  size_t count = 0;
  size_t student = 0;
};

class EngineRoster {
 public:
  // Reads every score before any identity key, so a score error wins over a
  // norm error. Throws UserError for either.
  explicit EngineRoster(const std::vector<Record>& student_list);

  // In score order: descending score, equal scores in roster order.
  const std::vector<EngineStudent>& students() const { return students_; }
  size_t key_count() const { return key_numbers_.size(); }
  size_t name_count() const { return by_name_.size(); }

  // The same records as match_student over the score-ordered roster, counted.
  // Throws the norm error for an entry whose "반" or "번호" reads as infinity.
  EngineMatch match(const Json& entry) const;

 private:
  struct PairHash {
    size_t operator()(const std::pair<size_t, size_t>& p) const;
  };

  std::vector<EngineStudent> students_;
  std::unordered_map<Uid, size_t, UidHash> key_numbers_;
  std::unordered_map<std::string, size_t> name_numbers_;
  std::vector<EngineMatch> by_name_;  // by name number
  std::unordered_map<std::pair<size_t, size_t>, EngineMatch, PairHash>
      by_name_and_key_;  // by (name number, key number)
};

}  // namespace hakgeup
