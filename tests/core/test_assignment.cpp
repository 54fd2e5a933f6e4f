/*
 * Checks the class-assignment engine: run_assignment dealing a roster into n classes under
 * separation and join group lists, left_out_students naming whom it skips and why, assign_students
 * bundling both and refusing too many classes, and ClassSums keeping running averages equal to
 * exact_mean. The roster and run helpers build same-gender rows and reduce a result to the names
 * in each class plus whatever the engine wrote to its diagnostics stream. Expected lists include
 * the order of members inside each class, so changes to score order, tie breaking, name steering
 * or balancing limits show up here.
 */
#include "core/assignment.hpp"

#include "core/engine_class_sums.hpp"
#include "core/numeric.hpp"
#include "records.hpp"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace hakgeup {
namespace {

using testing::Names;
using testing::names_of;
using testing::rec;

// Roster rows (반 1, 번호 i+1) of one gender with the given names and scores.
std::vector<Record> roster(const std::vector<std::pair<std::string, double>>& rows,
                           const std::string& gender = "남") {
  std::vector<Record> list;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Rows are numbered 1 upward in input order, all in 반 1, so every row has its own identity key
    // and roster order equals input order.
    list.push_back(std::make_shared<const Json>(Json{{"반", 1},
                                                     {"번호", static_cast<int64_t>(i + 1)},
                                                     {"이름", rows[i].first},
                                                     {"성별", gender},
                                                     {"성적", rows[i].second}}));
  }
  return list;
}

// What one run yields: names per class, class 1 first, and the diagnostics text.
struct Outcome {
  Names names;
  std::string diagnostics;
};

// Both list texts go through Json::parse, so a malformed text throws before the engine runs; the
// default "[]" means no groups, and diagnostics land in a string rather than on stdout.
Outcome run(const std::vector<Record>& students, int64_t n, const char* sep = "[]",
            const char* join = "[]") {
  std::ostringstream out;
  Classes classes = run_assignment(students, n, Json::parse(sep), Json::parse(join), out);
  return {names_of(classes), out.str()};
}

// Every case must throw UserError; only those with a message compare its exact text, and the empty
// roster with 0 classes shows the class count is tested before the roster.
TEST(RunAssignment, FailuresCarryTheirMessage) {
  std::vector<Record> one = {rec(R"({"반":1,"번호":1,"이름":"가","성별":"남","성적":1})")};
  struct Case {
    const char* what;
    std::vector<Record> students;
    int64_t n;
    const char* sep;
    const char* join;
    const char* message;  // nullptr: any UserError
  };
  std::vector<Case> cases = {
      {"no classes", one, 0, "[]", "[]", "학급 수는 1 이상이어야 합니다."},
      {"negative classes", one, -3, "[]", "[]", "학급 수는 1 이상이어야 합니다."},
      {"class count tested first", {}, 0, "[]", "[]", "학급 수는 1 이상이어야 합니다."},
      {"empty roster", {}, 2, "[]", "[]", "학생 명단이 없습니다."},
      {"empty score cell of an unplaceable student",
       {rec(R"({"반":1,"번호":1,"이름":"가","성별":"X","성적":""})")},
       2,
       "[]",
       "[]",
       nullptr},
      {"score that is a word",
       {rec(R"({"이름":"가","성별":"남","성적":"높음"})")},
       1,
       "[]",
       "[]",
       nullptr},
      {"roster class reading as infinity",
       {rec(R"({"반":"inf","번호":1,"이름":"가","성별":"남","성적":1})")},
       1,
       "[]",
       "[]",
       nullptr},
      {"join entry number reading as infinity", one, 1, "[]",
       R"([{"그룹":1,"반":1,"번호":"1e999","이름":"가"}])", nullptr},
      {"separation list of another shape", one, 1, R"({"그룹":1})", "[]", nullptr},
  };
  // A non-UserError exception escapes the loop and fails the test; ADD_FAILURE lets the remaining
  // cases still run.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      run(c.students, c.n, c.sep, c.join);
      ADD_FAILURE() << "no error";
    } catch (const UserError& e) {
      if (c.message) {
        EXPECT_STREQ(e.what(), c.message);
      }
    }
  }
}

