// Reading JSON text into values, strictly: UTF-8 only, one value, no byte-order mark.
#include "json/json_reader.hpp"

#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>

#include "core/number_reading.hpp"
#include "core/utf8.hpp"

namespace hakgeup {

namespace {

// Depth counts brackets entered from 1 for the outermost, so 512 nested brackets are read and the
// 513th fails before its value.
constexpr int MAX_DEPTH = 512;
// Objects with more members than this find duplicate names through an index.
constexpr size_t LINEAR_SEARCH_MEMBERS = 16;
// Room made at once for the members of an object: a student record has about this many.
constexpr size_t TYPICAL_MEMBERS = 8;

using Members = Json::object_t::Container;

// What one allocation costs beside the bytes asked for.
constexpr size_t ALLOCATION_OVERHEAD = 16;
// One name in the index of a large object: its node, its copy of the name and
// its bucket.
constexpr size_t INDEX_ENTRY_BYTES = 64;
// Texts up to this length live inside the string object itself.
constexpr size_t SHORT_TEXT = 15;

// A recursive-descent reader over one text. pos_ advances through text_ and is reported in every
// error. value_bytes_ adds up an estimate of the memory taken by containers, member indexes and
// long texts, and checks it against max_value_bytes_. Each parse_ method starts at the first byte
// of its value and leaves pos_ just past it.
class Parser {
 public:
  Parser(std::string_view text, size_t max_value_bytes)
      : text_(text), max_value_bytes_(max_value_bytes) {}

  Json parse_document() {
    // The mark is refused rather than skipped, so such text fails at byte 0.
    if (text_.starts_with("\xEF\xBB\xBF")) fail("바이트 순서 표시(BOM)로 시작합니다");
    Json value;
    skip_space();
    parse_value(value, 0);
    skip_space();
    // Only whitespace may follow the single value, so "1 2" fails here at byte 2.
    if (pos_ != text_.size()) fail("값 뒤에 다른 글자가 있습니다");
    return value;
  }

 private:
  // Counts memory that the value takes; past the allowance the reading stops.
  void charge(size_t bytes) {
    // Every charge adds ALLOCATION_OVERHEAD, so a 100-byte request counts as 116; the error
    // reports the allowance in whole MiB by shifting it right by 20.
    value_bytes_ += bytes + ALLOCATION_OVERHEAD;
    if (value_bytes_ > max_value_bytes_) {
      throw JsonTooLarge("읽어 들이는 데 메모리가 너무 많이 듭니다 (" +
                         std::to_string(max_value_bytes_ >> 20) + " MiB 넘음)");
    }
  }

  void charge_text(const std::string& text) {
    // Texts whose capacity is at most SHORT_TEXT are taken as stored inline and cost nothing; a
    // longer buffer costs its capacity plus one for the terminator.
    if (text.capacity() > SHORT_TEXT) charge(text.capacity() + 1);
  }

  // After an append to `items`: a grown buffer is a new allocation.
  template <class Items>
  void charge_growth(const Items& items, size_t capacity_before) {
    // Comparing capacities before and after an append charges only when the buffer was
    // reallocated, at its full new size; earlier charges are never taken back.
    if (items.capacity() != capacity_before) {
      charge(items.capacity() * sizeof(typename Items::value_type));
    }
  }

  [[noreturn]] void fail(std::string_view what) const {
    throw JsonSyntaxError("JSON 텍스트를 읽을 수 없습니다: " + std::string(what) + " (" +
                          std::to_string(pos_) + "번째 바이트)");
  }

  bool at_end() const { return pos_ >= text_.size(); }
  // At the end of the text, '\0' matches no case in parse_value, so running out of text reaches
  // its failure branch.
  char peek() const { return at_end() ? '\0' : text_[pos_]; }

  void skip_space() {
    while (!at_end()) {
      const char c = text_[pos_];
      if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
      ++pos_;
    }
  }

  void expect(char c, std::string_view what) {
    if (peek() != c) fail(what);
    ++pos_;
  }

