// Value text, trimmed text and number reading of cell values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/number_reading.hpp"
#include "core/value.hpp"

namespace hakgeup {
namespace {

TEST(ValueText, EveryKindAsTeachersSeeIt) {
  // Whole-valued doubles keep ".0", and exponent form is used below 1e-4 and from 1e16 up. Digits
  // are the shortest that read back, as 0.1 + 0.2 shows, and integers keep every digit.
  const struct {
    Json value;
    const char* text;
  } cases[] = {
      {"김철수", "김철수"},
      {" 3반 ", " 3반 "},
      {90, "90"},
      {-5, "-5"},
      {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
      {90.5, "90.5"},
      {95.0, "95.0"},
      {0.0001, "0.0001"},
      {0.00012, "0.00012"},
      {0.00001, "1e-05"},
      {1e16, "1e+16"},
      {1.5e16, "1.5e+16"},
      {1e15, "1000000000000000.0"},
      {9999999999999998.0, "9999999999999998.0"},
      {1e100, "1e+100"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {5e-324, "5e-324"},
      {-0.0, "-0.0"},
      {0.0, "0.0"},
      {-2.5, "-2.5"},
      {0.1 + 0.2, "0.30000000000000004"},
      {123456.789, "123456.789"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
      {true, "True"},
      {false, "False"},
      {nullptr, ""},
      {Json::array({1, "a", 2.0}), "[1,\"a\",2.0]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(value_text(c.value), c.text) << c.value.dump();
    std::string buffer;
    // The view form must agree with value_text in every case.
    EXPECT_EQ(value_text_view(c.value, buffer), c.text);
  }
}

TEST(TrimmedText, RemovesExactlyTheWhiteSpaceSet) {
  // The removed set is tab through carriage return, 0x1C, 0x1F, space, and the listed Unicode
  // spaces and separators. Each is padded once on the left and twice on the right.
  const char* spaces[] = {"\t",     "\n",     "\v",     "\f",     "\r",     "\x1c",
                          "\x1f",   " ",      "\u0085", "\u00a0", "\u1680", "\u2000",
                          "\u200a", "\u2028", "\u2029", "\u202f", "\u205f", "\u3000"};
  for (const char* space : spaces) {
    const std::string padded = std::string(space) + "이 름" + space + space;
    EXPECT_EQ(trim(padded), "이 름") << "U+" << std::hex << static_cast<int>(space[0]);
  }
  // These format and punctuation characters are not white space, so trim keeps them.
  const char* kept[] = {"\u200b", "\ufeff", "\u3001", "\u2030", "\u200c"};
  for (const char* other : kept) {
    const std::string padded = std::string(other) + "a" + other;
    EXPECT_EQ(trim(padded), padded);
  }
  // Text made of spaces alone trims to empty.
  EXPECT_EQ(trim(" \u3000 "), "");
  EXPECT_EQ(trim(""), "");
  EXPECT_EQ(trimmed_text(Json(" 85.5 ")), "85.5");
  EXPECT_EQ(trimmed_text(Json(3)), "3");
}

TEST(ReadNumber, DecimalsInEveryScriptAndTheWordsInfAndNan) {
  const double inf = std::numeric_limits<double>::infinity();
  // Accepted are a sign, digits of any decimal script, a point with digits on at least one side,
  // an exponent, underscores only between digits, and inf, infinity or nan in any case. Results
  // are nearest doubles, with the halfway point to 5e-324 near 2.47e-324, so 2e-324 drops to 0 and
  // 3e-324 rounds up to 5e-324.
  const struct {
    const char* text;
    double value;
  } numbers[] = {
      {"3", 3},
      {" 85.5 ", 85.5},
      {"\u3000７\u3000", 7},
      {"+3", 3},
      {"-2.5", -2.5},
      {"1.", 1},
      {".5", 0.5},
      {"1.e2", 100},
      {"1e3", 1000},
      {"1E-2", 0.01},
      {"2.5e+1", 25},
      {"1_000", 1000},
      {"1_0.2_5", 10.25},
      {"1e1_0", 1e10},
      {"\uff13", 3},         // full-width
      {"\u0663\u0662", 32},  // Arabic-Indic
      {"\u0967\u0966", 10},  // Devanagari
      {"\U0001D7D9", 1},     // mathematical double-struck one
      {"0.1", 0.1},
      {"1e999", inf},
      {"-1e999", -inf},
      {"1e-999", 0},
      {"2e-324", 0},
      {"3e-324", 5e-324},
      {"inf", inf},
      {"-Infinity", -inf},
      {"+INF", inf},
      {"00012", 12},
      {"9007199254740993", 9007199254740992.0},  // nearest double, ties to even
  };
  for (const auto& n : numbers) {
    const auto read = read_number(n.text);
    ASSERT_TRUE(read.has_value()) << n.text;
    EXPECT_EQ(*read, n.value) << n.text;
  }
  for (const char* nan : {"nan", "NaN", "-nan", " nAn "}) {
    const auto read = read_number(nan);
    ASSERT_TRUE(read.has_value()) << nan;
    EXPECT_TRUE(std::isnan(*read)) << nan;
  }
  // Refused are underscores at an end, doubled, or next to a point or exponent, as well as hex,
  // grouped digits, superscripts, invisible characters, two points, and words that only start like
  // inf or nan.
  const char* not_numbers[] = {
      "",    " ",     "abc",   "3반",  "1__0",  "_1",      "1_",      "1_.5",   "1._5",   ".",
      "+",   "-",     "e5",    "1e",   "1e+",   "0x10",    "1,000",   "1 000",  "12a",    "--1",
      "+-1", "1.2.3", "infin", "nana", "1e5.5", "\u200b1", "1\ufeff", "１.２.", "\u00b2", "1e_5",
  };
  for (const char* text : not_numbers) {
    EXPECT_FALSE(read_number(text).has_value()) << text;
  }
}

TEST(ParseDecimal, NearestDoubleAndRangeEnds) {
  // parse_decimal returns the nearest double of the exact decimal, so the printed form of 0.1 +
  // 0.2 reads back to the same double.
  EXPECT_EQ(parse_decimal("0.30000000000000004"), 0.1 + 0.2);
  EXPECT_EQ(parse_decimal("-1e400"), -std::numeric_limits<double>::infinity());
  // Underflow gives zero, and -1e-400 keeps its minus sign.
  EXPECT_EQ(parse_decimal("0.000000001e-320"), 0.0);
  EXPECT_TRUE(std::signbit(parse_decimal("-1e-400")));
  // The long digit string times 10^-330 is exactly 10^-292 and must round as that value.
  EXPECT_EQ(parse_decimal("100000000000000000000000000000000000000e-330"), 1e-292);
}

TEST(Field, FindsMembersOfObjectsOnly) {
  const Json record = {{"반", 1}, {"이름", "김철수"}};
  // field gives a pointer to the member, or null when the member is missing or the value is not an
  // object.
  ASSERT_NE(field(record, "이름"), nullptr);
  EXPECT_EQ(*field(record, "이름"), "김철수");
  EXPECT_EQ(field(record, "성적"), nullptr);
  EXPECT_EQ(field(Json::array({1}), "반"), nullptr);
}

}  // namespace
}  // namespace hakgeup
