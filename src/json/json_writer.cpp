// Writing values as JSON text: the indented state-file form and the compact wire form.
#include "json/json_writer.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "core/utf8.hpp"

namespace hakgeup {

namespace {

constexpr char HEX_DIGITS[] = "0123456789abcdef";

void append_u_escape(std::string& out, unsigned unit) {
  const char escape[6] = {'\\',
                          'u',
                          HEX_DIGITS[unit >> 12 & 0xF],
                          HEX_DIGITS[unit >> 8 & 0xF],
                          HEX_DIGITS[unit >> 4 & 0xF],
                          HEX_DIGITS[unit & 0xF]};
  out.append(escape, sizeof escape);
}

// The escape of a byte that needs one in both forms, or nullptr when it stands for itself.
constexpr std::array<const char*, 128> short_escapes() {
  std::array<const char*, 128> table{};
  table['"'] = "\\\"";
  table['\\'] = "\\\\";
  table['\b'] = "\\b";
  table['\f'] = "\\f";
  table['\n'] = "\\n";
  table['\r'] = "\\r";
  table['\t'] = "\\t";
  return table;
}
constexpr std::array<const char*, 128> SHORT_ESCAPES = short_escapes();

// Bytes that the state form copies unchanged: everything but control characters, '"' and '\'.
constexpr std::array<bool, 256> plain_in_state() {
  std::array<bool, 256> table{};
  for (int c = 0x20; c < 256; ++c) table[c] = c != '"' && c != '\\';
  return table;
}
// Bytes that the wire form copies unchanged: printable ASCII but '"' and '\'.
constexpr std::array<bool, 256> plain_on_wire() {
  std::array<bool, 256> table{};
  for (int c = 0x20; c < 0x7F; ++c) table[c] = c != '"' && c != '\\';
  return table;
}
constexpr std::array<bool, 256> PLAIN_IN_STATE = plain_in_state();
constexpr std::array<bool, 256> PLAIN_ON_WIRE = plain_on_wire();

// An ASCII byte that is not plain: its short escape, else \u00XX.
void append_ascii_escape(std::string& out, unsigned char c) {
  if (c < 0x80 && SHORT_ESCAPES[c]) {
    out += SHORT_ESCAPES[c];
  } else {
    append_u_escape(out, c);
  }
}

void append_state_string(std::string& out, std::string_view s) {
  out += '"';
  size_t run_start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (PLAIN_IN_STATE[c]) continue;
    out.append(s.data() + run_start, i - run_start);
    append_ascii_escape(out, c);
    run_start = i + 1;
  }
  out.append(s.data() + run_start, s.size() - run_start);
  out += '"';
}

// Every character outside ASCII as \uXXXX of its UTF-16 code units. Bytes that are not
// UTF-8 (never produced by the reader) are written as U+FFFD.
void append_wire_string(std::string& out, std::string_view s) {
  out += '"';
  size_t i = 0;
  while (i < s.size()) {
    const size_t run_start = i;
    while (i < s.size() && PLAIN_ON_WIRE[static_cast<unsigned char>(s[i])]) ++i;
    out.append(s.data() + run_start, i - run_start);
    if (i == s.size()) break;
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      append_ascii_escape(out, c);
      ++i;
      continue;
    }
    const Utf8Char decoded = decode_utf8(s, i);
    const char32_t cp = decoded.length ? decoded.code_point : 0xFFFD;
    i += decoded.length ? decoded.length : 1;
    if (cp < 0x10000) {
      append_u_escape(out, cp);
    } else {
      append_u_escape(out, 0xD800 + ((cp - 0x10000) >> 10));
      append_u_escape(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  out += '"';
}

template <typename Integer>
void append_integer(std::string& out, Integer i) {
  char buf[24];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, i).ptr);
}

// Scalars other than text and decimals read the same in both forms.
void append_common_scalar(std::string& out, const Json& v) {
  switch (v.type()) {
    case Json::value_t::number_integer:
      return append_integer(out, v.get<std::int64_t>());
    case Json::value_t::number_unsigned:
      return append_integer(out, v.get<std::uint64_t>());
    case Json::value_t::boolean:
      out += v.get<bool>() ? "true" : "false";
      return;
    default:  // null (binary and discarded values never occur)
      out += "null";
      return;
  }
}

class WireWriter {
 public:
  explicit WireWriter(std::string& out) : out_(out) {}