  bool take_word(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  void parse_value(Json& out, int depth) {
    switch (peek()) {
      case '{':
        return parse_object(out, depth + 1);
      case '[':
        return parse_array(out, depth + 1);
      case '"': {
        // The string is built in place in out, so the capacity it ends with is what gets charged.
        out = Json::string_t();
        parse_string(out.get_ref<Json::string_t&>());
        return charge_text(out.get_ref<Json::string_t&>());
      }
      case 't':
        if (take_word("true")) return void(out = true);
        break;
      case 'f':
        if (take_word("false")) return void(out = false);
        break;
      case 'n':
        if (take_word("null")) return void(out = nullptr);
        break;
      case 'N':
        if (take_word("NaN")) return void(out = std::numeric_limits<double>::quiet_NaN());
        break;
      case 'I':
        if (take_word("Infinity")) return void(out = std::numeric_limits<double>::infinity());
        break;
      default:
        if (peek() == '-' || (peek() >= '0' && peek() <= '9')) return parse_number(out);
        break;
    }
    fail(at_end() ? "값이 있어야 할 곳에서 텍스트가 끝났습니다"
                  : "값이 있어야 할 곳에 다른 글자가 있습니다");
  }

  void enter(int depth) {
    if (depth > MAX_DEPTH) fail("배열과 객체가 너무 깊게 겹쳐 있습니다");
    ++pos_;  // the opening bracket
    skip_space();
  }

  // After a member or element: true for ",", false for the closing bracket.
  bool next_item(char close) {
    skip_space();
    // Whitespace after a comma is skipped, but a closing bracket right after it, as in [1,], then
    // fails in parse_value.
    if (peek() == ',') {
      ++pos_;
      skip_space();
      return true;
    }
    if (peek() == close) {
      ++pos_;
      return false;
    }
    fail(close == ']' ? "배열에 ',' 또는 ']'가 있어야 합니다"
                      : "객체에 ',' 또는 '}'가 있어야 합니다");
  }

  void parse_array(Json& out, int depth) {
    enter(depth);
    out = Json::array();
    charge(sizeof(Json::array_t));
    auto& elements = out.get_ref<Json::array_t&>();
    if (peek() == ']') return void(++pos_);
    do {
      const size_t capacity = elements.capacity();
      elements.emplace_back();
      charge_growth(elements, capacity);
      parse_value(elements.back(), depth);
    } while (next_item(']'));
  }

  void parse_object(Json& out, int depth) {
    enter(depth);
    out = Json::object();
    charge(sizeof(Json::object_t));
    // The member vector itself: appending a new name needs no search of its own.
    auto& members = static_cast<Members&>(out.get_ref<Json::object_t&>());
    std::unordered_map<std::string, size_t> index;  // filled once the object grows large
    // An empty object returns before any member storage is reserved, so {} is charged only its
    // header.
    if (peek() == '}') return void(++pos_);
    members.reserve(TYPICAL_MEMBERS);
    charge_growth(members, 0);
    std::string name;
    do {
      if (peek() != '"') fail("객체의 이름은 따옴표로 싼 문자열이어야 합니다");
      name.clear();
      parse_string(name);
      skip_space();
      expect(':', "객체의 이름 뒤에 ':'가 있어야 합니다");
      skip_space();
      // Duplicates are looked up before the name is stored; find_member returns members.size() for
      // a new name.
      const size_t existing = find_member(members, index, name);
      if (existing < members.size()) {  // a repeated name: the later value wins, in place
        Json value;
        parse_value(value, depth);
        // The member keeps its first position, so {"a":1,"b":2,"a":3} yields a=3 then b; the
        // replaced value stays charged, and continue still runs next_item for the following comma
        // or brace.
        members[existing].second = std::move(value);
        continue;
      }
      // The index is built when the 17th distinct name arrives: the first 16 names are copied in
      // and charged, and from then on each new name is added as it is stored.
      if (!index.empty() || members.size() == LINEAR_SEARCH_MEMBERS) {
        if (index.empty()) {
          for (size_t i = 0; i < members.size(); ++i) index.emplace(members[i].first, i);
          charge(members.size() * INDEX_ENTRY_BYTES);
        }
        index.emplace(name, members.size());
        charge(INDEX_ENTRY_BYTES + name.size());
      }
      charge_text(name);
      const size_t capacity = members.capacity();
      members.emplace_back(std::move(name), nullptr);
      charge_growth(members, capacity);
      parse_value(members.back().second, depth);
    } while (next_item('}'));
  }

  // Uses the index once it exists and scans linearly before that; both paths return members.size()
  // for a missing name, which the caller tests against.
  static size_t find_member(const Members& members,
                            const std::unordered_map<std::string, size_t>& index,
                            const std::string& name) {
    if (!index.empty()) {
      const auto found = index.find(name);
      return found == index.end() ? members.size() : found->second;
    }
    for (size_t i = 0; i < members.size(); ++i) {
      if (members[i].first == name) return i;
    }
    return members.size();
  }

  // Bytes that stand for themselves inside a string.
  static bool is_plain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

  // Copies each run of plain ASCII in one append, then handles the byte that stopped the run. A
  // quote ends the string and a backslash starts an escape. A byte of 0x80 or above must begin a
  // whole UTF-8 character, which is copied as is. Any other byte is a raw control character and
  // fails.
  void parse_string(std::string& out) {
    ++pos_;  // opening quotation mark
    while (true) {
      const size_t run_start = pos_;
      while (pos_ < text_.size() && is_plain(static_cast<unsigned char>(text_[pos_]))) ++pos_;
      out.append(text_.data() + run_start, pos_ - run_start);
      if (at_end()) fail("문자열이 닫히지 않았습니다");
      const unsigned char c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"') {
        ++pos_;
        return;
      }
      if (c == '\\') {
        parse_escape(out);
      } else if (c >= 0x80) {
        const Utf8Char decoded = decode_utf8(text_, pos_);
        if (decoded.length == 0) fail("UTF-8로 읽을 수 없는 바이트가 있습니다");
        out.append(text_.data() + pos_, decoded.length);
        pos_ += decoded.length;
      } else {
        fail("문자열 안에 제어 문자가 그대로 들어 있습니다");
      }
    }
  }