// Both rows are faulty (반 "inf" and score "x"); the message must quote the 'x', so the score error
// is the one reported.
TEST(RunAssignment, ScoreErrorComesBeforeNormError) {
  std::vector<Record> students = {rec(R"({"반":"inf","번호":1,"이름":"가","성별":"남","성적":1})"),
                                  rec(R"({"반":1,"번호":2,"이름":"나","성별":"남","성적":"x"})")};
  try {
    run(students, 1);
    FAIL() << "no error";
  } catch (const UserError& e) {
    EXPECT_NE(std::string(e.what()).find('x'), std::string::npos) << e.what();
  }
}

// Six students of one gender with tied scores 70, 70 and 30, 30; the expected order within each
// class is part of the check.
TEST(RunAssignment, PhasesThreeToFiveWorkedExample) {
  auto students = roster({{"r1", 70}, {"r2", 80}, {"r3", 70}, {"r4", 20}, {"r5", 30}, {"r6", 30}});
  EXPECT_EQ(run(students, 2).names, (Names{{"r3", "r6", "r5"}, {"r1", "r4", "r2"}}));
}

TEST(RunAssignment, PhasesOneAndTwoWorkedExample) {
  std::vector<Record> students = {
      rec(R"({"반":1,"번호":1,"이름":"X","성별":"남","성적":50})"),
      rec(R"({"반":1,"번호":2,"이름":"A","성별":"여","성적":50})"),
      rec(R"({"반":1,"번호":3,"이름":"B","성별":"남","성적":50})"),
      rec(R"({"반":1,"번호":4,"이름":"C","성별":"여","성적":50})"),
  };
  const char* join = R"([{"그룹":1,"반":1,"번호":1,"이름":"X"}])";
  const char* sep = R"([{"그룹":1,"반":1,"번호":2,"이름":"A"},
                        {"그룹":2,"반":1,"번호":1,"이름":"X"},
                        {"그룹":2,"반":1,"번호":3,"이름":"B"}])";
  // An empty diagnostics text means every join and separation entry here matched exactly one
  // student.
  Outcome r = run(students, 2, sep, join);
  EXPECT_EQ(r.names, (Names{{"X", "B"}, {"A", "C"}}));
  EXPECT_EQ(r.diagnostics, "");
}

TEST(RunAssignment, PingPongRunsAllPassesAndEndsWithPhaseThreeMembers) {
  auto students = roster({{"a", 100}, {"b", 20}, {"c", 10}, {"d", 5}});
  // Scores 100, 20, 10 and 5 in two classes; the name says all balancing passes run and the final
  // classes hold the members phase three gave them.
  EXPECT_EQ(run(students, 2).names, (Names{{"c", "a"}, {"b", "d"}}));
}

TEST(RunAssignment, BalancingLimitsCauseNoMove) {
  // Sizes 3 and 2 stay; averages 30 and 15 differ by exactly 15.
  auto students = roster({{"a", 75}, {"b", 20}, {"c", 15}, {"d", 10}, {"e", 0}});
  // With the averages exactly 15 apart no move is expected, so a spread of 15 stays within the
  // limit.
  EXPECT_EQ(run(students, 2).names, (Names{{"a", "c", "e"}, {"b", "d"}}));
}

TEST(RunAssignment, UnmatchedAndAmbiguousEntriesArePassedOverWithALine) {
  std::vector<Record> students = {
      rec(R"({"반":1,"번호":1,"이름":"가","성별":"남","성적":90})"),
      rec(R"({"반":1,"번호":2,"이름":"나","성별":"여","성적":80})"),
      rec(R"({"반":2,"번호":1,"이름":"김","성별":"남","성적":70})"),
      rec(R"({"반":2,"번호":2,"이름":"김","성별":"여","성적":60})"),
      rec(R"({"반":2,"번호":3,"이름":"다","성별":"남","성적":50})"),
  };
  // Second join entry names nobody; the first and third still go together into
  // class 1. The separation entries: "김" without 반 is ambiguous, an entry
  // without a name matches nobody, and the right 반/번호 under another name
  // finds nothing.
  const char* join = R"([{"그룹":"A","반":1,"번호":2,"이름":"나"},
                         {"그룹":"A","반":9,"번호":9,"이름":" 없음 "},
                         {"그룹":"A","반":"2","번호":"03","이름":"다\u3000"}])";
  // The join entries show matching leniency: "2" and "03" as texts match 반 2, 번호 3, and the
  // ideographic space after 다 still matches, while " 없음 " is quoted with its blanks.
  const char* sep = R"([{"그룹":1,"반":"","번호":"","이름":"김"},
                        {"그룹":1,"반":1,"번호":1},
                        {"그룹":1,"반":1,"번호":1,"이름":"나"}])";
  Outcome r = run(students, 3, sep, join);
  EXPECT_EQ(r.names, (Names{{"나", "다"}, {"가", "김"}, {"김"}}));
  // One line per skipped entry, join ([통합]) lines before separation ([분리]) lines, each with the
  // name as written and its match count.
  EXPECT_EQ(r.diagnostics,
            "[통합] ' 없음 ' 매칭 0명 → 건너뜀\n"
            "[분리] '김' 매칭 2명 → 건너뜀\n"
            "[분리] '' 매칭 0명 → 건너뜀\n"
            "[분리] '나' 매칭 0명 → 건너뜀\n");
}

