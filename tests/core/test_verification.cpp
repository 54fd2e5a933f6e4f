/*
 * Tests verify_assignment, which takes the placed classes, a separation group list, a join group
 * list and optionally the roster, and returns a report with ok, errors, warnings and successes.
 * The cases show each rule adding its line in a fixed order: placement (duplicates and roster
 * students left out), the spread of class score averages, separation groups, then join groups.
 * Helpers build students A to F who all score 80, so only the rule under test changes the report.
 * layout turns a short string into classes, and entries turns letters into group entries keyed
 * like those students. Whole text lists are compared, so both wording and order matter.
 */
#include "core/verification.hpp"
#include "records.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace hakgeup {
namespace {

using testing::rec;

using Texts = std::vector<std::string>;

// Report texts are compared verbatim; the constants ending in ": " are prefixes that the group
// details follow.
const std::string NO_DUPLICATES = "(중복 배정) 모든 학생이 중복 없이 1개 반에 잘 배정되었습니다.";
const std::string STEADY_SPREAD_0 =
    "(성적 편차) 반별 성적 평균 편차가 안정적입니다. (최대 편차 0.0점)";
const std::string SEP_OK = "(분리 그룹) 분리 그룹 설정이 완벽하게 적용되었습니다.";
const std::string JOIN_OK = "(통합 그룹) 통합 그룹 설정이 완벽하게 적용되었습니다.";
const std::string SEP_ERROR = "(분리 그룹) 떼어놔야 할 학생들이 같은 반에 배정되었습니다: ";
const std::string JOIN_ERROR = "(통합 그룹) 같이 있어야 할 학생들이 찢어졌습니다: ";
const std::string SEP_UNCHECKED =
    "(분리 그룹) 이름만으로는 배정된 학생을 가려낼 수 없어 확인하지 못한 항목이 있습니다: ";
const std::string JOIN_UNCHECKED =
    "(통합 그룹) 이름만으로는 배정된 학생을 가려낼 수 없어 확인하지 못한 항목이 있습니다: ";

// Students "A" to "F" of former class 1 with numbers 1 to 6 and equal scores.
Record student(char letter) {
  // 번호 comes from the letter: 'A' gives 1 and 'C' gives 3. Each letter therefore has its own 반·번호
  // key, while the shared score of 80 keeps the spread at 0.
  return rec(
      {{"반", 1}, {"번호", letter - 'A' + 1}, {"이름", std::string(1, letter)}, {"성적", 80}});
}

// "AB|C|" gives class 1 with A and B, class 2 with C and an empty class 3.
Classes layout(std::string_view classes) {
  // Starts with one class, so letters before the first '|' land in class 1. Each '|' opens the
  // next class, so a trailing '|' leaves an empty class.
  Classes result(1);
  for (char c : classes) {
    if (c == '|') {
      result.emplace_back();
    } else {
      result.back().push_back(student(c));
    }
  }
  return result;
}

// Group entries naming the students of `letters` in order, all with group id `id`.
Json entries(const Json& id, std::string_view letters) {
  Json list = Json::array();
  for (char c : letters) {
    // Copies the student's 반, 번호 and 이름, so the entry matches that placed student by key.
    Json entry = *student(c);
    list.push_back(
        {{"그룹", id}, {"반", entry["반"]}, {"번호", entry["번호"]}, {"이름", entry["이름"]}});
  }
  return list;
}

// Keeps each list's order, so one array can hold several groups or ids in a chosen order.
Json concat(std::initializer_list<Json> lists) {
  Json all = Json::array();
  for (const Json& list : lists) all.insert(all.end(), list.begin(), list.end());
  return all;
}

Texts texts(const Json& list) {
  return list.get<Texts>();
}

// With no classes the report holds only ok false and a message, with no error, warning or success
// lists.
TEST(VerifyAssignment, NoClassListsGiveTheShortReport) {
  EXPECT_EQ(verify_assignment({}, nullptr, nullptr).dump(),
            R"({"ok":false,"msg":"배정 결과가 없습니다."})");
}

TEST(VerifyAssignment, WorkedExample) {
  Classes classes = {{rec({{"반", 1}, {"번호", 1}, {"이름", "김철수"}, {"성적", 90.5}}),
                      rec({{"반", 1}, {"번호", 2}, {"이름", "이영희"}, {"성적", 95.0}})},
                     {rec({{"반", 1}, {"번호", 3}, {"이름", "박민수"}, {"성적", 88.0}})}};
  Json sep = Json::parse(R"([{"그룹":1,"반":1,"번호":1,"이름":"김철수"},
                             {"그룹":1,"반":1,"번호":2,"이름":"이영희"}])");
  // 김철수 and 이영희 of separation group 1 are both in class 1, so there is a separation error, yet ok
  // stays true: ok marks that a report was made, not that every rule held. Spread: class 1
  // averages (90.5 + 95.0) / 2 = 92.75 and class 2 averages 88.0, a difference of 4.75 printed as
  // 4.8. The empty join list adds no join line.
  Json report = verify_assignment(classes, sep, Json::array());
  EXPECT_EQ(
      report.dump(),
      Json({{"ok", true},
            {"errors", {SEP_ERROR + "1그룹(김철수, 이영희) \u279C 1반에 함께 배정됨"}},
            {"warnings", Json::array()},
            {"successes",
             {NO_DUPLICATES, "(성적 편차) 반별 성적 평균 편차가 안정적입니다. (최대 편차 4.8점)"}}})
          .dump());
}

