/*
 * Converts JSON values to 64-bit integers. whole_number accepts only integer JSON that fits
 * int64_t. safe_whole_number narrows that to ±(2^53−1), the range a double holds exactly.
 * to_whole_number also truncates decimals, maps true and false to 1 and 0, and parses text,
 * throwing std::invalid_argument with the value's dump otherwise.
 */
#include "app/state/whole_number.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace hakgeup {
namespace {

constexpr int64_t MAX_SAFE_WHOLE = (int64_t{1} << 53) - 1;

[[noreturn]] void fail_conversion(const Json& value) {
  throw std::invalid_argument("정수로 바꿀 수 없는 값입니다: " + value.dump());
}

int64_t text_to_whole_number(const Json& value) {
  std::string_view text = trim(value.get_ref<const std::string&>());
  // from_chars rejects a leading '+', so it is stripped here; "+-5" is refused rather than read as
  // a negative.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) fail_conversion(value);
  }
  int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // An empty view covers blank text and a lone "+"; the end check refuses "12abc" and "1.5".
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    fail_conversion(value);
  }
  return number;
}

int64_t decimal_to_whole_number(const Json& value) {
  // trunc goes toward zero: 2.9 gives 2 and -2.9 gives -2.
  const double d = std::trunc(value.get<double>());
  // Every finite double in [-2^63, 2^63) fits; NaN fails both comparisons.
  if (!(d >= -0x1p63 && d < 0x1p63)) fail_conversion(value);
  return static_cast<int64_t>(d);
}

}  // namespace

std::optional<int64_t> whole_number(const Json& value) {
  if (value.is_number_unsigned()) {
    const uint64_t u = value.get<uint64_t>();
    // An unsigned value such as 2^63 is above INT64_MAX and falls through to nullopt.
    if (u <= static_cast<uint64_t>(INT64_MAX)) return static_cast<int64_t>(u);
  } else if (value.is_number_integer()) {
    return value.get<int64_t>();
  }
  return std::nullopt;
}

std::optional<int64_t> safe_whole_number(const Json& value) {
  const std::optional<int64_t> whole = whole_number(value);
  if (whole && *whole >= -MAX_SAFE_WHOLE && *whole <= MAX_SAFE_WHOLE) return whole;
  return std::nullopt;
}

int64_t to_whole_number(const Json& value) {
  switch (value.type()) {
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      if (const auto whole = whole_number(value)) return *whole;
      // fail_conversion never returns, so control never falls into the decimal case.
      fail_conversion(value);
    case Json::value_t::number_float:
      return decimal_to_whole_number(value);
    case Json::value_t::boolean:
      return value.get<bool>() ? 1 : 0;
    case Json::value_t::string:
      return text_to_whole_number(value);
    default:
      fail_conversion(value);
  }
}

}  // namespace hakgeup
