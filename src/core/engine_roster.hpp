// The roster as the assignment engine reads it: every record's score, identity
// key, trimmed name and gender worked out once, in score order, with indexes
// that answer the engine's group-entry matches without scanning the roster.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/identity.hpp"
#include "core/value.hpp"

namespace hakgeup {

enum class Gender { MALE, FEMALE, OTHER };

struct EngineStudent {
  Record record;
  double score;
  size_t key;            // dense number of the identity key: equal keys, equal numbers
  std::string name;      // trimmed "이름"
  size_t first_of_name;  // the first student in score order with this trimmed name
  bool shares_name;      // another roster row has the same trimmed name
  Gender gender;         // "성별" compared exactly with "남" and "여"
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

  // The same records as match_student over the score-ordered roster, counted.
  // Throws the norm error for an entry whose "반" or "번호" reads as infinity.
  EngineMatch match(const Json& entry) const;

 private:
  struct NameAndKey {
    std::string name;
    size_t key;
    bool operator==(const NameAndKey&) const = default;
  };
  struct NameAndKeyHash {
    size_t operator()(const NameAndKey& k) const;
  };

  std::vector<EngineStudent> students_;
  std::unordered_map<Uid, size_t, UidHash> key_numbers_;
  std::unordered_map<std::string, EngineMatch> by_name_;
  std::unordered_map<NameAndKey, EngineMatch, NameAndKeyHash> by_name_and_key_;
};

}  // namespace hakgeup
