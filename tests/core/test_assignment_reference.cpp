// The engine against a plain version written straight from the rules, with
// linear scans, sizes and averages recomputed every pass and no early stops,
// on random rosters and group lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/assignment.hpp"
#include "core/identity.hpp"
#include "core/numeric.hpp"

namespace hakgeup {
namespace {

// The reference keeps its own identity, matching and score order, written
// straight from the rules for the values its random rosters hold (whole
// numbers, decimals written with digits, texts), so that the engine's versions
// of them are checked too.

// A former class or number: the trimmed text, or the whole part of a number.
std::string plain_norm(const Json& record, const char* key) {
  // A missing field gives the empty text. Text that reads as a number keeps only its whole part,
  // because the cast to long long cuts toward zero: "03" becomes "3", "2.5" becomes "2" and "-2.5"
  // becomes "-2". Any other text is returned trimmed but otherwise unchanged.
  const Json* value = field(record, key);
  if (!value) return "";
  const std::string text = trimmed_text(*value);
  // The pattern is static, so it is compiled once and reused by every call.
  static const std::regex NUMBER(R"([+-]?[0-9]+(\.[0-9]+)?)");
  if (!std::regex_match(text, NUMBER)) return text;
  return std::to_string(static_cast<long long>(std::stod(text)));
}

using Key = std::pair<std::string, std::string>;

// Records with neither 반 nor 번호 all share the key ("", ""). Every such record therefore counts as
// the same student wherever keys are compared.
Key key_of(const Json& record) {
  return {plain_norm(record, "반"), plain_norm(record, "번호")};
}

std::string trimmed_name(const Json& record) {
  const Json* name = field(record, "이름");
  return name ? trimmed_text(*name) : "";
}

// By name, 반 and 번호 when the entry has both; by name alone otherwise.
std::vector<Record> plain_match(const std::vector<Record>& all_s, const Json& entry) {
  const auto [ban, bun] = key_of(entry);
  std::vector<Record> found;
  for (const Record& r : all_s) {
    // A missing name trims to "", so an entry without a name matches every nameless student.
    if (trimmed_name(*r) != trimmed_name(entry)) continue;
    // If either half of the entry's key is empty, the name alone decides. An entry with 반 "" and
    // 번호 5 named 김 matches every 김.
    if (ban.empty() || bun.empty() || key_of(*r) == Key{ban, bun}) found.push_back(r);
  }
  return found;
}

// Highest score first, equal scores in roster order; a bad score fails first.
void plain_sort_by_score(std::vector<Record>& records) {
  std::vector<std::pair<double, Record>> scored;
  // Each score is read once, before sorting, so a bad score raises its error before any order is
  // produced.
  for (const Record& r : records) scored.emplace_back(score_value(*r), r);
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  // Writing the records back by index keeps the caller's vector in place.
  for (size_t i = 0; i < records.size(); ++i) records[i] = scored[i].second;
}

bool contains(const std::vector<Key>& keys, const Key& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool has_gender(const Json& record, const char* gender) {
  const Json* value = field(record, "성별");
  // This is exact equality, so "남 " with a trailing space, "F" and the number 1 match neither
  // gender.
  return value && *value == gender;
}

class PlainEngine {
 public:
  // The constructor starts with n empty classes. It expects all_s already in score order, because
  // placement deals students in the order given.
  PlainEngine(std::vector<Record> all_s, int64_t n, std::ostream& out)
      : all_s_(std::move(all_s)), classes_(n), out_(out) {}

  Classes run(const Json& sep_data, const Json& join_data) {
    // Names held by more than one student collect all their keys. Later placement then keeps those
    // namesakes in different classes.
    std::map<std::string, std::vector<Key>> keys_by_name;
    for (const Record& r : all_s_) keys_by_name[trimmed_name(*r)].push_back(key_of(*r));
    std::map<std::string, std::vector<Key>> duplicate_names;
    for (auto& [name, keys] : keys_by_name) {
      if (keys.size() > 1) duplicate_names[name] = keys;
    }

    // Join groups are placed before separation groups, so a student named in both stays where the
    // join put it.
    if (join_data.is_array() && !join_data.empty()) {
      for (const Group& group : group_entries(join_data)) {
        // The target is chosen once, before any member is placed. The whole group goes to the
        // class that was smallest at the group's start, with ties going to the lowest index.
        size_t target = size_order().front();
        for (const Json* entry : group.entries) {
          Record r = single_match(*entry, "[통합]");
          if (!r || contains(assigned_, key_of(*r))) continue;
          classes_[target].push_back(r);
          assigned_.push_back(key_of(*r));
          // Records in fixed_ are never moved by the size or average passes below.
          fixed_.push_back(key_of(*r));
        }
      }
    }

    if (sep_data.is_array() && !sep_data.empty()) {
      for (const Group& group : group_entries(sep_data)) {
        std::set<size_t> used_classes_in_group;
        for (const Json* entry : group.entries) {
          Record r = single_match(*entry, "[분리]");
          if (!r || contains(assigned_, key_of(*r))) continue;
          // Each member goes to the smallest class this group has not used yet. Once every class
          // is used, first_not_in falls back to the smallest class.
          size_t target = first_not_in(used_classes_in_group);
          classes_[target].push_back(r);
          assigned_.push_back(key_of(*r));
          fixed_.push_back(key_of(*r));
          used_classes_in_group.insert(target);
        }
      }
    }

    // Each duplicated name starts with the classes where group placement already put one of its
    // holders.
    std::map<std::string, std::set<size_t>> name_assigned_classes;
    for (const auto& [name, keys] : duplicate_names) {
      for (const Key& key : keys) {
        if (auto c = class_of(key)) name_assigned_classes[name].insert(*c);
      }
    }
    // Each student goes to the currently smallest class, and ties go to the lower index. With
    // three empty classes, the first three students land in classes 0, 1 and 2, and the fourth
    // lands in class 0.
    for (const Record& r : all_s_) {
      if (contains(assigned_, key_of(*r))) continue;
      // Students whose gender is neither "남" nor "여" are never placed and do not appear in the
      // result.
      if (!has_gender(*r, "남") && !has_gender(*r, "여")) continue;
      size_t target;
      std::string name = trimmed_name(*r);
      if (duplicate_names.count(name)) {
        target = first_not_in(name_assigned_classes[name]);
        name_assigned_classes[name].insert(target);
      } else {
        target = size_order().front();
      }
      classes_[target].push_back(r);
      assigned_.push_back(key_of(*r));
    }

    // max_element and min_element pick the first largest and first smallest class. With sizes 5
    // and 2, one move gives 4 and 3, and the loop then stops.
    for (int pass = 0; pass < 1000; ++pass) {
      std::vector<size_t> sizes;
      for (const ClassList& c : classes_) sizes.push_back(c.size());
      size_t largest = std::max_element(sizes.begin(), sizes.end()) - sizes.begin();
      size_t smallest = std::min_element(sizes.begin(), sizes.end()) - sizes.begin();
      if (classes_[largest].size() - classes_[smallest].size() <= 1) break;
      auto movable = std::find_if(classes_[largest].begin(), classes_[largest].end(),
                                  [&](const Record& r) { return !contains(fixed_, key_of(*r)); });
      // If every student in the largest class is fixed, the balancing stops altogether, even if
      // other classes could still give up a student.
      if (movable == classes_[largest].end()) break;
      Record r = *movable;
      classes_[largest].erase(movable);
      classes_[smallest].push_back(r);
    }

    // An empty class averages 0. The loop stops once the highest and lowest class averages are
    // within 15.
    for (int pass = 0; pass < 300; ++pass) {
      std::vector<double> averages;
      for (const ClassList& c : classes_) {
        std::vector<double> scores;
        for (const Record& r : c) scores.push_back(score_value(*r));
        averages.push_back(scores.empty() ? 0 : exact_mean(scores));
      }
      size_t high = std::max_element(averages.begin(), averages.end()) - averages.begin();
      size_t low = std::min_element(averages.begin(), averages.end()) - averages.begin();
      if (averages[high] - averages[low] <= 15) break;
      // Boys are tried before girls, and at most one swap is made per pass. Taking an
      // above-average student from the high class and a below-average one from the low class
      // lowers the first average and raises the second, while class sizes stay the same.
      for (const char* gender : {"남", "여"}) {
        auto h = std::find_if(classes_[high].begin(), classes_[high].end(), [&](const Record& r) {
          return !contains(fixed_, key_of(*r)) && has_gender(*r, gender) &&
                 score_value(*r) > averages[high];
        });
        auto l = std::find_if(classes_[low].begin(), classes_[low].end(), [&](const Record& r) {
          return !contains(fixed_, key_of(*r)) && has_gender(*r, gender) &&
                 score_value(*r) < averages[low];
        });
        // If neither gender yields a pair, the pass changes nothing. Every later pass then sees
        // the same classes and does the same.
        if (h == classes_[high].end() || l == classes_[low].end()) continue;
        // The records are copied before erasing, because erasing invalidates h. l is looked up
        // again with find because push_back may have invalidated it.
        Record h_record = *h, l_record = *l;
        classes_[high].erase(h);
        classes_[low].push_back(h_record);
        classes_[low].erase(std::find(classes_[low].begin(), classes_[low].end(), l_record));
        classes_[high].push_back(l_record);
        break;
      }
    }
    return classes_;
  }

 private:
  // Only a single match is used. Zero or several matches print a line with the tag, the raw name
  // and the count, and the test compares that line byte for byte with the engine's output.
  Record single_match(const Json& entry, const char* tag) {
    std::vector<Record> found = plain_match(all_s_, entry);
    if (found.size() == 1) return found.front();
    const Json* name = field(entry, "이름");
    out_ << tag << " '" << (name ? value_text(*name) : "") << "' 매칭 " << found.size()
         << "명 → 건너뜀\n";
    return nullptr;
  }

  // This returns class indices sorted by ascending size, with stable ties. Sizes {3,1,1} give the
  // order {1,2,0}.
  std::vector<size_t> size_order() const {
    std::vector<size_t> order(classes_.size());
    for (size_t c = 0; c < order.size(); ++c) order[c] = c;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return classes_[a].size() < classes_[b].size(); });
    return order;
  }

