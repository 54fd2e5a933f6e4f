// Whole numbers from request bodies and state files.
#include "app/state/whole_number.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace hakgeup {
namespace {

TEST(ToWholeNumber, ConvertsNumbersTruthValuesAndDigitTexts) {
  const std::vector<std::pair<Json, int64_t>> cases = {
      {Json(5), 5},
      {Json(-3), -3},
      {Json(900.7), 900},
      {Json(-3.7), -3},
      {Json(-0.0), 0},
      {Json(true), 1},
      {Json(false), 0},
      {Json(" 12 "), 12},
      {Json("\t-8\n"), -8},
      {Json("+7"), 7},
      {Json("0042"), 42},
      {Json(std::numeric_limits<int64_t>::max()), std::numeric_limits<int64_t>::max()},
      {Json(uint64_t{9223372036854775807u}), std::numeric_limits<int64_t>::max()},
  };
  for (const auto& [value, expected] : cases) {
    // The streamed dump names the failing input.
    EXPECT_EQ(to_whole_number(value), expected) << value.dump();
  }
}

// int64 max as uint64 is accepted above, but the largest uint64 lies beyond int64 and is refused,
// like 1e300, NaN and infinity.
TEST(ToWholeNumber, RefusesEverythingElse) {
  const std::vector<Json> cases = {
      Json(nullptr),
      Json::array({1}),
      Json::object({{"x", 1}}),
      Json("1.5"),
      Json("12px"),
      Json("word"),
      Json(""),
      Json("   "),
      Json("+-1"),
      Json("--1"),
      Json("1 2"),
      Json("99999999999999999999"),
      Json(std::nan("")),
      Json(std::numeric_limits<double>::infinity()),
      Json(1e300),
      Json(uint64_t{18446744073709551615u}),
  };
  for (const Json& value : cases) {
    // Refusal must be std::invalid_argument specifically.
    EXPECT_THROW(to_whole_number(value), std::invalid_argument) << value.dump();
  }
}

}  // namespace
}  // namespace hakgeup
