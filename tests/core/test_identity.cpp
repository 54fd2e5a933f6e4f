// Normal form, identity key, matching of group entries and grouping of group lists.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "core/identity.hpp"
#include "core/match_index.hpp"

namespace hakgeup {
namespace {

// Records are shared pointers to immutable Json, so equality of the expected lists below is by
// object.
Record make_record(Json j) {
  return std::make_shared<const Json>(std::move(j));
}

TEST(Norm, ClassAndNumberValuesBecomeWholeNumberTexts) {
  // Numbers and numeric text truncate toward zero to a whole-number text, as "3.9" gives 3 and
  // "-2.5" gives -2. They are read as a double first, so 9007199254740993 becomes 9007199254740992
  // and the largest uint64 becomes 2^64. Text that is no number is only trimmed, booleans become
  // True or False, null becomes empty and NaN keeps its trimmed spelling.
  const struct {
    Json value;
    const char* normal;
  } cases[] = {
      {"03", "3"},
      {3, "3"},
      {3.0, "3"},
      {" 3 ", "3"},
      {"3.9", "3"},
      {"\uff13", "3"},
      {"-0.5", "0"},
      {-0.0, "0"},
      {"-2.5", "-2"},
      {-2.5, "-2"},
      {"1e3", "1000"},
      {"1_000", "1000"},
      {1e20, "100000000000000000000"},
      {"9007199254740993", "9007199254740992"},
      {std::numeric_limits<std::uint64_t>::max(), "18446744073709551616"},
      {9007199254740993, "9007199254740992"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
      {-7, "-7"},
      {1e300,
       "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375"
       "0804478640437044438328838781769425232353604305756447921847867069828483872009265758037378302"
       "3379478809005936895323497079994508111903896764088007465274278014249457925878882005684283811"
       "5669472196386865459400540160"},
      {"3반", "3반"},
      {" 3반\u3000", "3반"},
      {"", ""},
      {true, "True"},
      {false, "False"},
      {nullptr, ""},
      {"nan", "nan"},
      {" NaN ", "NaN"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(norm(c.value), c.normal) << c.value.dump();
}

TEST(Norm, InfinityHasNoWholeNumberForm) {
  // Infinite values, from text or stored, have no whole-number text, so norm must throw a
  // UserError whose message contains the value text; uid passes that error on.
  const Json infinite[] = {"inf", "-Infinity", "1e999", " -1e400 ",
                           std::numeric_limits<double>::infinity()};
  for (const Json& v : infinite) {
    try {
      norm(v);
      ADD_FAILURE() << v.dump() << " did not fail";
    } catch (const UserError& e) {
      EXPECT_NE(std::string(e.what()).find(value_text(v)), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(uid(Json{{"반", "inf"}, {"번호", 1}}), UserError);
}

TEST(Uid, PairOfNormalFormsAbsentFieldsEmpty) {
  // A uid pairs the normal forms of 반 and 번호, and a record with neither gets two empty texts.
  EXPECT_EQ(uid(Json{{"반", 1}, {"번호", "03"}}), (Uid{"1", "3"}));
  EXPECT_EQ(uid(Json{{"반", "1"}, {"번호", 3.0}}), uid(Json{{"반", 1}, {"번호", "03"}}));
  EXPECT_EQ(uid(Json{{"이름", "김철수"}}), (Uid{"", ""}));
  // The hash must keep the two fields apart: 1 with 23 and 12 with 3 join to the same digits.
  EXPECT_NE(UidHash{}(Uid{"1", "23"}), UidHash{}(Uid{"12", "3"}));
}

TEST(MatchStudent, CompositeAndNameOnlyMatching) {
  const std::vector<Record> roster = {
      make_record({{"반", "1"}, {"번호", 3.0}, {"이름", "김철수"}}),
      make_record({{"반", 2}, {"번호", 5}, {"이름", "이영희\u3000"}}),
      make_record({{"반", 3}, {"번호", 1}, {"이름", "이영희"}}),
      make_record({{"반", "1반"}, {"번호", 4}, {"이름", "박민수"}}),
  };
  // With both 반 and 번호 nonempty in normal form, an entry matches records equal in both and in
  // trimmed name; if either is empty or absent, the trimmed name alone decides.
  const struct {
    const char* what;
    Json entry;
    std::vector<size_t> found;
  } cases[] = {
      {"normal forms agree", {{"반", 1}, {"번호", "03"}, {"이름", " 김철수 "}}, {0}},
      {"decimal class truncates", {{"반", "2.7"}, {"번호", 5}, {"이름", "이영희"}}, {1}},
      {"right place, other name", {{"반", 1}, {"번호", 3}, {"이름", "김영수"}}, {}},
      {"empty class: name alone", {{"반", ""}, {"번호", 9}, {"이름", "이영희"}}, {1, 2}},
      {"absent number: name alone", {{"반", 7}, {"이름", "김철수"}}, {0}},
      {"name alone, no such name", {{"반", ""}, {"번호", ""}, {"이름", "최지우"}}, {}},
      {"class text never equals a number", {{"반", 1}, {"번호", 4}, {"이름", "박민수"}}, {}},
      {"number never equals a class text", {{"반", "1반"}, {"번호", 4}, {"이름", "박민수"}}, {3}},
  };
  // The index is filled from the same roster in the same order, so its first is a position in
  // roster and its count must equal what match_student finds.
  MatchIndex index;
  for (const Record& student : roster) index.add(*student);
  for (const auto& c : cases) {
    const std::vector<Record> found = match_student(roster, c.entry);
    std::vector<Record> expected;
    for (size_t i : c.found) expected.push_back(roster[i]);
    EXPECT_EQ(found, expected) << c.what;
    // The index counts the same records and points at the first of them.
    const RecordMatch counted = index.match(c.entry);
    EXPECT_EQ(counted.count, c.found.size()) << c.what;
    if (!c.found.empty()) {
      EXPECT_EQ(counted.first, c.found.front()) << c.what;
    }
  }
  // 반 2 with 번호 1 fits nobody: the roster entries nearest are 2/5 and 3/1.
  EXPECT_EQ(match_student(roster, Json{{"반", 2}, {"번호", 1}, {"이름", "x"}}).size(), 0u);
  EXPECT_EQ(match_student({make_record({{"번호", 1}, {"이름", "a"}})},
                          Json{{"반", ""}, {"번호", 1}, {"이름", "a"}})
                .size(),
            1u);
}

TEST(FittingStudents, TheNameAndWhateverOfBanAndBunWasTyped) {
  const std::vector<Record> roster = {
      make_record({{"반", 3}, {"번호", 7}, {"이름", "황지훈"}}),
      make_record({{"반", 4}, {"번호", 25}, {"이름", "황지훈"}}),
      make_record({{"반", "03"}, {"번호", 12}, {"이름", "황지훈 "}}),
      make_record({{"반", 3}, {"번호", 8}, {"이름", "김하늘"}}),
  };
  // Only the fields that were typed narrow the search: the trimmed name must match, and a nonempty
  // 반 or 번호 must match in normal form, so a stored "03" fits a typed "3".
  const struct {
    const char* what;
    Json typed;
    std::vector<size_t> found;
  } cases[] = {
      {"반 alone, in its normal form", {{"반", "3"}, {"번호", ""}, {"이름", "황지훈"}}, {0, 2}},
      {"번호 alone", {{"반", ""}, {"번호", 25}, {"이름", " 황지훈"}}, {1}},
      {"both", {{"반", "３"}, {"번호", "12"}, {"이름", "황지훈"}}, {2}},
      {"neither: every namesake", {{"이름", "황지훈"}}, {0, 1, 2}},
      {"a 반 with nobody of that name", {{"반", 5}, {"이름", "황지훈"}}, {}},
      {"another name in that 반", {{"반", 3}, {"이름", "김철수"}}, {}},
  };
  for (const auto& c : cases) {
    std::vector<Record> expected;
    for (size_t i : c.found) expected.push_back(roster[i]);
    EXPECT_EQ(fitting_students(roster, c.typed), expected) << c.what;
  }
}

TEST(GroupEntries, GroupsByValueInFirstOccurrenceOrder) {
  // Numbers group by value with true as 1 and false as 0, while the text "1" is its own group.
  // Integers compare exactly, so 9007199254740993 and 9007199254740992.0 stay apart. Entries
  // without a group or with a null group are left out.
  const Json list = Json::parse(R"([
    {"그룹": 2, "이름": "a"},
    {"그룹": 1, "이름": "b"},
    {"그룹": "1", "이름": "c"},
    {"그룹": 1.0, "이름": "d"},
    {"이름": "no group"},
    {"그룹": null, "이름": "null group"},
    {"그룹": true, "이름": "e"},
    {"그룹": 2, "이름": "f"},
    {"그룹": false, "이름": "g"},
    {"그룹": 0, "이름": "h"},
    {"그룹": 9007199254740993, "이름": "i"},
    {"그룹": 9007199254740992.0, "이름": "j"}
  ])");
  const std::vector<Group> groups = group_entries(list);
  std::vector<std::string> names;
  for (const Group& g : groups) {
    std::string members;
    for (const Json* e : g.entries) members += e->at("이름").get<std::string>();
    names.push_back(members);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"af", "bde", "c", "gh", "i", "j"}));
  // The second group, first met at b, has id 1.
  EXPECT_EQ(groups[1].id(), 1);
  EXPECT_TRUE(group_entries(Json::array()).empty());
}

TEST(GroupEntries, RefusesListsThatAreNotListsOfEntries) {
  // An object instead of an array, or an array holding a non-object, is refused.
  EXPECT_THROW(group_entries(Json::object()), UserError);
  EXPECT_THROW(group_entries(Json::array({1})), UserError);
}

}  // namespace
}  // namespace hakgeup
