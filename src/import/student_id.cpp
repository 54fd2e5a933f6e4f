/*
 * Splits a 학번 written either as a bare run of digits or as three digit runs joined by separators
 * and the words 학년, 반, 번. Leading and trailing spaces are trimmed first. All-digit text then goes
 * to the fixed-width split. Anything else goes to the run finder, whose three runs of at most two
 * digits each become grade, class and number.
 */
#include "import/student_id.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace hakgeup {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

int64_t digits_value(std::string_view digits) {
  int64_t value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// Five digits split 1+2+2, so "10312" gives 1, 3, 12; four digits split 1+1+2, so "1312" gives the
// same; other lengths give nullopt.
std::optional<StudentIdParts> split_digits(std::string_view s) {
  if (s.size() == 5)
    return StudentIdParts{s[0] - '0', digits_value(s.substr(1, 2)), digits_value(s.substr(3))};
  if (s.size() == 4) return StudentIdParts{s[0] - '0', s[1] - '0', digits_value(s.substr(2))};
  return std::nullopt;
}

// The runs of digits of "1-3-12" or "1학년 3반 12번", when the text between
// them is only separators or the words 학년, 반, 번.
std::optional<std::vector<std::string_view>> digit_runs(std::string_view s) {
  std::vector<std::string_view> runs;
  std::string between;
  for (size_t pos = 0; pos < s.size();) {
    if (is_digit(s[pos])) {
      const size_t start = pos;
      while (pos < s.size() && is_digit(s[pos])) ++pos;
      runs.push_back(s.substr(start, pos - start));
    } else {
      between += s[pos++];
    }
  }
  // Each word is erased wherever it occurs, so "1학년 3반 12번" leaves nothing between its runs and
  // passes.
  for (std::string_view word : {"학년", "반", "번", "-", " ", "/", "."}) {
    for (size_t at; (at = between.find(word)) != std::string::npos;) between.erase(at, word.size());
  }
  if (!between.empty()) return std::nullopt;
  return runs;
}

}  // namespace

std::optional<StudentIdParts> split_student_id(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && std::all_of(text.begin(), text.end(), is_digit)) return split_digits(text);
  std::optional<std::vector<std::string_view>> runs = digit_runs(text);
  if (!runs || runs->size() != 3) return std::nullopt;
  if (std::any_of(runs->begin(), runs->end(), [](std::string_view r) { return r.size() > 2; }))
    return std::nullopt;
  return StudentIdParts{digits_value((*runs)[0]), digits_value((*runs)[1]),
                        digits_value((*runs)[2])};
}

}  // namespace hakgeup
