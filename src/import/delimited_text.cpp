/*
 * Turns delimited text into a SheetGrid. The bytes become UTF-8 text, and separator_of picks the
 * separator from the opening lines. FieldReader then walks the text once, with a position that
 * field advances, and field_value turns each field into a Json cell. Each field and the growing
 * row count are checked against the sheet limits, and the grid is squared at the end.
 */
#include "import/delimited_text.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "import/text_encoding.hpp"
#include "xlsx/text_limits.hpp"
#include "xlsx/workbook_format_error.hpp"

namespace hakgeup {

namespace {

constexpr size_t SNIFFED_LINES = 20;

char separator_of(std::string_view text) {
  std::array<size_t, 3> counts{};
  constexpr std::array<char, 3> candidates{',', '\t', ';'};
  bool quoted = false;
  size_t lines = 0;
  for (char c : text) {
    // The quote state flips on every quote, so separators and line breaks inside quoted fields are
    // not counted; a doubled quote flips it twice and leaves it unchanged.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' && ++lines == SNIFFED_LINES) break;
    for (size_t i = 0; i < candidates.size(); ++i) counts[i] += c == candidates[i];
  }
  // Ties keep the earlier candidate, so comma beats tab and semicolon, and text with none of them
  // gives a comma.
  size_t best = 0;
  for (size_t i = 1; i < candidates.size(); ++i) {
    if (counts[i] > counts[best]) best = i;
  }
  return candidates[best];
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// "85", "-3", "85.5" become numbers; "007", "1e3", "1,000", " 85" stay text.
Json field_value(std::string text) {
  std::string_view s = text;
  if (s.starts_with('-')) s.remove_prefix(1);
  const size_t point = s.find('.');
  const std::string_view whole = s.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? "" : s.substr(point + 1);
  auto all_digits = [](std::string_view part) {
    return !part.empty() && std::all_of(part.begin(), part.end(), is_digit);
  };
  const bool plain = all_digits(whole) && (point == std::string_view::npos || all_digits(fraction));
  // "0" and "0.5" pass the leading-zero test because their whole part is one digit; a lone "-" has
  // an empty whole part and stays text.
  if (!plain || (whole.size() > 1 && whole[0] == '0')) return Json(std::move(text));
  if (point == std::string_view::npos) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits beyond the int64 range make from_chars fail, so they stay text.
    if (ec == std::errc() && end == text.data() + text.size()) return Json(value);
    return Json(std::move(text));
  }
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return Json(value);
}

class FieldReader {
 public:
  FieldReader(std::string_view text, char separator, const std::string& name)
      : text_(text), separator_(separator), name_(name) {}

  std::vector<std::vector<Json>> rows() {
    std::vector<std::vector<Json>> rows;
    while (pos_ < text_.size()) {
      std::vector<Json> row;
      bool line_end = false;
      while (!line_end) row.push_back(field_value(field(line_end)));
      rows.push_back(std::move(row));
      check_grid_size(name_, rows.size(), 1);
    }
    return rows;
  }

 private:
  // The next field; `line_end` tells whether it ended its line (or the text).
  std::string field(bool& line_end) {
    std::string out;
    // A field is quoted only when its first character is a quote; a quote later in an unquoted
    // field is kept as text.
    bool quoted = pos_ < text_.size() && text_[pos_] == '"';
    if (quoted) ++pos_;
    for (; pos_ < text_.size(); ++pos_) {
      const char c = text_[pos_];
      if (quoted) {
        if (c != '"')
          out += c;
        else if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"')
          out += text_[++pos_];
        else
          quoted = false;
      } else if (c == separator_ || c == '\n' || c == '\r') {
        break;
      } else {
        out += c;
      }
    }
    check_cell_text(out, name_);
    line_end = pos_ >= text_.size() || text_[pos_] != separator_;
    if (!line_end) {
      ++pos_;
    } else if (pos_ < text_.size()) {
      // A CR LF pair is consumed as one line end.
      if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
      ++pos_;
    }
    return out;
  }

  std::string_view text_;
  char separator_;
  const std::string& name_;
  size_t pos_ = 0;
};

}  // namespace

SheetGrid read_delimited_text(std::string_view bytes, const std::string& name) {
  const std::string text = utf8_text_of(bytes);
  SheetGrid grid{name, FieldReader(text, separator_of(text), name).rows(), {}};
  square_grid(grid);
  return grid;
}

}  // namespace hakgeup
