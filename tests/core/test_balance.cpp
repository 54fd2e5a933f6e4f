#include "core/balance.hpp"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/assignment.hpp"
#include "core/numeric.hpp"
#include "core/placed_students.hpp"
#include "records.hpp"

namespace hakgeup {
namespace {

using testing::Names;
using testing::names_of;

Record student(const std::string& name, const Json& ban, const char* gender, double score) {
  static int64_t number = 0;
  return std::make_shared<const Json>(
      Json{{"반", ban}, {"번호", ++number}, {"이름", name}, {"성별", gender}, {"성적", score}});
}

// Entries naming students by 반, 번호 and 이름, all of group `id`.
Json group(int id, const std::vector<Record>& members) {
  Json entries = Json::array();
  for (const Record& r : members) {
    entries.push_back(
        {{"그룹", id}, {"반", r->at("반")}, {"번호", r->at("번호")}, {"이름", r->at("이름")}});
  }
  return entries;
}

Json concat(Json a, const Json& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// boys min, boys max, girls min, girls max
std::vector<int64_t> counts(const BalanceMeasures& m) {
  return {m.boys_min, m.boys_max, m.girls_min, m.girls_max};
}

int64_t width(int64_t min, int64_t max) {
  return max - min;
}

// The exact spread of the class averages, an empty class averaging 0.
mpq_class exact_spread(const Classes& classes) {
  std::vector<mpq_class> averages;
  for (const ClassList& c : classes) {
    mpq_class sum = 0;
    for (const Record& r : c) sum += mpq_class(score_value(*r));
    averages.push_back(c.empty() ? mpq_class(0) : mpq_class(sum / static_cast<long>(c.size())));
  }
  auto [min, max] = std::minmax_element(averages.begin(), averages.end());
  return *max - *min;
}

TEST(BalanceMeasures, CountsAndMixAsDefined) {
  Record boy = student("남1", 1, "남", 70), girl = student("여1", 1, "여", 80);
  Record other = student("기타", 2, "M", 90), boy2 = student("남2", "02", "남", 60);
  Record unknown1 = student("무1", "", "남", 50), unknown2 = student("무2", " ", "여", 50);
  Record boy3 = student("남3", 1, "남", 70);
  // Former class 1 has four students: the even share 4/3 rounded up is 2, and
  // class 1 holds three of them. Former class 2 ("02" is 2) has one in each of
  // two classes. Students with an empty 반 are in no former class; "M" is
  // neither boy nor girl.
  Classes classes = {
      {boy, girl, boy3, unknown1, unknown2, other}, {boy2, student("여2", 1, "여", 80)}, {}};
  BalanceMeasures m = balance_measures(classes, Json::array(), Json::array());
  EXPECT_EQ(counts(m), (std::vector<int64_t>{0, 3, 0, 2}));
  EXPECT_EQ(m.former_excess, 1);
  EXPECT_EQ(m.spread, "70.0");  // class 2's 70.0 against the empty class's whole 0
  EXPECT_TRUE(m.groups_kept);

  BalanceMeasures no_former = balance_measures({{unknown1}, {unknown2}}, nullptr, nullptr);
  EXPECT_EQ(no_former.former_excess, 0);
  EXPECT_EQ(no_former.spread, "0.0");
  EXPECT_EQ(balance_measures({{}, {}}, nullptr, nullptr).spread, "0");
}

TEST(BalanceMeasures, GroupsKeptByTheEnginesMatching) {
  Record a = student("가", 1, "남", 70), b = student("나", 1, "남", 70);
  Record c = student("다", 1, "여", 70), twin1 = student("쌍", 1, "여", 70);
  Record twin2 = student("쌍", 2, "여", 70);
  Classes classes = {{a, b, twin1}, {c, twin2}};
  Json name_only_twin = {{{"그룹", 1}, {"반", ""}, {"번호", ""}, {"이름", "쌍"}}};
  struct Case {
    const char* what;
    Json sep, join;
    bool kept;
  };
  std::vector<Case> cases = {
      {"separated", group(1, {a, c}), nullptr, true},
      {"separation broken", group(1, {a, b}), nullptr, false},
      {"join together", nullptr, group(1, {a, b}), true},
      {"join split", nullptr, group(1, {a, c}), false},
      {"an ambiguous name names nobody", nullptr, concat(group(1, {a}), name_only_twin), true},
      {"a wrong name names nobody",
       concat(Json{{{"그룹", 1}, {"반", 1}, {"번호", b->at("번호")}, {"이름", "가"}}},
              group(1, {a})),
       nullptr, true},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    EXPECT_EQ(balance_measures(classes, t.sep, t.join).groups_kept, t.kept);
  }
}

TEST(ProposeBalance, SwapsTheStudentsThatEvenTheCounts) {
  // Of the boy-girl swaps only b1-g2 (spread 6.7) and b2-g1 (10.0) keep the
  // spread within its 10.0; b1-g2 is the narrower. After it the boys are 2 and
  // 1, the girls 1 and 1, and every further swap would widen the spread.
  Record b1 = student("b1", 1, "남", 70), b2 = student("b2", 1, "남", 90);
  Record b3 = student("b3", 1, "남", 80), g1 = student("g1", 1, "여", 90);
  Record g2 = student("g2", 1, "여", 50);
  Classes classes = {{b1, b2, b3}, {g1, g2}};
  BalanceProposal p = propose_balance(classes, Json::array(), Json::array());
  EXPECT_EQ(p.swaps, 1);
  EXPECT_EQ(names_of(p.classes), (Names{{"g2", "b2", "b3"}, {"g1", "b1"}}));
  EXPECT_EQ(counts(p.before), (std::vector<int64_t>{0, 3, 0, 2}));
  EXPECT_EQ(counts(p.after), (std::vector<int64_t>{1, 2, 1, 1}));
  EXPECT_EQ(p.before.spread, "10.0");
  EXPECT_EQ(p.after.spread, "6.7");
  EXPECT_EQ(names_of(classes), (Names{{"b1", "b2", "b3"}, {"g1", "g2"}}));  // input unchanged
}

// The moves name each student whose class changed: (name, from, to).
std::vector<std::tuple<std::string, size_t, size_t>> moves_of(const BalanceProposal& p) {
  std::vector<std::tuple<std::string, size_t, size_t>> moves;
  for (const BalanceMove& m : p.moves) moves.emplace_back(m.student->at("이름"), m.from, m.to);
  return moves;
}

TEST(ProposeBalance, HeldStudentsKeepTheirClassAndTheMovesNameWhoMoved) {
  // As above: b1-g2 is the best swap; with b1 held, b2-g1 keeps the spread at
  // its 10.0 and still evens the boys and girls.
  Record b1 = student("b1", 1, "남", 70), b2 = student("b2", 1, "남", 90);
  Record b3 = student("b3", 1, "남", 80), g1 = student("g1", 1, "여", 90);
  Record g2 = student("g2", 1, "여", 50);
  const Classes classes = {{b1, b2, b3}, {g1, g2}};
  struct Case {
    const char* what;
    std::vector<Record> held;
    Names classes;
    std::vector<std::tuple<std::string, size_t, size_t>> moves;
  };
  const std::vector<Case> cases = {
      {"nobody held", {}, {{"g2", "b2", "b3"}, {"g1", "b1"}}, {{"b1", 0, 1}, {"g2", 1, 0}}},
      {"b1 held", {b1}, {{"b1", "g1", "b3"}, {"b2", "g2"}}, {{"b2", 0, 1}, {"g1", 1, 0}}},
      {"every girl held", {g1, g2}, {{"b1", "b2", "b3"}, {"g1", "g2"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BalanceProposal p = propose_balance(classes, nullptr, nullptr, c.held);
    EXPECT_EQ(names_of(p.classes), c.classes);
    EXPECT_EQ(moves_of(p), c.moves);
  }
}

TEST(ProposeBalance, GroupsHoldTheSwapsBack) {
  Record b1 = student("b1", 1, "남", 70), b2 = student("b2", 1, "남", 70);
  Record g1 = student("g1", 1, "여", 70), g2 = student("g2", 1, "여", 70);
  Classes classes = {{b1, b2}, {g1, g2}};
  struct Case {
    const char* what;
    Json sep, join;
    Names classes;
  };
  std::vector<Case> cases = {
      {"join members never move", nullptr, group(1, {b1, b2}), {{"b1", "b2"}, {"g1", "g2"}}},
      {"a join group already parted stays as it is",
       nullptr,
       group(1, {b1, g1}),
       {{"b1", "g2"}, {"g1", "b2"}}},
      {"every swap would bring separation partners together",
       concat(group(1, {b1, g2}), group(2, {b2, g2})),
       nullptr,
       {{"b1", "b2"}, {"g1", "g2"}}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    BalanceProposal p = propose_balance(classes, t.sep, t.join);
    EXPECT_EQ(names_of(p.classes), t.classes);
    EXPECT_EQ(p.after.groups_kept, p.before.groups_kept);
  }
}

TEST(ProposeBalance, NeverWidensTheSpreadBeyondWhereItBegan) {
  // All averages are 50, and every boy-girl swap between classes 1 and 2 would
  // move two of them apart: no swap is made although class 1 has both boys.
  Classes classes = {{student("b1", 1, "남", 60), student("b2", 1, "남", 40)},
                     {student("g1", 1, "여", 55), student("g2", 1, "여", 45)},
                     {student("b3", 1, "남", 50), student("g3", 1, "여", 50)}};
  BalanceProposal p = propose_balance(classes, nullptr, nullptr);
  EXPECT_EQ(p.swaps, 0);
  EXPECT_EQ(names_of(p.classes), names_of(classes));
  EXPECT_EQ(p.after, p.before);
}

TEST(ProposeBalance, NothingToSwap) {
  Record b = student("b", 1, "남", 70), g = student("g", 1, "여", 70);
  for (const Classes& classes : {Classes{{b, g}}, Classes{{}, {}}, Classes{{b}, {g}}}) {
    BalanceProposal p = propose_balance(classes, nullptr, nullptr);
    EXPECT_EQ(p.swaps, 0);
    EXPECT_EQ(names_of(p.classes), names_of(classes));
    EXPECT_EQ(p.after, p.before);
  }
}

// A random roster with separation and join groups. Some students have no
// former class, some a gender that is neither; some group entries name a
// student by name only, some nobody. Every fourth roster has some tiny
// scores, which take the exact comparisons past 128-bit integers. Even seeds
// are placed by the engine, now and then with a teacher's move after it (which
// may part a join group or bring separation partners together); odd seeds are
// lopsided lists as many moves may leave them: boys crowd the first classes,
// girls the last, classes differ in size and former classes cluster.
struct RandomCase {
  Classes classes;
  Json sep = Json::array();
  Json join = Json::array();
};

RandomCase random_case(uint32_t seed) {
  std::mt19937 rng(seed);
  const auto pick = [&](int64_t n) { return static_cast<int64_t>(rng() % n); };
  const int64_t students = 20 + pick(200), classes = 2 + pick(8), formers = 1 + pick(9);
  const bool lopsided = seed % 2 == 1;
  RandomCase c;
  c.classes.resize(classes);
  std::vector<Record> roster;
  for (int64_t i = 0; i < students; ++i) {
    const bool boy = pick(2) == 0;
    const char* gender = pick(25) == 0 ? "기타" : boy ? "남" : "여";
    const int64_t placed =
        boy ? std::min(pick(classes), pick(classes)) : std::max(pick(classes), pick(classes));
    const int64_t former = lopsided && pick(2) ? placed % formers : pick(formers);
    double score = (300 + pick(701)) / 10.0;
    if (seed % 4 == 0 && pick(10) == 0) score = 1e-20 * static_cast<double>(1 + pick(5));
    roster.push_back(
        std::make_shared<const Json>(Json{{"반", pick(15) == 0 ? Json("") : Json(1 + former)},
                                          {"번호", i + 1},
                                          {"이름", "학생" + std::to_string(pick(students))},
                                          {"성별", gender},
                                          {"성적", score}}));
    if (lopsided) c.classes[placed].push_back(roster.back());
  }
  for (Json* list : {&c.sep, &c.join}) {
    const int64_t groups = pick(6);
    for (int64_t g = 1; g <= groups; ++g) {
      const int64_t members = 2 + pick(list == &c.sep ? 4 : 3);
      for (int64_t m = 0; m < members; ++m) {
        const Json& named = *roster[pick(students)];
        const bool name_only = pick(6) == 0, nobody = pick(10) == 0;
        list->push_back({{"그룹", g},
                         {"반", name_only ? Json("") : named["반"]},
                         {"번호", named["번호"]},
                         {"이름", nobody ? Json("없는 학생") : named["이름"]}});
      }
    }
  }
  if (lopsided) return c;
  std::ostringstream diagnostics;
  c.classes = run_assignment(roster, classes, c.sep, c.join, diagnostics);
  if (seed % 3 == 0 && !c.classes.front().empty()) {
    c.classes.back().push_back(c.classes.front().front());
    c.classes.front().erase(c.classes.front().begin());
  }
  return c;
}

// Whether each two students of one group sit together, pair by pair.
std::vector<bool> together(const Classes& classes, const std::vector<std::vector<size_t>>& groups,
                           const std::vector<Record>& by_number) {
  std::map<const Json*, size_t> class_of;
  for (size_t c = 0; c < classes.size(); ++c) {
    for (const Record& r : classes[c]) class_of[r.get()] = c;
  }
  std::vector<bool> pairs;
  for (const std::vector<size_t>& g : groups) {
    for (size_t i = 0; i < g.size(); ++i) {
      for (size_t j = i + 1; j < g.size(); ++j) {
        pairs.push_back(class_of.at(by_number[g[i]].get()) == class_of.at(by_number[g[j]].get()));
      }
    }
  }
  return pairs;
}

std::vector<const Json*> all_records(const Classes& classes) {
  std::vector<const Json*> records;
  for (const ClassList& c : classes) {
    for (const Record& r : c) records.push_back(r.get());
  }
  std::sort(records.begin(), records.end());
  return records;
}

// Seeds 1 to 120, and two lopsided rosters where the swaps that even the
// boys would widen the girls' range (213), or bring more of one former class
// together than there were at the start (1482).
std::vector<uint32_t> property_seeds() {
  std::vector<uint32_t> seeds = {213, 1482};
  for (uint32_t seed = 1; seed <= 120; ++seed) seeds.push_back(seed);
  return seeds;
}

TEST(ProposeBalance, RandomRostersGetNoWorseAndKeepTheirGroups) {
  int64_t swapped_cases = 0;
  for (uint32_t seed : property_seeds()) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const RandomCase c = random_case(seed);
    const BalanceProposal p = propose_balance(c.classes, c.sep, c.join);
    swapped_cases += p.swaps > 0;

    ASSERT_EQ(p.classes.size(), c.classes.size());
    for (size_t k = 0; k < c.classes.size(); ++k) {
      EXPECT_EQ(p.classes[k].size(), c.classes[k].size());
    }
    EXPECT_EQ(all_records(p.classes), all_records(c.classes));

    std::vector<Record> by_number;
    for (const ClassList& k : c.classes) by_number.insert(by_number.end(), k.begin(), k.end());
    const PlacedStudents placed = placed_students(c.classes, c.sep, c.join);
    const std::vector<bool> joined_before = together(c.classes, placed.join_groups, by_number);
    const std::vector<bool> joined_after = together(p.classes, placed.join_groups, by_number);
    const std::vector<bool> parted_before =
        together(c.classes, placed.separation_groups, by_number);
    const std::vector<bool> parted_after = together(p.classes, placed.separation_groups, by_number);
    for (size_t i = 0; i < joined_before.size(); ++i) {
      EXPECT_TRUE(!joined_before[i] || joined_after[i]) << "join pair " << i;
    }
    for (size_t i = 0; i < parted_before.size(); ++i) {
      EXPECT_TRUE(parted_before[i] || !parted_after[i]) << "separation pair " << i;
    }

    EXPECT_EQ(p.before, balance_measures(c.classes, c.sep, c.join));
    EXPECT_EQ(p.after, balance_measures(p.classes, c.sep, c.join));
    EXPECT_LE(width(p.after.boys_min, p.after.boys_max),
              width(p.before.boys_min, p.before.boys_max));
    EXPECT_LE(width(p.after.girls_min, p.after.girls_max),
              width(p.before.girls_min, p.before.girls_max));
    EXPECT_LE(p.after.former_excess, p.before.former_excess);
    EXPECT_TRUE(exact_spread(p.classes) <= exact_spread(c.classes));
    EXPECT_TRUE(!p.before.groups_kept || p.after.groups_kept);
    EXPECT_EQ(p.swaps == 0, all_records(p.classes) == all_records(c.classes) &&
                                names_of(p.classes) == names_of(c.classes));

    const BalanceProposal again = propose_balance(c.classes, c.sep, c.join);
    EXPECT_EQ(again.swaps, p.swaps);
    EXPECT_TRUE(again.classes == p.classes);  // the same records in the same places
  }
  EXPECT_GT(swapped_cases, 100);
}

// The class of every record, by record.
std::map<const Json*, size_t> classes_by_record(const Classes& classes) {
  std::map<const Json*, size_t> class_of;
  for (size_t c = 0; c < classes.size(); ++c) {
    for (const Record& r : classes[c]) class_of[r.get()] = c;
  }
  return class_of;
}

TEST(ProposeBalance, RandomRostersKeepHeldStudentsAndListEveryMove) {
  for (uint32_t seed : property_seeds()) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const RandomCase c = random_case(seed);
    std::vector<Record> held;
    for (const ClassList& k : c.classes) {
      for (size_t i = 0; i < k.size(); i += 3) held.push_back(k[i]);
    }
    const BalanceProposal p = propose_balance(c.classes, c.sep, c.join, held);
    const std::map<const Json*, size_t> before = classes_by_record(c.classes);
    const std::map<const Json*, size_t> after = classes_by_record(p.classes);
    for (const Record& r : held) EXPECT_EQ(after.at(r.get()), before.at(r.get()));
    std::map<const Json*, std::pair<size_t, size_t>> listed;
    for (const BalanceMove& m : p.moves) listed[m.student.get()] = {m.from, m.to};
    std::map<const Json*, std::pair<size_t, size_t>> changed;
    for (const auto& [record, was] : before) {
      if (after.at(record) != was) changed[record] = {was, after.at(record)};
    }
    EXPECT_EQ(listed, changed);
    EXPECT_EQ(listed.size(), p.moves.size());
  }
}

}  // namespace
}  // namespace hakgeup
