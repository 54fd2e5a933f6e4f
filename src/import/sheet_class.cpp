/*
 * Reads a class number out of a sheet name, preferring the digits just before "반" over the last
 * digits anywhere in it.
 */
#include "import/sheet_class.hpp"

#include <cstdint>
#include <string>

namespace hakgeup {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The digits that end just before `end`.
std::string_view digits_before(std::string_view name, size_t end) {
  size_t start = end;
  while (start > 0 && is_digit(name[start - 1])) --start;
  return name.substr(start, end - start);
}

}  // namespace

Json sheet_class(std::string_view sheet_name) {
  std::string_view name = trim(sheet_name);
  std::string_view digits;
  if (const size_t ban = name.find("반"); ban != std::string_view::npos) {
    std::string_view before = name.substr(0, ban);
    while (!before.empty() && before.back() == ' ') before.remove_suffix(1);
    digits = digits_before(before, before.size());
  }
  if (digits.empty()) {
    const size_t last = name.find_last_of("0123456789");
    if (last != std::string_view::npos) digits = digits_before(name, last + 1);
  }
  // A name with no digits, or with a digit run longer than nine, comes back untrimmed as text.
  if (digits.empty() || digits.size() > 9) return Json(std::string(sheet_name));
  return Json(std::stoll(std::string(digits)));
}

}  // namespace hakgeup