TEST(VerifyAssignment, ScoreSpreadTexts) {
  // Builds classes holding only 번호 and 성적 and numbers students across all classes from 1, so no
  // two share a key and no duplicate error arises.
  auto scored = [](std::vector<std::vector<Json>> scores) {
    Classes classes;
    int number = 0;
    for (const auto& c : scores) {
      classes.emplace_back();
      for (const Json& s : c) classes.back().push_back(rec({{"번호", ++number}, {"성적", s}}));
    }
    return classes;
  };
  auto warning = [](const char* max, const char* min, const char* diff) {
    return Texts{std::string("(성적 편차) 최고 평균(") + max + "점)과 최저 평균(" + min +
                 "점)의 차이가 " + diff + "점으로 기준치(15점)를 초과합니다."};
  };
  auto steady = [](const char* diff) {
    return Texts{
        NO_DUPLICATES,
        std::string("(성적 편차) 반별 성적 평균 편차가 안정적입니다. (최대 편차 ") + diff + "점)"};
  };
  struct Case {
    const char* what;
    Classes classes;
    Texts warnings;
    Texts successes;
  };
  // Averages print with one decimal, and an empty class prints as 0. 85.5 and 85 average 85.25,
  // shown as 85.2; against 70.0 the gap is 15.25, shown as 15.2. A gap of 15.04 still warns though
  // it prints 15.0, while exactly 15 does not, so the limit is strictly above 15 on the unrounded
  // value. The text "70" counts as 70. Whether a zero gap prints 0 or 0.0 follows the class order.
  // A missing 성적 counts as 0, so a single class holding 0 and 30 has a spread of 0.0.
  std::vector<Case> cases = {
      {"three empty classes", scored({{}, {}, {}}), {}, steady("0")},
      {"85.25 and 70.0",
       scored({{85.5, 85}, {70}}),
       warning("85.2", "70.0", "15.2"),
       {NO_DUPLICATES}},
      {"80.0 and an empty class",
       scored({{80}, {}}),
       warning("80.0", "0", "80.0"),
       {NO_DUPLICATES}},
      {"difference 15.04",
       scored({{85.04}, {70}}),
       warning("85.0", "70.0", "15.0"),
       {NO_DUPLICATES}},
      {"difference exactly 15", scored({{85}, {"70"}}), {}, steady("15.0")},
      {"decimal 0.0 first, then an empty class", scored({{0}, {}}), {}, steady("0.0")},
      {"empty class first, then decimal 0.0", scored({{}, {0}}), {}, steady("0")},
      {"absent score counts 0",
       {{rec({{"번호", 1}}), rec({{"번호", 2}, {"성적", 30}})}},
       {},
       steady("0.0")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No roster is passed, so the duplicate-free success depends on placement alone. When the
    // spread warns, its success line is missing.
    Json report = verify_assignment(c.classes, nullptr, Json::array());
    EXPECT_EQ(texts(report["errors"]), Texts{});
    EXPECT_EQ(texts(report["warnings"]), c.warnings);
    EXPECT_EQ(texts(report["successes"]), c.successes);
  }
}

TEST(VerifyAssignment, RosterStudentsInNoClassAreAnError) {
  const std::string UNPLACED = "(미배정) 명단의 학생 ";
  Record a = student('A'), b = student('B'), c = student('C');
  // 반 and 번호 of A again: a second student the engine passes over.
  Record a_twin = rec({{"반", 1}, {"번호", 1}, {"이름", "쌍둥이"}, {"성별", "남"}, {"성적", 80}});
  Record a_edited = rec({{"반", 1}, {"번호", 1}, {"이름", "A"}, {"성적", 95}});
  struct Case {
    const char* what;
    std::vector<Record> roster;
    Classes classes;
    Texts errors;
    bool all_placed_success;
  };
  // Students left out are listed in roster order with their former 반 and 번호. A roster row counts
  // as placed when a placed student has its 반, 번호 and 이름, even if 성적 changed. The twin shares A's
  // 반 and 번호 under another name, so it is reported as unplaced.
  std::vector<Case> cases = {
      {"everyone placed", {a, b, c}, {{a, c}, {b}}, {}, true},
      {"no roster is not checked", {}, {{a}}, {}, true},
      {"two left out, in roster order",
       {c, a, b},
       {{a}, {}},
       {UNPLACED + "2명이 어느 반에도 배정되지 않았습니다: C(기존 1반 3번), B(기존 1반 2번)"},
       false},
      {"the twin whose 반 and 번호 are taken",
       {a_twin, a, b},
       {{a, b}},
       {UNPLACED + "1명이 어느 반에도 배정되지 않았습니다: 쌍둥이(기존 1반 1번)"},
       false},
      {"a row edited since it was placed still counts as placed",
       {a_edited, b},
       {{a, b}},
       {},
       true},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    Json report = verify_assignment(t.classes, nullptr, nullptr, t.roster);
    // Unplaced roster students are an error, yet ok stays true.
    EXPECT_TRUE(report["ok"].get<bool>());
    EXPECT_EQ(texts(report["errors"]), t.errors);
    const Texts successes = texts(report["successes"]);
    // The all-placed success line appears only when no roster student is missing.
    EXPECT_EQ(std::find(successes.begin(), successes.end(), NO_DUPLICATES) != successes.end(),
              t.all_placed_success);
  }
}

TEST(VerifyAssignment, DuplicatePlacements) {
  Record a = student('A');
  // a_again writes A's key as "01" and 1.0 and still counts as A placed again. nobody1 and nobody2
  // have no 반 or 번호 and share the empty key.
  Record a_again = rec({{"반", "01"}, {"번호", 1.0}, {"이름", "에이"}, {"성적", 80}});
  Record nobody1 = rec({{"이름", "무"}, {"성적", 80}});
  Record nobody2 = rec({{"이름", "명"}, {"성적", 80}});
  Classes classes = {{a, student('B')}, {nobody1, a}, {a_again, nobody2}};
  Json join = entries(1, "AB");
  Json report = verify_assignment(classes, Json::array(), join);
  // Each placement after the first of a key is listed under its own name, with 반 and 번호 as
  // written. A appears once (its class 2 copy), then 에이, then 명 with empty 반 and 번호. The entry for
  // A finds it in class 3 through 에이, the last placement of its key, so the join group shows as
  // split between 3반 and 1반.
  EXPECT_EQ(texts(report["errors"]),
            (Texts{"(중복 배정) 동일 인물이 여러 반에 중복 배정되었습니다: A(기존 1반 1번), "
                   "에이(기존 01반 1.0번), 명(기존 반 번)",
                   JOIN_ERROR + "1그룹 \u279C 3반(A), 1반(B)로 흩어짐"}));
  // Every score is 80, so the spread holds. The empty separation list and the broken join group
  // add no group success.
  EXPECT_EQ(texts(report["successes"]), Texts{STEADY_SPREAD_0});
}

TEST(VerifyAssignment, SeparationGroups) {
  struct Case {
    const char* what;
    const char* classes;
    Json sep;
    Texts errors;
    Texts successes;
  };
  // Only members placed in the same class are reported. Each class gets one clause, the clauses
  // are joined with "; ", and they are ordered by the group's first entry: in CABD the C, D pair
  // in class 3 comes first. Unplaced members and entries with a null or absent 그룹 are skipped. Ids
  // compare as JSON values, so 1 equals 1.0 but not "1", and a group prints its first entry's id.
  // Entries match students by 반·번호, reading "1" and "01" as 1, and show the entry's own 이름, empty
  // when absent.
  std::vector<Case> cases = {
      {"three in one class",
       "A|BCD",
       entries(1, "BCD"),
       {SEP_ERROR + "1그룹(B, C, D) \u279C 2반에 함께 배정됨"},
       {}},
      {"two of three together",
       "AC|B",
       entries(1, "ABC"),
       {SEP_ERROR + "1그룹(A, C) \u279C 1반에 함께 배정됨"},
       {}},
      {"two pairs of one group, and a second group",
       "AB|E|CD",
       concat({entries(1, "CABD"), entries("x", "EF")}),
       {SEP_ERROR + "1그룹(C, D) \u279C 3반에 함께 배정됨; 1그룹(A, B) \u279C 1반에 함께 배정됨"},
       {}},
      {"the same student twice",
       "A|B",
       entries(7, "AA"),
       {SEP_ERROR + "7그룹(A, A) \u279C 1반에 함께 배정됨"},
       {}},
      {"kept apart", "A|B|C", entries(1, "ABC"), {}, {SEP_OK}},
      {"members not placed", "A|B", entries(1, "CDE"), {}, {SEP_OK}},
      {"entries without group id",
       "AB",
       Json::parse(R"([{"반":1,"번호":1,"이름":"A"},{"그룹":null,"반":1,"번호":2,"이름":"B"}])"),
       {},
       {SEP_OK}},
      {"ids 1 and \"1\" are two groups, 1 and 1.0 one",
       "AB|CD",
       concat({entries(1, "A"), entries("1", "B"), entries(1.0, "B")}),
       {SEP_ERROR + "1그룹(A, B) \u279C 1반에 함께 배정됨"},
       {}},
      {"1.0 first shows as 1.0",
       "AB",
       concat({entries(1.0, "A"), entries(1, "B")}),
       {SEP_ERROR + "1.0그룹(A, B) \u279C 1반에 함께 배정됨"},
       {}},
      {"ids \"1\" and 1 both show as 1",
       "AB|CD",
       concat({entries("1", "AB"), entries(1, "CD")}),
       {SEP_ERROR + "1그룹(A, B) \u279C 1반에 함께 배정됨; 1그룹(C, D) \u279C 2반에 함께 배정됨"},
       {}},
      {"matched by key, shown by the entry's own name",
       "AB",
       Json::parse(R"([{"그룹":1,"반":"1","번호":"01","이름":"다른 이름"},
                       {"그룹":1,"반":1,"번호":2,"이름":7},{"그룹":1,"반":1,"번호":2}])"),
       {SEP_ERROR + "1그룹(다른 이름, 7, ) \u279C 1반에 함께 배정됨"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The join list is null, so no join success is expected; the duplicate and spread successes
    // lead the list here.
    Json report = verify_assignment(layout(c.classes), c.sep, nullptr);
    EXPECT_EQ(texts(report["errors"]), c.errors);
    Texts successes = {NO_DUPLICATES, STEADY_SPREAD_0};
    successes.insert(successes.end(), c.successes.begin(), c.successes.end());
    EXPECT_EQ(texts(report["successes"]), successes);
  }
}

TEST(VerifyAssignment, JoinGroups) {
  struct Case {
    const char* what;
    const char* classes;
    Json join;
    Texts errors;
    Texts successes;
  };
  // A split group lists each class once, in the order its first member appears in the entries,
  // with that class's members: ABC gives 1반(A, C) and then 3반(B). A group with at most one placed
  // member counts as together.
  std::vector<Case> cases = {
      {"scattered over classes 1, 3, 1",
       "AC|D|B",
       entries(2, "ABC"),
       {JOIN_ERROR + "2그룹 \u279C 1반(A, C), 3반(B)로 흩어짐"},
       {}},
      {"two scattered groups",
       "AD|BC",
       concat({entries(1, "AB"), entries(2, "CD")}),
       {JOIN_ERROR + "1그룹 \u279C 1반(A), 2반(B)로 흩어짐; 2그룹 \u279C 2반(C), 1반(D)로 흩어짐"},
       {}},
      {"together", "ABC|D", entries(1, "CAB"), {}, {JOIN_OK}},
      {"only one member placed", "A|B", entries(1, "AE"), {}, {JOIN_OK}},
      {"one-member group", "A|B", entries(1, "B"), {}, {JOIN_OK}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty separation list adds no separation success line.
    Json report = verify_assignment(layout(c.classes), Json::array(), c.join);
    EXPECT_EQ(texts(report["errors"]), c.errors);
    Texts successes = {NO_DUPLICATES, STEADY_SPREAD_0};
    successes.insert(successes.end(), c.successes.begin(), c.successes.end());
    EXPECT_EQ(texts(report["successes"]), successes);
  }
}

// Entries without 반 and 번호 name their student by name among the placed
// students, the way the engine matches them.
TEST(VerifyAssignment, NameOnlyEntries) {
  Record kwon_minseo = rec({{"반", 1}, {"번호", 1}, {"이름", "권민서"}, {"성적", 80}});
  Record kwon_minjun = rec({{"반", 1}, {"번호", 2}, {"이름", "권민준"}, {"성적", 80}});
  Record kim_1 = rec({{"반", 1}, {"번호", 3}, {"이름", "김민수"}, {"성적", 80}});
  Record kim_2 = rec({{"반", 2}, {"번호", 3}, {"이름", "김민수"}, {"성적", 80}});
  Record without_key = rec({{"이름", "이서연"}, {"성적", 80}});
  // Entries carry only 그룹 and 이름, so matching must go by name.
  auto by_name = [](const Json& id, std::initializer_list<Json> names) {
    Json list = Json::array();
    for (const Json& name : names) list.push_back({{"그룹", id}, {"이름", name}});
    return list;
  };
  struct Case {
    const char* what;
    Classes classes;
    Json sep;
    Json join;
    Texts errors;
    Texts warnings;
    Texts group_successes;
  };
  // An entry's name is trimmed, ideographic space included, and an empty 반 or 번호 falls back to the
  // name. A name held by two placed students, or by none, cannot be checked and becomes a warning
  // clause per entry. A group with such an entry gets no success line even when nothing is broken.
  // A student placed twice is found in the later class, and a placed student without 반 and 번호 is
  // still found by name.
  std::vector<Case> cases = {
      {"separated pair dragged together",
       {{kwon_minseo, kwon_minjun}, {kim_1}},
       by_name(1, {"권민서", "권민준"}),
       nullptr,
       {SEP_ERROR + "1그룹(권민서, 권민준) \u279C 1반에 함께 배정됨"},
       {},
       {}},
      {"joined pair dragged apart",
       {{kwon_minseo}, {kim_1}, {kwon_minjun}},
       nullptr,
       by_name("가", {"권민준", "권민서"}),
       {JOIN_ERROR + "가그룹 \u279C 3반(권민준), 1반(권민서)로 흩어짐"},
       {},
       {}},
      {"kept apart, names trimmed and empty 반 or 번호",
       {{kwon_minseo}, {kwon_minjun}},
       Json::parse(R"([{"그룹":1,"반":"","번호":1,"이름":" 권민서\u3000"},
                       {"그룹":1,"반":1,"번호":"","이름":"권민준"}])"),
       nullptr,
       {},
       {},
       {SEP_OK}},
      {"namesakes placed: the entry cannot tell them apart",
       {{kim_1, kwon_minseo}, {kim_2}},
       by_name(3, {"김민수", "권민서"}),
       by_name(4, {"김민수", "권민준"}),
       {},
       {SEP_UNCHECKED + "3그룹(김민수) \u279C 같은 이름 2명",
        JOIN_UNCHECKED +
            "4그룹(김민수) \u279C 같은 이름 2명; 4그룹(권민준) \u279C 배정된 학생 중 없음"},
       {}},
      {"a broken group and an unchecked entry",
       {{kwon_minseo, kwon_minjun}},
       by_name(1, {"권민서", "없는학생", "권민준"}),
       nullptr,
       {SEP_ERROR + "1그룹(권민서, 권민준) \u279C 1반에 함께 배정됨"},
       {SEP_UNCHECKED + "1그룹(없는학생) \u279C 배정된 학생 중 없음"},
       {}},
      {"a student placed twice is one student, seen in the later class",
       {{kim_1, kwon_minseo}, {kwon_minjun, kim_1}},
       by_name(1, {"김민수", "권민준"}),
       nullptr,
       {SEP_ERROR + "1그룹(김민수, 권민준) \u279C 2반에 함께 배정됨"},
       {},
       {}},
      {"a student without 반 and 번호 is found by name",
       {{without_key}, {kwon_minseo}},
       by_name(1, {"이서연", "권민서"}),
       nullptr,
       {},
       {},
       {SEP_OK}},
      {"an entry without 반 and 번호 is not taken for a student placed without them",
       {{without_key}, {kwon_minseo}},
       by_name(1, {"권민서", "권민준"}),
       nullptr,
       {},
       {SEP_UNCHECKED + "1그룹(권민준) \u279C 배정된 학생 중 없음"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json report = verify_assignment(c.classes, c.sep, c.join);
    Texts errors = texts(report["errors"]);
    // One case places 김민수 twice, so a leading duplicate-placement error is dropped and only group
    // errors are compared.
    if (!errors.empty() && errors.front().rfind("(중복 배정)", 0) == 0)
      errors.erase(errors.begin());
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(texts(report["warnings"]), c.warnings);
    Texts group_successes;
    for (const std::string& text : texts(report["successes"])) {
      // Keeps only the group rule lines, leaving the duplicate and spread successes aside.
      if (text.rfind("(분리 그룹)", 0) == 0 || text.rfind("(통합 그룹)", 0) == 0) {
        group_successes.push_back(text);
      }
    }
    EXPECT_EQ(group_successes, c.group_successes);
  }
}

TEST(VerifyAssignment, ErrorsComeInRuleOrder) {
  // A is placed twice and class 3 is empty, so every error rule fires, and the empty class's 0
  // against 80 raises the spread warning.
  Classes classes = layout("ABC|A|");
  Json report = verify_assignment(classes, entries(1, "BC"), entries(2, "AB"));
  // The report holds exactly the four members ok, errors, warnings and successes.
  EXPECT_EQ(report.size(), 4u);
  EXPECT_EQ(report["ok"], true);
  Texts errors = texts(report["errors"]);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].rfind("(중복 배정)", 0), 0u);
  EXPECT_EQ(errors[1], SEP_ERROR + "1그룹(B, C) \u279C 1반에 함께 배정됨");
  // A is seen in class 2, its later placement, so the join group reads 2반 before 1반.
  EXPECT_EQ(errors[2], JOIN_ERROR + "2그룹 \u279C 2반(A), 1반(B)로 흩어짐");
  EXPECT_EQ(texts(report["warnings"]).size(), 1u);
  // Every rule failed or warned, so no success line remains.
  EXPECT_EQ(texts(report["successes"]), Texts{});
}

TEST(VerifyAssignment, InputsOfAnotherShapeFail) {
  struct Case {
    const char* what;
    Classes classes;
    Json sep;
    Json join;
  };
  // Group lists must be arrays of objects, placed students must be objects and 성적 must be a
  // number. A 번호 or 반 whose text reads as infinite, such as "-inf" or "1e400", is refused. Each
  // case throws UserError instead of producing a report.
  std::vector<Case> cases = {
      {"separation list that is an object", layout("A"), Json::parse(R"({"그룹":1})"), nullptr},
      {"join list that is a text", layout("A"), nullptr, "1그룹"},
      {"join entry that is no object", layout("A"), nullptr, Json::parse(R"([1])")},
      {"placed element that is no object", {{rec(Json("A"))}}, nullptr, nullptr},
      {"score that is no number", {{rec({{"성적", "높음"}})}}, nullptr, nullptr},
      {"placed number reading as infinity", {{rec({{"번호", "-inf"}})}}, nullptr, nullptr},
      {"group entry class reading as infinity", layout("A"),
       Json::parse(R"([{"그룹":1,"반":"1e400","번호":1}])"), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(verify_assignment(c.classes, c.sep, c.join), UserError);
  }
}

}  // namespace
}  // namespace hakgeup
