// Matching group entries against a list of student records through hash
// indexes: the records match_student finds, counted, without a scan of the
// list for every entry.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/identity.hpp"

namespace hakgeup {

// How many records of the list an entry names, and the position of the first
// of them (meaningful when count > 0).
struct RecordMatch {
  size_t count = 0;
  size_t first = 0;
};

class MatchIndex {
 public:
  // Dense numbers of a record's identity key and trimmed "이름": equal keys get
  // equal key numbers, equal names equal name numbers, in order of first use.
  struct Numbers {
    size_t key;
    size_t name;
  };

  // Room for this many records without rehashing.
  void reserve(size_t records);

  // Adds the next record of the list; its position is the number of records
  // added before it. Throws the norm error for a "반" or "번호" reading as infinity.
  Numbers add(const Json& record);

  size_t key_count() const { return key_numbers_.size(); }
  size_t name_count() const { return by_name_.size(); }
  // How many records added so far carry the name with this number.
  size_t records_named(size_t name) const { return by_name_[name].count; }

  // The records of the list that match_student gives for `entry`, counted.
  // Throws the norm error for an entry whose "반" or "번호" reads as infinity.
  RecordMatch match(const Json& entry) const;

 private:
  struct PairHash {
    size_t operator()(const std::pair<size_t, size_t>& p) const;
  };

  size_t added_ = 0;
  std::unordered_map<Uid, size_t, UidHash> key_numbers_;
  std::unordered_map<std::string, size_t> name_numbers_;
  std::vector<RecordMatch> by_name_;  // by name number
  std::unordered_map<std::pair<size_t, size_t>, RecordMatch, PairHash>
      by_name_and_key_;  // by (name number, key number)
};

}  // namespace hakgeup
