#include "core/class_figures.hpp"
#include "records.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hakgeup {
namespace {

using testing::rec;

Record student(const char* ban, const char* gender, double score) {
  Json record = Json::parse(R"({"번호":1,"이름":"가"})");
  record["반"] = Json::parse(ban);
  record["성별"] = gender;
  record["성적"] = score;
  return rec(std::move(record));
}

// "mix" of each class as "반:count/share", "-" for none.
std::vector<std::string> mixes(const ResultFigures& figures) {
  std::vector<std::string> texts;
  for (const ClassFigures& c : figures.classes) {
    const auto& mix = c.former_mix;
    texts.push_back(mix ? mix->former_class + ":" + std::to_string(mix->count) + "/" +
                              std::to_string(mix->share)
                        : "-");
  }
  return texts;
}

TEST(ClassFigures, GendersByTheAssignmentsRule) {
  const ResultFigures figures = result_figures(
      {{student("1", "남", 1), student("1", "여", 1), student("1", "남 ", 1), student("1", "F", 1)},
       {}});
  EXPECT_EQ(figures.classes[0].boys, 1);
  EXPECT_EQ(figures.classes[0].girls, 1);
  EXPECT_EQ(figures.classes[0].others, 2);
  EXPECT_EQ(figures.classes[1].boys + figures.classes[1].girls + figures.classes[1].others, 0);
}

// Former classes by the normal form of "반"; the share is the former class's
// students over all four classes divided by four, rounded up: 반 3 (3) and
// 반 2 (2), 반 4 and 반 5 (1) have 1, 반 1 (6) has 2.
TEST(ClassFigures, FormerMixByNormalFormAndEvenShare) {
  const auto s = [](const char* ban) { return student(ban, "남", 50); };
  const ResultFigures figures = result_figures({
      // 반 3 in three spellings: 3 against a share of 1; 반 1: 3 against 2.
      {s(R"("03")"), s("3.0"), s("3"), s("1"), s("1"), s("1")},
      // 반 2 (met first) and 반 1 both one above: the one with more students.
      {s("2"), s("2"), s("1"), s("1"), s("1")},
      // Equal in both: the first met.
      {s("4"), s("5")},
      // Nobody with a former class.
      {s(R"("")"), s("null")},
  });
  EXPECT_EQ(mixes(figures), (std::vector<std::string>{"3:3/1", "1:3/2", "4:1/1", "-"}));
}

// The page's chart and verification read one verdict: unrounded averages
// 80.04 and 65 lie 15.04 apart, beyond the limit, though both show 15.0.
TEST(ClassFigures, SpreadAndLimitFromUnroundedAverages) {
  const ResultFigures beyond =
      result_figures({{student("1", "남", 80.04)}, {student("1", "남", 65)}});
  EXPECT_TRUE(exceeds_limit(beyond.spread));
  EXPECT_EQ(one_decimal_text(beyond.spread.difference), "15.0");
  EXPECT_TRUE(beyond.classes[0].beyond_limit);
  EXPECT_FALSE(beyond.classes[1].beyond_limit);

  // Averages shown as 70.1 and 70.0 lie 0.02 apart: the spread is 0.0.
  const ResultFigures close =
      result_figures({{student("1", "남", 70.06)}, {student("1", "남", 70.04)}});
  EXPECT_EQ(one_decimal_text(close.spread.difference), "0.0");
  EXPECT_FALSE(exceeds_limit(close.spread));

  const ResultFigures empty = result_figures({{}, {}});
  EXPECT_EQ(one_decimal_text(empty.spread.difference), "0");
}

}  // namespace
}  // namespace hakgeup