  void parse_escape(std::string& out) {
    ++pos_;  // backslash
    const char c = peek();
    ++pos_;
    switch (c) {
      case '"':
        out += '"';
        return;
      case '\\':
        out += '\\';
        return;
      case '/':
        out += '/';
        return;
      case 'b':
        out += '\b';
        return;
      case 'f':
        out += '\f';
        return;
      case 'n':
        out += '\n';
        return;
      case 'r':
        out += '\r';
        return;
      case 't':
        out += '\t';
        return;
      case 'u':
        break;
      default:
        --pos_;
        fail("알 수 없는 이스케이프 문자입니다");
    }
    char32_t cp = parse_hex4();
    if (cp >= 0xDC00 && cp <= 0xDFFF) fail("짝이 없는 하위 서로게이트입니다");
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (!take_word("\\u")) fail("상위 서로게이트 뒤에 하위 서로게이트가 없습니다");
      const char32_t low = parse_hex4();
      if (low < 0xDC00 || low > 0xDFFF) fail("상위 서로게이트 뒤에 하위 서로게이트가 없습니다");
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    append_utf8(out, cp);
  }

  char32_t parse_hex4() {
    char32_t value = 0;
    for (int i = 0; i < 4; ++i, ++pos_) {
      const char c = peek();
      int digit;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
      } else {
        fail("\\u 뒤에 16진수 네 자리가 있어야 합니다");
      }
      value = value << 4 | digit;
    }
    return value;
  }

  size_t skip_digits() {
    const size_t start = pos_;
    while (peek() >= '0' && peek() <= '9') ++pos_;
    return pos_ - start;
  }

  void parse_number(Json& out) {
    const size_t start = pos_;
    const bool negative = peek() == '-';
    if (negative) {
      ++pos_;
      if (take_word("Infinity")) return void(out = -std::numeric_limits<double>::infinity());
    }
    const size_t whole_start = pos_;
    const size_t whole_digits = skip_digits();
    if (whole_digits == 0) fail("숫자가 있어야 합니다");
    // Leading zeros are refused; for "012", pos_ is set just past the 0 so that the error points
    // at the 1.
    if (whole_digits > 1 && text_[whole_start] == '0') {
      pos_ = whole_start + 1;
      fail("숫자가 0으로 시작할 수 없습니다");
    }
    bool decimal = false;
    if (peek() == '.') {
      ++pos_;
      decimal = true;
      if (skip_digits() == 0) fail("소수점 뒤에 숫자가 있어야 합니다");
    }
    if (peek() == 'e' || peek() == 'E') {
      ++pos_;
      decimal = true;
      if (peek() == '+' || peek() == '-') ++pos_;
      if (skip_digits() == 0) fail("지수에 숫자가 있어야 합니다");
    }
    // A fraction or exponent makes the number decimal even when its value is whole, so 1.0 and 1e2
    // stay decimals.
    if (decimal) return void(out = parse_decimal(text_.substr(start, pos_ - start)));

    std::uint64_t magnitude = 0;
    for (size_t i = whole_start; i < pos_; ++i) {
      const unsigned digit = text_[i] - '0';
      // The test keeps magnitude * 10 + digit within 64 bits: 18446744073709551615 is read, while
      // 18446744073709551616 fails at its last digit.
      if (magnitude > (UINT64_MAX - digit) / 10) {
        pos_ = start;
        fail("정수가 너무 커서 읽을 수 없습니다");
      }
      magnitude = magnitude * 10 + digit;
    }
    if (!negative) {
      // Non-negative values up to INT64_MAX are stored signed, and larger ones up to UINT64_MAX
      // stay unsigned.
      if (magnitude <= INT64_MAX) return void(out = static_cast<std::int64_t>(magnitude));
      return void(out = magnitude);
    }
    // A negative magnitude may reach 2^63, the size of INT64_MIN: -9223372036854775808 is read,
    // while -9223372036854775809 fails.
    if (magnitude > static_cast<std::uint64_t>(INT64_MAX) + 1) {
      pos_ = start;
      fail("정수가 너무 작아서 읽을 수 없습니다");
    }
    // Negating in unsigned arithmetic wraps instead of overflowing, so a magnitude of 2^63
    // converts to INT64_MIN.
    out = static_cast<std::int64_t>(0 - magnitude);
  }

  // text_ is a view, so the text must outlive the Parser; parse_json uses it only within one call.
  std::string_view text_;
  size_t pos_ = 0;
  size_t max_value_bytes_;
  size_t value_bytes_ = 0;
};

}  // namespace

Json parse_json(std::string_view text, size_t max_value_bytes) {
  return Parser(text, max_value_bytes).parse_document();
}

}  // namespace hakgeup