  size_t first_not_in(const std::set<size_t>& taken) const {
    for (size_t c : size_order()) {
      if (!taken.count(c)) return c;
    }
    return size_order().front();
  }

  // This returns the first class holding a record with the given key, scanning every class in
  // turn.
  std::optional<size_t> class_of(const Key& key) const {
    for (size_t c = 0; c < classes_.size(); ++c) {
      for (const Record& r : classes_[c]) {
        if (key_of(*r) == key) return c;
      }
    }
    return std::nullopt;
  }

  std::vector<Record> all_s_;
  Classes classes_;
  std::vector<Key> assigned_, fixed_;
  std::ostream& out_;
};

class RandomCase {
 public:
  // Each seed fixes the whole sequence of draws, so a failing seed can be rerun.
  explicit RandomCase(unsigned seed) : rng_(seed) {}

  template <class Options>
  auto& pick(Options& options) {
    // The options must be non-empty. A reference is returned, so a caller can change the chosen
    // element in place.
    return options[std::uniform_int_distribution<size_t>(0, options.size() - 1)(rng_)];
  }
  int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  // number(1, 100) <= percent makes chance(95) true on 95 of the 100 outcomes.
  bool chance(int percent) { return number(1, 100) <= percent; }

  // Put a field only when the option is not the absent marker.
  void maybe_set(Json& record, const char* key, const Json& value) {
    // The "<absent>" marker leaves the field out entirely rather than storing the text.
    if (!(value.is_string() && value == "<absent>")) record[key] = value;
  }