  void write(const Json& v) {
    switch (v.type()) {
      case Json::value_t::object:
        return write_object(v.get_ref<const Json::object_t&>());
      case Json::value_t::array: {
        out_ += '[';
        bool first = true;
        for (const Json& element : v) {
          if (!first) out_ += ',';
          first = false;
          write(element);
        }
        out_ += ']';
        return;
      }
      case Json::value_t::string:
        return append_wire_string(out_, v.get_ref<const std::string&>());
      case Json::value_t::number_float: {
        // Strict readers (the page's JSON.parse) refuse NaN and Infinity.
        const double d = v.get<double>();
        if (std::isfinite(d)) return append_decimal_text(out_, d);
        out_ += "null";
        return;
      }
      default:
        return append_common_scalar(out_, v);
    }
  }

 private:
  using Member = Json::object_t::value_type;

  // Members are sorted in a stretch of one shared buffer, so no object allocates.
  void write_object(const Json::object_t& members) {
    const size_t base = sorted_.size();
    for (const Member& m : members) sorted_.push_back(&m);
    // Byte order of UTF-8 texts is code point order.
    std::sort(sorted_.begin() + base, sorted_.end(),
              [](const Member* a, const Member* b) { return a->first < b->first; });
    out_ += '{';
    for (size_t i = base; i < base + members.size(); ++i) {
      if (i != base) out_ += ',';
      const Member* m = sorted_[i];
      append_wire_string(out_, m->first);
      out_ += ':';
      write(m->second);
    }
    out_ += '}';
    sorted_.resize(base);
  }

  std::string& out_;
  std::vector<const Member*> sorted_;
};

}  // namespace

void append_state_member_name(std::string& out, std::string_view name) {
  append_state_string(out, name);
  out += ": ";
}

void append_state_text(std::string& out, const Json& v, int depth) {
  switch (v.type()) {
    case Json::value_t::object:
      return append_state_lines(out, v.get_ref<const Json::object_t&>(), depth, "{}",
                                [&](const auto& member, int member_depth) {
                                  append_state_member_name(out, member.first);
                                  append_state_text(out, member.second, member_depth);
                                });
    case Json::value_t::array:
      return append_state_lines(out, v.get_ref<const Json::array_t&>(), depth, "[]",
                                [&](const Json& element, int element_depth) {
                                  append_state_text(out, element, element_depth);
                                });
    case Json::value_t::string:
      return append_state_string(out, v.get_ref<const std::string&>());
    case Json::value_t::number_float: {
      const double d = v.get<double>();
      if (std::isnan(d)) {
        out += "NaN";
      } else if (std::isinf(d)) {
        out += d < 0 ? "-Infinity" : "Infinity";
      } else {
        append_decimal_text(out, d);
      }
      return;
    }
    default:
      return append_common_scalar(out, v);
  }
}

std::string to_state_text(const Json& v) {
  std::string out;
  append_state_text(out, v);
  return out;
}

std::string to_wire_text(const Json& v) {
  std::string out;
  append_wire_text(out, v);
  out += '\n';
  return out;
}

void append_wire_text(std::string& out, const Json& v) {
  WireWriter(out).write(v);
}

void append_wire_object(std::string& out,
                        std::vector<std::pair<std::string_view, std::string_view>> members) {
  // Byte order of UTF-8 texts is code point order.
  std::sort(members.begin(), members.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  out += '{';
  bool first = true;
  for (const auto& [name, value] : members) {
    if (!first) out += ',';
    first = false;
    append_wire_string(out, name);
    out += ':';
    out += value;
  }
  out += '}';
}

}  // namespace hakgeup