// Genders the engine does not read as 남 or 여 (a trailing blank, F, a number,
// none, empty) beside one 여; 다 is in a join group and 라 in a separation group.
std::vector<Record> odd_genders() {
  return {
      rec(R"({"반":1,"번호":1,"이름":"가","성별":"남 ","성적":90})"),
      rec(R"({"반":1,"번호":2,"이름":"나","성별":"F","성적":80})"),
      rec(R"({"반":1,"번호":3,"이름":"다","성별":1,"성적":70})"),
      rec(R"({"반":1,"번호":4,"이름":"라","성적":60})"),
      rec(R"({"반":1,"번호":5,"이름":"마","성별":"","성적":50})"),
      rec(R"({"반":1,"번호":6,"이름":"바","성별":"여","성적":40})"),
  };
}
// Putting 다 in a join group and 라 in a separation group lets them be placed despite their genders.
const char* ODD_GENDERS_JOIN = R"([{"그룹":1,"반":1,"번호":3,"이름":"다"}])";
const char* ODD_GENDERS_SEP = R"([{"그룹":1,"반":1,"번호":4,"이름":"라"}])";

TEST(RunAssignment, GroupsPlaceWhateverTheGenderButNobodyElseWithoutOne) {
  // Only 다, 라 and 바 land in a class; 가, 나 and 마 are in none.
  EXPECT_EQ(run(odd_genders(), 2, ODD_GENDERS_SEP, ODD_GENDERS_JOIN).names,
            (Names{{"다", "바"}, {"라"}}));
}

TEST(RunAssignment, OneIdentityKeyIsPlacedOnce) {
  // Without 반 and 번호 every row has the same key: only the first row in score
  // order that passes the gender test is placed.
  std::vector<Record> students = {
      rec(R"({"이름":"가","성별":"남","성적":10})"),
      rec(R"({"이름":"나","성별":"?","성적":90})"),
      rec(R"({"이름":"다","성별":"여","성적":50})"),
  };
  // In score order 나 (90) fails the gender test, so 다 (50) takes the shared key and 가 is dropped;
  // class 2 stays empty.
  EXPECT_EQ(run(students, 2).names, (Names{{"다"}, {}}));
}

// The names and reasons of left_out_students.
std::vector<std::pair<std::string, LeftOutReason>> left_out(const std::vector<Record>& students,
                                                            const char* sep = "[]",
                                                            const char* join = "[]") {
  std::vector<std::pair<std::string, LeftOutReason>> named;
  for (const LeftOutStudent& s : left_out_students(students, Json::parse(sep), Json::parse(join))) {
    // Each left-out record is wrapped in a one-element list so names_of yields its name; the
    // returned order is kept.
    named.emplace_back(names_of({s.student})[0], s.reason);
  }
  return named;
}

