// Score value, score and name order, exact mean, sample standard deviation and
// one-decimal rounding.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "core/numeric.hpp"
#include "core/scaled_values.hpp"
#include "records.hpp"

namespace hakgeup {
namespace {

using testing::names_of;

// A record holding only a name and a score, for the ordering and score tests.
Record student(const char* name, Json score) {
  return std::make_shared<const Json>(Json{{"이름", name}, {"성적", std::move(score)}});
}

TEST(ScoreValue, ReadsEveryKindOfScore) {
  const struct {
    // score_value reads stored numbers, booleans as 1 or 0, and numeric text after trimming, with
    // full-width digits, underscores and exponents; integers beyond double precision become the
    // nearest double.
    Json score;
    double value;
  } cases[] = {
      {90, 90.0},   {90.5, 90.5},    {" 85.5 ", 85.5}, {"\uff19\uff10", 90.0},
      {true, 1.0},  {false, 0.0},    {"1_00", 100.0},  {9007199254740993, 9007199254740992.0},
      {-0.0, -0.0}, {"-3e1", -30.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(score_value(Json{{"성적", c.score}}), c.value) << c.score.dump();
  }
  // A record without 성적 reads as 0 rather than failing.
  EXPECT_EQ(score_value(Json{{"이름", "김철수"}}), 0.0);
}

TEST(ScoreValue, NonNumbersAreErrorsNamingTheValue) {
  const double inf = std::numeric_limits<double>::infinity();
  // Empty or word text, null, arrays, and anything NaN or infinite are refused, and the message
  // must quote the value text in single quotes.
  const Json bad[] = {"",
                      "  ",
                      "결시",
                      "85점",
                      nullptr,
                      Json::array(),
                      "nan",
                      "inf",
                      "1e999",
                      inf,
                      std::numeric_limits<double>::quiet_NaN()};
  for (const Json& score : bad) {
    try {
      score_value(Json{{"성적", score}});
      ADD_FAILURE() << score.dump() << " read as a score";
    } catch (const UserError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("'" + value_text(score) + "'"), std::string::npos) << message;
    }
  }
}

TEST(ScoreOrder, DescendingAndStable) {
  // Descending by value: a, c and e all read as 80 and keep their input order, and f's true reads
  // as 1, so f comes last.
  std::vector<Record> records = {student("a", 80), student("b", 90.0), student("c", "80"),
                                 student("d", 95), student("e", 80.0), student("f", true)};
  sort_by_score(records);
  EXPECT_EQ(names_of(records), (std::vector<std::string>{"d", "b", "a", "c", "e", "f"}));

  std::vector<Record> with_word = {student("a", 80), student("b", "결시"), student("c", 90)};
  const std::vector<Record> before = with_word;
  EXPECT_THROW(sort_by_score(with_word), UserError);
  // A refused score must leave the list exactly as it was, not half sorted.
  EXPECT_EQ(with_word, before);
}

TEST(NameOrder, CodePointOrderOfTheUntrimmedValueText) {
  // Names compare by code point of their untrimmed value text. A missing name is empty and comes
  // first, and a leading space sorts before digits. The number 12 compares as "12", and U+1F600
  // sorts after U+FFE6.
  ClassList records = {student("이영희", 1), student("김철수", 2), student(" 박민수", 3),
                       student("박민수", 4), student("김철", 5),   student("이영희", 6)};
  records.push_back(std::make_shared<const Json>(Json{{"성적", 7}}));  // no name
  records.push_back(std::make_shared<const Json>(Json{{"이름", 12}}));
  records.push_back(std::make_shared<const Json>(Json{{"이름", "\U0001F600"}}));
  records.push_back(std::make_shared<const Json>(Json{{"이름", "\uffe6"}}));
  sort_by_name(records);
  EXPECT_EQ(names_of(records),
            (std::vector<std::string>{"", " 박민수", "12", "김철", "김철수", "박민수", "이영희",
                                      "이영희", "\uffe6", "\U0001F600"}));
  EXPECT_EQ(records[6]->at("성적"), 1);  // equal names keep their order
}

TEST(ExactMean, OneRoundingOfTheExactQuotient) {
  // The mean is the exact sum over the count with one rounding. In doubles 1e308 + 1e308 overflows
  // and 1e16 + 1 loses the 1, yet both cases here give the exact quotient.
  const struct {
    std::vector<double> values;
    double mean;
  } cases[] = {
      {{0.1, 0.2, 0.3}, 0.2},
      {{90.5, 88.0}, 89.25},
      {{85.0}, 85.0},
      {{1e308, 1e308, -1e308}, 1e308 / 3},
      {{1e16, 1.0, -1e16}, 1.0 / 3},
      {{0.1, 0.1, 0.1}, 0.1},
      {{-2.5, -3.5}, -3.0},
      {{5e-324, 5e-324, 5e-324, 0.0}, 5e-324},  // 3/4 of the least subnormal rounds up
      {{70, 80, 90, 100}, 85.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(exact_mean(c.values), c.mean) << c.values.size() << " values from " << c.values[0];
  }
}

TEST(ToMpz, KeepsEverySixtyFourBitValue) {
  // gmpxx's own conversion goes through long, 32 bits on Windows.
  for (const std::int64_t n :
       {std::int64_t{0}, std::int64_t{-1}, std::int64_t{1} << 31, (std::int64_t{1} << 53) - 1,
        -(std::int64_t{1} << 53), std::numeric_limits<std::int64_t>::max(),
        std::numeric_limits<std::int64_t>::min()}) {
    EXPECT_EQ(to_mpz(n).get_str(), std::to_string(n));
  }
}

TEST(SampleStdev, CorrectlyRoundedRootOfTheExactVariance) {
  // The divisor is n - 1: for 90.5 and 88.0 the mean is 89.25, the squared deviations sum to
  // 3.125, and its root is 1.7677669529663689.
  const struct {
    std::vector<double> values;
    double stdev;
  } cases[] = {
      {{90.5, 88.0}, 1.7677669529663689},
      {{80, 80, 80}, 0.0},
      {{1, 2, 3, 4}, 1.2909944487358056},
      {{0.1, 0.2, 0.3}, 0.09999999999999999},
      {{1e16, 1e16 + 2}, 1.4142135623730951},
      {{72.3, 88.15, 91.0, 65.5, 100.0}, 14.137733198784026},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sample_stdev(c.values), c.stdev) << c.values.size() << " values from " << c.values[0];
  }
}

TEST(Round1, ExactHalvesGoToTheEvenDigit) {
  // Rounds the stored binary value, so only exact halves go to the even digit: 0.25 gives 0.2. But
  // 0.45 is stored just above 0.45 and gives 0.5, and 0.15 is stored just below and gives 0.1.
  const struct {
    double x;
    double rounded;
  } cases[] = {
      {0.25, 0.2},
      {0.75, 0.8},
      {0.45, 0.5},
      {0.35, 0.3},
      {72.65, 72.7},
      {85.35, 85.3},
      {89.25, 89.2},
      {1.7677669529663689, 1.8},
      {-0.25, -0.2},
      {-72.65, -72.7},
      {95.0, 95.0},
      {0.04, 0.0},
      {1e300, 1e300},
      {2251799813685248.5, 2251799813685248.5},
      {1234567890123.45, 1234567890123.4},
      {0.05, 0.1},
      {0.15, 0.1},
      {5e-324, 0.0},
  };
  for (const auto& c : cases) EXPECT_EQ(round1(c.x), c.rounded) << c.x;
  // -0.04 rounds to zero but keeps its minus sign.
  EXPECT_TRUE(std::signbit(round1(-0.04)));
  EXPECT_TRUE(std::isnan(round1(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
}  // namespace hakgeup
