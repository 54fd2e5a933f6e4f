/*
 * Splits a semicolon-separated pattern list and makes each ASCII letter match either case. For
 * example, "*.csv" becomes "*.[cC][sS][vV]".
 */
#include "app/desktop/file_patterns.hpp"

namespace hakgeup {

std::vector<std::string> case_blind_patterns(std::string_view patterns) {
  std::vector<std::string> blind;
  size_t start = 0;
  while (start <= patterns.size()) {
    size_t end = patterns.find(';', start);
    if (end == std::string_view::npos) end = patterns.size();
    std::string pattern;
    for (char c : patterns.substr(start, end - start)) {
      // Setting bit 0x20 lowercases ASCII capitals and leaves '*', '.' and digits unchanged; bytes
      // of non-ASCII characters never land in a to z, so UTF-8 text is copied as is.
      const char lower = static_cast<char>(c | 0x20);
      if (lower >= 'a' && lower <= 'z') {
        pattern += '[';
        pattern += lower;
        pattern += static_cast<char>(lower & ~0x20);
        pattern += ']';
      } else {
        pattern += c;
      }
    }
    // Empty pieces from ";;" or a trailing ';' are dropped, and so is an empty input.
    if (!pattern.empty()) blind.push_back(std::move(pattern));
    start = end + 1;
  }
  return blind;
}

}  // namespace hakgeup