  std::vector<Record> roster() {
    std::vector<Json> bans = {1, "1", 2, 2.0, "03", 3, "", "<absent>"};
    // The variants with a leading ASCII space and a trailing ideographic space test trimming and
    // create duplicate names.
    std::vector<Json> names = {"김", " 김", "김\u3000", "이", "박",      "최",
                               "정", "강",  "윤",       "",   "<absent>"};
    // The repeated "남" and "여" entries make most students placeable. "남 ", "F", "", 1 and an
    // absent field give students who are never placed.
    std::vector<Json> genders = {"남", "여",  "남", "여", "남", "여",      "남",
                                 "여", "남 ", "F",  "",   1,    "<absent>"};
    std::vector<Json> rows(number(1, 40));
    for (Json& r : rows) {
      r = Json::object();
      maybe_set(r, "반", pick(bans));
      // About 5% of students have no 번호. The rest get a number or its digits as text.
      if (chance(95))
        r["번호"] = chance(50) ? Json(number(1, 25)) : Json(std::to_string(number(1, 25)));
      maybe_set(r, "이름", pick(names));
      maybe_set(r, "성별", pick(genders));
      int score = number(0, 10) * 10;
      // Scores are multiples of 10 from 0 to 100. About 10% gain a tenth-digit fraction, and about
      // 9% become text with a leading space.
      r["성적"] = chance(10)   ? Json(score + 0.1 * number(1, 9))
                  : chance(10) ? Json(" " + std::to_string(score))
                               : Json(score);
    }
    // Now and then one score is empty, so the error paths of both engines are compared as well.
    if (chance(3)) pick(rows)["성적"] = "";
    std::vector<Record> list;
    for (Json& r : rows) list.push_back(std::make_shared<const Json>(std::move(r)));
    return list;
  }