TEST(LeftOutStudents, NamesWhomTheEngineLeavesOutAndWhyInRosterOrder) {
  using enum LeftOutReason;
  const std::vector<Record> genders = odd_genders();
  const char* join = ODD_GENDERS_JOIN;
  const char* sep = ODD_GENDERS_SEP;
  // 다 and 라 are held by groups and 바 is 여, leaving 가, 나 and 마 out for their gender, in roster
  // order.
  EXPECT_EQ(left_out(genders, sep, join), (std::vector<std::pair<std::string, LeftOutReason>>{
                                              {"가", GENDER}, {"나", GENDER}, {"마", GENDER}}));

  // One 반 and 번호 on three rows: the best score that passes the gender test is
  // placed; the others are left out for it, the one without a gender too.
  std::vector<Record> one_key = {
      rec(R"({"반":2,"번호":7,"이름":"가","성별":"남","성적":10})"),
      rec(R"({"반":2,"번호":7,"이름":"나","성별":"?","성적":90})"),
      rec(R"({"반":2,"번호":7,"이름":"다","성별":"여","성적":50})"),
      rec(R"({"반":2,"번호":8,"이름":"라","성별":"여","성적":50})"),
  };
  // 나 is reported as SAME_IDENTITY rather than GENDER, and 라 with 번호 8 has a key of its own and is
  // placed.
  EXPECT_EQ(left_out(one_key), (std::vector<std::pair<std::string, LeftOutReason>>{
                                   {"가", SAME_IDENTITY}, {"나", SAME_IDENTITY}}));
  // A group that takes the second row places it in place of the better one.
  EXPECT_EQ(left_out(one_key, "[]", R"([{"그룹":1,"반":2,"번호":7,"이름":"나"}])"),
            (std::vector<std::pair<std::string, LeftOutReason>>{{"가", SAME_IDENTITY},
                                                                {"다", SAME_IDENTITY}}));
  // An empty roster yields an empty list here, without the error run_assignment raises.
  EXPECT_TRUE(left_out({}).empty());
}

// The fixed seed makes the roster repeatable; 반 0–2, 번호 0–14 and 40 names make shared keys and
// names likely, and "남자" and "" are genders the engine does not accept.
TEST(LeftOutStudents, AreExactlyThoseNoClassHoldsWhateverTheNumberOfClasses) {
  std::mt19937 random(7);
  const std::vector<const char*> genders = {"남", "여", "남자", "", "여"};
  std::vector<Record> students;
  for (int i = 0; i < 60; ++i) {
    students.push_back(rec(Json{{"반", static_cast<int>(random() % 3)},
                                {"번호", static_cast<int>(random() % 15)},
                                {"이름", "학생" + std::to_string(random() % 40)},
                                {"성별", genders[random() % genders.size()]},
                                {"성적", static_cast<double>(random() % 100)}}));
  }
  // These groups match by name alone, with no 반 or 번호.
  const Json sep = Json::parse(R"([{"그룹":1,"이름":"학생3"},{"그룹":1,"이름":"학생4"}])");
  const Json join = Json::parse(R"([{"그룹":1,"이름":"학생5"},{"그룹":1,"이름":"학생6"}])");
  std::vector<const Json*> left;
  for (const LeftOutStudent& s : left_out_students(students, sep, join)) {
    left.push_back(s.student.get());
  }
  // Guards that the random roster really leaves someone out, so the comparison below is not
  // vacuous.
  ASSERT_FALSE(left.empty());
  for (int64_t n : {1, 4, 9}) {
    std::ostringstream quiet;
    std::vector<const Json*> in_no_class;
    const Classes classes = run_assignment(students, n, sep, join, quiet);
    for (const Record& student : students) {
      bool placed = false;
      for (const ClassList& members : classes) {
        // Records are compared by pointer, since two rows may be equal in content.
        for (const Record& member : members) placed = placed || member == student;
      }
      if (!placed) in_no_class.push_back(student.get());
    }
    // Both lists follow roster order, so they must match element by element for each class count.
    EXPECT_EQ(in_no_class, left) << n << " classes";
    const Assignment assignment = assign_students(students, n, sep, join, quiet);
    EXPECT_EQ(names_of(assignment.classes), names_of(classes));
    std::vector<const Json*> named;
    for (const LeftOutStudent& s : assignment.left_out) named.push_back(s.student.get());
    EXPECT_EQ(named, left);
  }
}

