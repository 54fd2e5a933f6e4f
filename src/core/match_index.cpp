/*
 * Builds hash indexes over a list of records so that entries can be matched without scanning the
 * list. add gives each record's identity key and trimmed name a dense number, then counts records
 * per name and per (name, key) pair, keeping the first position of each. match looks an entry up
 * by name alone when names_by_key is false for its key, and by name and key otherwise.
 */
#include "core/match_index.hpp"

namespace hakgeup {
namespace {

void count_match(RecordMatch& match, size_t position) {
  // The post-increment tests the old count, so only the first record sets first and later ones
  // only add to the count.
  if (match.count++ == 0) match.first = position;
}

}  // namespace

size_t MatchIndex::PairHash::operator()(const std::pair<size_t, size_t>& p) const {
  return p.first * 0x9E3779B97F4A7C15ULL ^ p.second;
}

void MatchIndex::reserve(size_t records) {
  key_numbers_.reserve(records);
  name_numbers_.reserve(records);
  by_name_and_key_.reserve(records);
}

MatchIndex::Numbers MatchIndex::add(const Json& record) {
  // try_emplace keeps the number of a key already seen, while a new key gets the current map size,
  // so numbers run 0, 1, 2 in order of first use.
  const size_t key = key_numbers_.try_emplace(uid(record), key_numbers_.size()).first->second;
  auto [named, is_new] = name_numbers_.try_emplace(trimmed_name(record), by_name_.size());
  // A new name number always equals by_name_.size(), so this keeps the vector in step with the
  // numbers.
  if (is_new) by_name_.emplace_back();
  const size_t name = named->second;
  count_match(by_name_[name], added_);
  count_match(by_name_and_key_[{name, key}], added_);
  ++added_;
  return {key, name};
}

RecordMatch MatchIndex::match(const Json& entry) const {
  const Uid key = uid(entry);
  auto name = name_numbers_.find(trimmed_name(entry));
  if (name == name_numbers_.end()) return {};
  if (!names_by_key(key)) return by_name_[name->second];
  auto number = key_numbers_.find(key);
  if (number == key_numbers_.end()) return {};
  auto found = by_name_and_key_.find({name->second, number->second});
  return found == by_name_and_key_.end() ? RecordMatch{} : found->second;
}

}  // namespace hakgeup
