#include "core/number_reading.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/unicode_digits.hpp"
#include "core/utf8.hpp"
#include "core/value.hpp"

namespace hakgeup {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool equals_ignoring_case(std::string_view text, std::string_view lower_word) {
  if (text.size() != lower_word.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
    if (c != lower_word[i]) return false;
  }
  return true;
}

// The text with every Unicode decimal digit replaced by its ASCII digit; nullopt when
// it holds any other character outside ASCII.
std::optional<std::string> with_ascii_digits(std::string_view utf8) {
  std::string ascii;
  ascii.reserve(utf8.size());
  for (size_t pos = 0; pos < utf8.size();) {
    if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
      ascii += utf8[pos++];
      continue;
    }
    const Utf8Char c = decode_utf8(utf8, pos);
    const int digit = c.length ? unicode_digit_value(c.code_point) : -1;
    if (digit < 0) return std::nullopt;
    ascii += static_cast<char>('0' + digit);
    pos += c.length;
  }
  return ascii;
}

// Copies a run of digits in which single "_" may stand between two digits, leaving the
// underscores out. Returns the number of digits copied, or -1 for a misplaced "_".
int copy_digits(std::string_view text, size_t& pos, std::string& out) {
  int count = 0;
  while (pos < text.size()) {
    if (is_digit(text[pos])) {
      out += text[pos++];
      ++count;
    } else if (text[pos] == '_' && count > 0 && pos + 1 < text.size() && is_digit(text[pos + 1])) {
      ++pos;
    } else {
      break;
    }
  }
  return pos < text.size() && text[pos] == '_' ? -1 : count;
}

// Whether a decimal text beyond the double range stands for a huge number (rather than
// a tiny one): the position of its first significant digit plus its exponent.
bool is_huge(std::string_view ascii) {
  const size_t e = ascii.find_first_of("eE");
  const std::string_view mantissa = ascii.substr(0, e);
  long long exponent = 0;
  if (e != std::string_view::npos) {
    size_t pos = e + 1;
    const bool negative = pos < ascii.size() && ascii[pos] == '-';
    if (pos < ascii.size() && (ascii[pos] == '-' || ascii[pos] == '+')) ++pos;
    for (; pos < ascii.size() && exponent < 1'000'000'000'000LL; ++pos) {
      exponent = exponent * 10 + (ascii[pos] - '0');
    }
    if (negative) exponent = -exponent;
  }
  const size_t point = std::min(mantissa.find('.'), mantissa.size());
  const size_t first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return false;
  const long long position = first < point ? static_cast<long long>(point - first)
                                           : -static_cast<long long>(first - point);
  return position + exponent > 0;
}

}  // namespace

double parse_decimal(std::string_view ascii) {
  double value = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  if (error == std::errc::result_out_of_range) {
    const bool negative = !ascii.empty() && ascii[0] == '-';
    value = is_huge(ascii) ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
  }
  return value;
}

std::optional<double> read_number(std::string_view utf8) {
  const auto ascii = with_ascii_digits(trim(utf8));
  if (!ascii) return std::nullopt;
  const std::string_view text = *ascii;
  size_t pos = 0;
  const bool negative = pos < text.size() && text[pos] == '-';
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) ++pos;

  const std::string_view word = text.substr(pos);
  if (equals_ignoring_case(word, "inf") || equals_ignoring_case(word, "infinity")) {
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  }
  if (equals_ignoring_case(word, "nan")) return std::numeric_limits<double>::quiet_NaN();

  std::string plain;  // the number without "+" and "_", as parse_decimal reads it
  plain.reserve(text.size());
  if (negative) plain += '-';
  int digits = copy_digits(text, pos, plain);
  if (digits < 0) return std::nullopt;
  if (pos < text.size() && text[pos] == '.') {
    plain += text[pos++];
    const int fraction_digits = copy_digits(text, pos, plain);
    if (fraction_digits < 0) return std::nullopt;
    digits += fraction_digits;
  }
  if (digits == 0) return std::nullopt;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    plain += text[pos++];
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) plain += text[pos++];
    if (copy_digits(text, pos, plain) <= 0) return std::nullopt;
  }
  if (pos != text.size()) return std::nullopt;
  return parse_decimal(plain);
}

}  // namespace hakgeup