// The limit is the number of students the engine places, not the roster size; the message changes
// when some are left out or when nobody is placeable, and placeable reports the count.
TEST(AssignStudents, RefusesMoreClassesThanStudentsItPlaces) {
  std::vector<Record> students = roster({{"가", 90}, {"나", 80}, {"다", 70}});
  std::vector<Record> one_left_out = students;
  one_left_out.push_back(rec(R"({"반":2,"번호":1,"이름":"라","성별":"남자","성적":60})"));
  struct Case {
    const std::vector<Record>* students;
    int64_t classes;
    size_t placeable;  // 0 with a message: refused
    const char* message;
  };
  const std::vector<Record> nobody = {rec(R"({"반":1,"번호":1,"이름":"가","성별":"M","성적":1})")};
  std::vector<Case> cases = {
      {&students, 3, 3, nullptr},
      {&students, 4, 3, "학급 수(4개)가 학생 수(3명)보다 많습니다. 3 이하로 입력하세요."},
      {&one_left_out, 4, 3,
       "학급 수(4개)가 배정할 수 있는 학생 수(3명, 명단의 4명 중 1명은 어느 반에도 배정되지 "
       "않음)보다 많습니다. 3 이하로 입력하세요."},
      {&nobody, 1, 0,
       "배정할 수 있는 학생이 없습니다. 명단의 학생 1명 모두 성별이 '남'이나 '여'가 아니고 "
       "분리·통합 그룹에도 없습니다. 명단 파일의 성별을 '남' 또는 '여'로 고친 뒤 다시 "
       "불러오세요."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classes);
    std::ostringstream quiet;
    if (!c.message) {
      // An accepted count must give back exactly that many classes.
      EXPECT_EQ(assign_students(*c.students, c.classes, Json::array(), Json::array(), quiet)
                    .classes.size(),
                static_cast<size_t>(c.classes));
      continue;
    }
    try {
      assign_students(*c.students, c.classes, Json::array(), Json::array(), quiet);
      ADD_FAILURE() << "not refused";
    } catch (const TooManyClassesError& refused) {
      EXPECT_STREQ(refused.what(), c.message);
      EXPECT_EQ(refused.placeable, c.placeable);
    }
  }
}

TEST(RunAssignment, JoinAndSeparationEdgeCases) {
  auto students = roster({{"a", 90}, {"b", 80}, {"c", 70}, {"d", 60}, {"e", 50}});
  struct Case {
    const char* what;
    int64_t n;
    const char* sep;
    const char* join;
    Names expected;
  };
  // A student named in two join groups stays with the first, so group 2 keeps only b and c; three
  // separated students in two classes must share one; a four-member join group fills class 1 and
  // leaves class 3 empty; entries with no group id or null end up together, as do ids 1 and 1.0;
  // spare classes stay empty without an error.
  std::vector<Case> cases = {
      {"student in two join groups goes with the first",
       2,
       "[]",
       R"([{"그룹":1,"반":1,"번호":1,"이름":"a"},{"그룹":2,"반":1,"번호":2,"이름":"b"},
           {"그룹":2,"반":1,"번호":1,"이름":"a"},{"그룹":2,"반":1,"번호":3,"이름":"c"}])",
       {{"a", "d", "e"}, {"b", "c"}}},
      {"separation group larger than the class count",
       2,
       R"([{"그룹":1,"반":1,"번호":5,"이름":"e"},{"그룹":1,"반":1,"번호":4,"이름":"d"},
           {"그룹":1,"반":1,"번호":3,"이름":"c"}])",
       "[]",
       {{"e", "c", "b"}, {"d", "a"}}},
      {"fixed surplus keeps the larger class larger",
       3,
       "[]",
       R"([{"그룹":1,"반":1,"번호":2,"이름":"b"},{"그룹":1,"반":1,"번호":3,"이름":"c"},
           {"그룹":1,"반":1,"번호":4,"이름":"d"},{"그룹":1,"반":1,"번호":5,"이름":"e"}])",
       {{"b", "c", "d", "e"}, {"a"}, {}}},
      {"entries without a group id and group ids 1 and 1.0",
       2,
       "[]",
       R"([{"반":1,"번호":1,"이름":"a"},{"그룹":null,"반":1,"번호":2,"이름":"b"},
           {"그룹":1,"반":1,"번호":4,"이름":"d"},{"그룹":1.0,"반":1,"번호":5,"이름":"e"}])",
       {{"d", "e", "c"}, {"a", "b"}}},
      {"more classes than students", 7, "[]", "[]", {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(students, c.n, c.sep, c.join).names, c.expected);
  }
}

