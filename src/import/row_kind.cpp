/*
 * Decides whether a sheet row is no student and why, testing the reasons in a fixed order so each
 * row gets one kind. Tests read cells by the columns the choices give, through header_key of the
 * trimmed text. A column that is unset, or past the row's end, reads as empty.
 */
#include "import/row_kind.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "import/header_words.hpp"

namespace hakgeup {

namespace {

constexpr std::array<const char*, 6> TOTAL_WORDS = {"계", "합계", "소계", "총계", "평균", "인원"};
constexpr std::array<const char*, 5> LEAVING_WORDS = {"전출", "전학", "자퇴", "유예", "면제"};

std::string cell_key(const SheetGrid& grid, size_t row, std::optional<size_t> column) {
  if (!column || *column >= grid.rows[row].size()) return "";
  return header_key(trimmed_text(grid.rows[row][*column]));
}

// "평균", "합 계", or a class's own total such as "1반 소계".
bool is_total_word(const std::string& key) {
  for (const char* word : TOTAL_WORDS) {
    if (key == word) return true;
    if (key.ends_with(word) && !key.empty() && key[0] >= '0' && key[0] <= '9') return true;
  }
  return false;
}

// The chosen name, class, number and 학번 cells are tried first, then the row's first non-blank cell
// in any column.
bool is_total_row(const SheetGrid& grid, size_t row, const ImportChoices& choices) {
  for (Field field : {Field::NAME, Field::CLASS, Field::NUMBER, Field::STUDENT_ID}) {
    if (is_total_word(cell_key(grid, row, choices.column(field)))) return true;
  }
  const auto& cells = grid.rows[row];
  auto first = std::find_if(cells.begin(), cells.end(),
                            [](const Json& v) { return !trimmed_text(v).empty(); });
  return first != cells.end() && is_total_word(header_key(trimmed_text(*first)));
}

bool is_leaver(const SheetGrid& grid, size_t row, const ImportChoices& choices) {
  // A leaving word anywhere in the note counts; without a note column the note is empty and no row
  // is a leaver.
  const std::string note = cell_key(grid, row, choices.column(Field::NOTE));
  return std::any_of(LEAVING_WORDS.begin(), LEAVING_WORDS.end(),
                     [&](const char* word) { return note.find(word) != std::string::npos; });
}

bool is_blank(const std::vector<Json>& cells) {
  return std::all_of(cells.begin(), cells.end(),
                     [](const Json& v) { return trimmed_text(v).empty(); });
}

}  // namespace

std::optional<SetAsideKind> set_aside_kind(const SheetGrid& grid, size_t row,
                                           const ImportChoices& choices) {
  if (is_blank(grid.rows[row])) return SetAsideKind::BLANK;
  if (is_total_row(grid, row, choices)) return SetAsideKind::TOTAL;
  // Without a name column, every non-blank, non-total row is set aside as having no name.
  if (cell_key(grid, row, choices.column(Field::NAME)).empty()) return SetAsideKind::NO_NAME;
  if (grid.is_hidden(row)) return SetAsideKind::HIDDEN;
  if (is_leaver(grid, row, choices)) return SetAsideKind::LEAVER;
  return std::nullopt;
}

}  // namespace hakgeup
