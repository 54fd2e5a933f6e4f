/*
 * Tests build_result, which sorts each class's records by name in place and returns an object with
 * stats, list and classes in that order. Each stats row gives the class count, the 남 and 여 counts,
 * and the one-decimal mean and standard deviation. Each list row renumbers students from 1 in name
 * order and keeps the former 반 and 번호 as value text, and classes holds the names.
 */
#include "core/result.hpp"
#include "records.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hakgeup {
namespace {

using testing::rec;

// The expected key order is not alphabetical, so it holds only if Json keeps insertion order.
std::vector<std::string> keys_of(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

TEST(BuildResult, WorkedExample) {
  Record kim = rec(R"({"반":1,"번호":1,"이름":"김철수","성별":"남","성적":90.5})");
  Record lee = rec(R"({"반":1,"번호":2,"이름":"이영희","성별":"여","성적":95.0})");
  Record park = rec(R"({"반":1,"번호":3,"이름":"박민수","성별":"남","성적":88.0})");
  Classes classes = {{kim, lee, park}};

  Json result = build_result(classes);

  EXPECT_EQ(classes, (Classes{{kim, park, lee}}));
  EXPECT_EQ(keys_of(result), (std::vector<std::string>{"stats", "list", "classes"}));
  // The mean is 273.5 / 3 = 91.17, shown as 91.2. The deviations -0.67, 3.83 and -3.17 square to
  // 25.17, which over 2 is 12.58, with root 3.55, shown as 3.5.
  EXPECT_EQ(
      result["stats"].dump(),
      Json::parse(R"([{"학급":"1반","총원":3,"남":2,"여":1,"평균":91.2,"표준편차":3.5}])").dump());
  // Numbers follow the name order, so 박민수 becomes 2 while 기존번호 keeps the old 3.
  EXPECT_EQ(result["list"].dump(), Json::parse(R"([
      {"배정학급":"1반","번호":1,"이름":"김철수","성별":"남","성적":90.5,"기존반":"1","기존번호":"1"},
      {"배정학급":"1반","번호":2,"이름":"박민수","성별":"남","성적":88.0,"기존반":"1","기존번호":"3"},
      {"배정학급":"1반","번호":3,"이름":"이영희","성별":"여","성적":95.0,"기존반":"1","기존번호":"2"}])")
                                       .dump());
  EXPECT_EQ(result["classes"], Json::parse(R"([["김철수","박민수","이영희"]])"));
}

// Statistics rows keep the kinds of their numbers: the dump shows "0" for the
// whole number 0 and "85.0" for a decimal.
TEST(BuildResult, StatisticsRowsKeepKinds) {
  struct Case {
    const char* what;
    std::vector<const char*> members;
    const char* stats;
  };
  // An empty class has the whole number 0 for both figures, and one student has the whole number 0
  // for the deviation. Any gender other than 남 counts as 여, and scores 90, 1, 80.5, 0 and 70
  // average 48.3. With an absent score, 0 and 90.5 average exactly 45.25, and the half goes to the
  // even digit, 45.2.
  std::vector<Case> cases = {
      {"empty class", {}, R"({"학급":"1반","총원":0,"남":0,"여":0,"평균":0,"표준편차":0})"},
      {"one student",
       {R"({"이름":"가","성별":"남","성적":85})"},
       R"({"학급":"1반","총원":1,"남":1,"여":0,"평균":85.0,"표준편차":0})"},
      {"every other gender counts as 여",
       {R"({"이름":"가","성별":"여 ","성적":"90"})", R"({"이름":"나","성별":"F","성적":true})",
        R"({"이름":"다","성별":1,"성적":" 80.5 "})", R"({"이름":"라","성별":"","성적":0})",
        R"({"이름":"마","성적":70})"},
       R"({"학급":"1반","총원":5,"남":0,"여":5,"평균":48.3,"표준편차":44.2})"},
      {"absent score counts 0",
       {R"({"이름":"가","성별":"남"})", R"({"이름":"나","성별":"남","성적":90.5})"},
       R"({"학급":"1반","총원":2,"남":2,"여":0,"평균":45.2,"표준편차":64.0})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Classes classes(1);
    for (const char* m : c.members) classes[0].push_back(rec(m));
    EXPECT_EQ(build_result(classes)["stats"][0].dump(), Json::parse(c.stats).dump());
  }
}

TEST(BuildResult, ResultRowsShowStoredAndTextValues) {
  Classes classes = {{},
                     {rec(R"({"반":3.0,"번호":"07","이름":"가","성별":"남","성적":90})"),
                      rec(R"({"이름":"나","기타":"x"})")}};
  Json result = build_result(classes);
  // 기존반 is the value text "3.0" of the stored 3.0, not its normal form. Missing fields give empty
  // text and a score of 0.0, and the class label 2반 comes from position.
  EXPECT_EQ(result["list"].dump(), Json::parse(R"([
      {"배정학급":"2반","번호":1,"이름":"가","성별":"남","성적":90.0,"기존반":"3.0","기존번호":"07"},
      {"배정학급":"2반","번호":2,"이름":"나","성별":"","성적":0.0,"기존반":"","기존번호":""}])")
                                       .dump());
  EXPECT_EQ(result["classes"], Json::parse(R"([[],["가","나"]])"));
}

TEST(BuildResult, NameOrderIsStableAndRepeatable) {
  Record first = rec(R"({"반":1,"번호":1,"이름":"박민수","성적":1})");
  Record second = rec(R"({"반":1,"번호":2,"이름":"박민수","성적":2})");
  Record spaced = rec(R"({"이름":" 박민수","성적":3})");
  Record nameless = rec(R"({"성적":4})");
  Record kim = rec(R"({"이름":"김철수","성적":5})");
  Classes classes = {{first, kim, second, spaced, nameless}};

  Json once = build_result(classes);
  Classes after_once = classes;
  Json twice = build_result(classes);

  // The nameless record comes first, then the spaced name, then 김철수 and the two 박민수 in their input
  // order; a second run leaves both the order and the output the same.
  EXPECT_EQ(after_once, (Classes{{nameless, spaced, kim, first, second}}));
  EXPECT_EQ(classes, after_once);
  EXPECT_EQ(once, twice);
  // first sits fourth and is renumbered 4, keeping 기존번호 "1".
  EXPECT_EQ(once["list"][3]["기존번호"], "1");
  EXPECT_EQ(once["list"][3]["번호"], 4);
  EXPECT_EQ(once["list"][4]["기존번호"], "2");
  EXPECT_EQ(once["classes"][0][0], "");
}

TEST(BuildResult, NoClassesGiveEmptyLists) {
  Classes classes;
  EXPECT_EQ(build_result(classes).dump(), R"({"stats":[],"list":[],"classes":[]})");
}

TEST(BuildResult, ScoreThatIsNoNumberFailsAndKeepsMembers) {
  Record good = rec(R"({"이름":"나","성적":1})");
  Record bad = rec(R"({"이름":"가","성적":"없음"})");
  Classes classes = {{bad, good}};
  EXPECT_THROW(build_result(classes), UserError);
  EXPECT_EQ(classes, (Classes{{bad, good}}));
}

}  // namespace
}  // namespace hakgeup