TEST(RunAssignment, SharedNamesGoToDifferentClassesInPhaseThree) {
  // Dealt in turn the two "김" would share class 1; the shared name steers the
  // second to class 2, and a third "김" with two classes goes to the smaller one.
  auto students = roster({{"김", 90}, {"이", 80}, {"김", 70}, {"박", 60}, {"김", 50}});
  EXPECT_EQ(run(students, 2).names, (Names{{"김", "박", "김"}, {"이", "김"}}));
  // A class that a group gave to a student of that name counts as taken.
  const char* join = R"([{"그룹":1,"반":1,"번호":3,"이름":"김"}])";
  // With three classes, the join group's fixed class for the third 김 counts as taken by that name
  // for the other two.
  EXPECT_EQ(run(students, 3, "[]", join).names, (Names{{"김", "박"}, {"김"}, {"이", "김"}}));
}

TEST(RunAssignment, HeadcountBalancingMayBringSharedNamesTogether) {
  // The second "김" avoids class 1 and makes class 2 two larger; headcount
  // balancing moves it, the first movable student of class 2, back to class 1.
  auto students = roster({{"김", 50}, {"김", 50}, {"X", 50}, {"Y", 50}});
  const char* join = R"([{"그룹":1,"반":1,"번호":1,"이름":"김"},
                         {"그룹":2,"반":1,"번호":3,"이름":"X"},{"그룹":2,"반":1,"번호":4,"이름":"Y"}])";
  // Headcount balancing is allowed to undo the name steering: both 김 end in class 1.
  EXPECT_EQ(run(students, 2, "[]", join).names, (Names{{"김", "김"}, {"X", "Y"}}));
}

TEST(RunAssignment, EqualScoresKeepRosterOrder) {
  auto students = roster({{"a", 50}, {"b", 60}, {"c", 50}, {"d", 60}});
  // The 60s come before the 50s and ties keep roster order, b before d and a before c.
  EXPECT_EQ(run(students, 2).names, (Names{{"b", "a"}, {"d", "c"}}));
}

TEST(RunAssignment, EmptyClassStopsScoreBalancing) {
  // The only placeable student leaves class 2 empty (average 0): the spread
  // stays above 15 and no pass finds a partner.
  auto students = roster({{"a", 80}});
  EXPECT_EQ(run(students, 2).names, (Names{{"a"}, {}}));
}

// The running sums of score balancing give the same averages as exact_mean
// over the members, while members come and go; values from subnormal to huge,
// with cancellation and ties at the rounding boundary.
TEST(ClassSums, MeanEqualsExactMeanOfTheMembers) {
  std::vector<double> scores = {0.1,   0.2,    0.3,     85.3,   90.5,    -0.0, 0,
                                1e300, -1e300, 1e-300,  5e-324, -3e-320, 1e16, 1,
                                2.5,   1.5,    1 / 3.0, -72.65, 0.45,    7e22, -7e22};
  // Fixed seed 11, 2000 trials of eight random adds or removals on class 1; an index may be added
  // more than once, so members can repeat.
  std::mt19937 rng(11);
  for (int trial = 0; trial < 2000; ++trial) {
    ClassSums sums(scores, 2);
    std::vector<double> members;
    std::vector<size_t> in_class;
    for (int step = 0; step < 8; ++step) {
      if (!in_class.empty() && rng() % 3 == 0) {
        size_t at = rng() % in_class.size();
        sums.remove(1, in_class[at]);
        in_class.erase(in_class.begin() + at);
      } else {
        size_t student = rng() % scores.size();
        sums.add(1, student);
        in_class.push_back(student);
      }
      members.clear();
      for (size_t s : in_class) members.push_back(scores[s]);
      double expected = members.empty() ? 0.0 : exact_mean(members);
      // Exact equality, with no tolerance, across every intermediate membership.
      ASSERT_EQ(sums.mean(1), expected) << "trial " << trial << " step " << step;
      // The sign check also tells -0.0 from 0.0, which == alone would not.
      ASSERT_EQ(std::signbit(sums.mean(1)), std::signbit(expected));
    }
    // Class 0 is never touched, so its empty mean must read 0.0.
    EXPECT_EQ(sums.mean(0), 0.0);
  }
}

}  // namespace
}  // namespace hakgeup
