// Cell values: member lookup, value text and trimmed text.
#include "core/value.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace hakgeup {

namespace {

using Bytes = const unsigned char*;

// Byte length of the white-space character that starts at p (0 when there is none).
size_t space_length_at(Bytes p, size_t available) {
  const unsigned char c = p[0];
  // Single-byte white space is 0x09..0x0D and 0x1C..0x20, which also covers the ASCII space; p[0]
  // is read unchecked, so callers pass at least one byte.
  if ((c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20)) return 1;
  // U+0085 and U+00A0 are the only white space starting with 0xC2 (C2 85, C2 A0).
  if (available >= 2 && c == 0xC2) return (p[1] == 0x85 || p[1] == 0xA0) ? 2 : 0;
  // The checks below read p[1] and p[2], so fewer than three bytes rules them out.
  if (available < 3) return 0;
  if (c == 0xE1) return (p[1] == 0x9A && p[2] == 0x80) ? 3 : 0;  // U+1680
  if (c == 0xE3) return (p[1] == 0x80 && p[2] == 0x80) ? 3 : 0;  // U+3000
  if (c != 0xE2) return 0;
  if (p[1] == 0x80) {  // U+2000..U+200A, U+2028, U+2029, U+202F
    const unsigned char t = p[2];
    return (t >= 0x80 && t <= 0x8A) || t == 0xA8 || t == 0xA9 || t == 0xAF ? 3 : 0;
  }
  return (p[1] == 0x81 && p[2] == 0x9F) ? 3 : 0;  // U+205F
}

// Byte length of the white-space character that ends the text (0 when there is none).
// A lead byte never occurs inside a character, so the candidates are exact.
size_t trailing_space_length(std::string_view s) {
  const auto* p = reinterpret_cast<Bytes>(s.data());
  const size_t n = s.size();
  // Each candidate gets exactly its own length as the available count, so a match must end at the
  // last byte; "a\xC2\xA0" matches at n-2 and gives 2. s must not be empty, because the first test
  // reads its last byte.
  if (space_length_at(p + n - 1, 1) == 1) return 1;
  if (n >= 2 && space_length_at(p + n - 2, 2) == 2) return 2;
  if (n >= 3 && space_length_at(p + n - 3, 3) == 3) return 3;
  return 0;
}

template <typename Integer>
void append_integer(std::string& out, Integer i) {
  // Any 64-bit integer takes at most 20 characters with its sign, so 24 bytes always suffice.
  char buf[24];
  const auto result = std::to_chars(buf, buf + sizeof buf, i);
  out.append(buf, result.ptr);
}

void append_value_text(std::string& out, const Json& v) {
  switch (v.type()) {
    case Json::value_t::string:
      out += v.get_ref<const std::string&>();
      break;
    case Json::value_t::number_integer:
      append_integer(out, v.get<std::int64_t>());
      break;
    case Json::value_t::number_unsigned:
      append_integer(out, v.get<std::uint64_t>());
      break;
    case Json::value_t::number_float:
      append_decimal_text(out, v.get<double>());
      break;
    case Json::value_t::boolean:
      out += v.get<bool>() ? "True" : "False";
      break;
    case Json::value_t::array:
    case Json::value_t::object:
      // An indent of -1 gives compact JSON, and the replace handler puts U+FFFD in place of
      // invalid UTF-8 instead of throwing.
      out += v.dump(-1, ' ', false, Json::error_handler_t::replace);
      break;
    default:  // null (and the unused binary/discarded kinds)
      break;
  }
}

}  // namespace

const Json* field(const Json& record, std::string_view key) {
  if (!record.is_object()) return nullptr;
  // A linear scan over the ordered members returns the first member whose key matches.
  for (const auto& member : record.get_ref<const Json::object_t&>()) {
    if (member.first == key) return &member.second;
  }
  return nullptr;
}

bool is_list_of_objects(const Json& v) {
  // An empty array counts as a list of records, since all_of over no items is true.
  return v.is_array() &&
         std::all_of(v.begin(), v.end(), [](const Json& item) { return item.is_object(); });
}