  Json group_list(const std::vector<Record>& roster) {
    std::vector<Json> ids = {1, 2, "1", 1.0, 3, true, nullptr, "<absent>"};
    Json list = Json::array();
    // Zero entries yield an empty array, which run skips.
    int size = number(0, 10);
    for (int i = 0; i < size; ++i) {
      const Json& named = *pick(roster);
      Json entry = Json::object();
      maybe_set(entry, "그룹", pick(ids));
      for (const char* key : {"반", "번호", "이름"}) {
        if (const Json* v = field(named, key)) entry[key] = *v;
      }
      // An empty 반 turns the entry into a name-only match. The later changes give unknown, missing
      // or null names and a 번호 of 99, which no generated student has.
      if (chance(20)) entry["반"] = "";
      if (chance(10)) entry["이름"] = "없는 학생";
      if (chance(5)) entry.erase("이름");
      if (chance(3)) entry["이름"] = nullptr;
      if (chance(3)) entry["반"] = nullptr;
      if (chance(5)) entry["번호"] = 99;
      list.push_back(std::move(entry));
    }
    return list;
  }

 private:
  std::mt19937 rng_;
};

struct Outcome {
  Classes classes;
  std::string diagnostics;
  std::string error;
};

// Only UserError is caught. When it is thrown, classes stay empty, and whatever diagnostics were
// written before the throw are still kept.
template <class Engine>
Outcome outcome_of(Engine engine) {
  std::ostringstream out;
  Outcome o;
  try {
    o.classes = engine(out);
  } catch (const UserError& e) {
    o.error = e.what();
  }
  o.diagnostics = out.str();
  return o;
}

TEST(AssignmentReference, EngineMatchesPlainRulesOnRandomRosters) {
  for (unsigned seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandomCase random(seed);
    std::vector<Record> students = random.roster();
    // Both lists draw from the same generator after the roster, so each seed always gives the same
    // triple.
    Json sep = random.group_list(students);
    Json join = random.group_list(students);
    int64_t n = random.number(1, 6);

    Outcome fast =
        outcome_of([&](std::ostream& out) { return run_assignment(students, n, sep, join, out); });
    Outcome plain = outcome_of([&](std::ostream& out) {
      // Only the reference gets a pre-sorted copy. run_assignment receives the roster in its
      // generated order.
      std::vector<Record> all_s = students;
      plain_sort_by_score(all_s);
      return PlainEngine(all_s, n, out).run(sep, join);
    });

    EXPECT_EQ(fast.error, plain.error);
    EXPECT_EQ(fast.diagnostics, plain.diagnostics);
    // ASSERT stops at the first seed whose classes differ. The EXPECTs above still report a
    // mismatch in error text or diagnostics for that seed.
    ASSERT_EQ(fast.classes, plain.classes);
  }
}

}  // namespace
}  // namespace hakgeup