void append_decimal_text(std::string& out, double d) {
  if (std::isnan(d)) {
    out += "nan";
    return;
  }
  if (std::isinf(d)) {
    out += d < 0 ? "-inf" : "inf";
    return;
  }
  // Shortest round-trip digits in scientific form: [-]D[.DDD]e(+|-)XX
  char sci[32];
  // Without a precision, to_chars gives the shortest digits that read back to d: 95.0 becomes
  // "9.5e+01", and -0.0 becomes "-0e+00".
  const char* sci_end = std::to_chars(sci, sci + sizeof sci, d, std::chars_format::scientific).ptr;
  const char* p = sci;
  if (*p == '-') out += *p++;
  // A shortest round-trip double has at most 17 significant digits, so 24 bytes hold them.
  char digits[24];
  int digit_count = 0;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits[digit_count++] = *p;
  }
  ++p;  // 'e'
  // to_chars always writes a sign after 'e', and from_chars rejects '+', so the sign is read here
  // and only the digits are parsed.
  const bool negative_exponent = *p++ == '-';
  int exponent = 0;
  std::from_chars(p, sci_end, exponent);
  if (negative_exponent) exponent = -exponent;

  if (exponent < -4 || exponent >= 16) {
    out += digits[0];
    if (digit_count > 1) {
      out += '.';
      out.append(digits + 1, digit_count - 1);
    }
    out += negative_exponent ? "e-" : "e+";
    // The exponent keeps at least two digits, giving 1e-05 rather than 1e-5.
    if (exponent > -10 && exponent < 10) out += '0';
    append_integer(out, std::abs(exponent));
  } else if (exponent >= 0) {
    // The point goes after exponent+1 digits, padded with zeros when too few: "95" with exponent 1
    // gives "95.0", and "12" with exponent 3 gives "1200.0".
    const int whole_digits = exponent + 1;
    const int taken = std::min(whole_digits, digit_count);
    out.append(digits, taken);
    out.append(whole_digits - taken, '0');
    out += '.';
    if (digit_count > whole_digits) {
      out.append(digits + whole_digits, digit_count - whole_digits);
    } else {
      out += '0';
    }
  } else {
    // For exponents -1..-4, "0." is followed by -exponent-1 zeros: "15" with exponent -3 gives
    // "0.0015".
    out += "0.";
    out.append(-exponent - 1, '0');
    out.append(digits, digit_count);
  }
}

std::string decimal_text(double d) {
  std::string out;
  append_decimal_text(out, d);
  return out;
}

std::string value_text(const Json& v) {
  std::string out;
  append_value_text(out, v);
  return out;
}

std::string_view value_text_view(const Json& v, std::string& buffer) {
  // The view then points into v's own string, so it is valid only while v lives unchanged;
  // otherwise it points into buffer.
  if (v.is_string()) return v.get_ref<const std::string&>();
  buffer.clear();
  append_value_text(buffer, v);
  return buffer;
}

std::string_view trim(std::string_view utf8) {
  const auto* p = reinterpret_cast<Bytes>(utf8.data());
  size_t begin = 0;
  // The remaining byte count is passed along, so the multi-byte checks never read past the end.
  while (begin < utf8.size()) {
    const size_t length = space_length_at(p + begin, utf8.size() - begin);
    if (length == 0) break;
    begin += length;
  }
  std::string_view rest = utf8.substr(begin);
  // The loop stops when the text is empty, which trailing_space_length needs.
  while (!rest.empty()) {
    const size_t length = trailing_space_length(rest);
    if (length == 0) break;
    rest.remove_suffix(length);
  }
  return rest;
}

std::string trimmed_text(const Json& v) {
  std::string buffer;
  // The view refers to buffer or v, so the copy is made while both still live.
  return std::string(trim(value_text_view(v, buffer)));
}

std::string text_or_empty(const Json& record, std::string_view key) {
  const Json* value = field(record, key);
  // Both a missing member and a null member give an empty string.
  return value ? value_text(*value) : std::string();
}

}  // namespace hakgeup
