/*
 * Finds and reads roster header rows. find_header scans the first HEADER_SEARCH_ROWS rows for one
 * naming at least three known fields, the name among them. It takes the row below as a second
 * header row when completes_header finds it fills blank columns. header_at builds keys and texts
 * column by column, preferring the lower row's text. choose_columns maps each field to its first
 * column, and the score to the column with the lowest rank.
 */
#include "import/header_layout.hpp"

#include <set>

#include "core/number_reading.hpp"
#include "import/header_words.hpp"

namespace hakgeup {

namespace {

std::string cell_text(const SheetGrid& grid, size_t row, size_t column) {
  if (row >= grid.rows.size() || column >= grid.rows[row].size()) return "";
  return trimmed_text(grid.rows[row][column]);
}

size_t count_fields(const std::vector<std::string>& keys, bool& has_name) {
  std::set<Field> fields;
  for (const std::string& key : keys) {
    if (std::optional<Field> field = field_of_header(key)) fields.insert(*field);
  }
  has_name = fields.contains(Field::NAME);
  return fields.size();
}

bool completes_header(const SheetGrid& grid, const HeaderLayout& first) {
  const size_t below = first.row + 1;
  if (below >= grid.rows.size()) return false;
  bool heads_blank_column = false;
  for (size_t column = 0; column < first.keys.size(); ++column) {
    const std::string text = cell_text(grid, below, column);
    if (text.empty()) continue;
    // A non-empty cell under the name column means the next row is already a student, not a second
    // header row.
    if (field_of_header(first.keys[column]) == Field::NAME) return false;  // a student's name
    // Only non-numeric text under a column with a blank first-row header completes the header; a
    // number there counts as data.
    if (first.texts[column].empty() && !read_number(text)) heads_blank_column = true;
  }
  return heads_blank_column;
}

}  // namespace

HeaderLayout header_at(const SheetGrid& grid, size_t row, bool two_rows) {
  HeaderLayout header{row, two_rows, {}, {}, 0};
  // The width comes from the first row; cell_text gives empty text for cells past a shorter row's
  // end.
  const size_t width = grid.rows.empty() ? 0 : grid.rows.front().size();
  for (size_t column = 0; column < width; ++column) {
    std::string text = two_rows ? cell_text(grid, row + 1, column) : "";
    if (text.empty()) text = cell_text(grid, row, column);
    header.keys.push_back(header_key(text));
    header.texts.push_back(std::move(text));
  }
  bool has_name = false;
  header.known_fields = count_fields(header.keys, has_name);
  return header;
}

std::optional<HeaderLayout> find_header(const SheetGrid& grid) {
  for (size_t row = 0; row < grid.rows.size() && row < HEADER_SEARCH_ROWS; ++row) {
    HeaderLayout header = header_at(grid, row, false);
    bool has_name = false;
    if (count_fields(header.keys, has_name) < 3 || !has_name) continue;
    if (completes_header(grid, header)) header = header_at(grid, row, true);
    return header;
  }
  return std::nullopt;
}

void choose_columns(const HeaderLayout& header, ImportChoices& choices) {
  choices.columns = {};
  std::optional<int> best_score;
  for (size_t column = 0; column < header.keys.size(); ++column) {
    const std::string& key = header.keys[column];
    std::optional<Field> field = field_of_header(key);
    if (!field) continue;
    if (*field == Field::SCORE) {
      const int rank = *score_rank_of_header(key);
      // A lower rank wins; on an equal rank the earlier column stays.
      if (best_score && *best_score <= rank) continue;
      best_score = rank;
      choices.column(Field::SCORE) = column;
    } else if (!choices.column(*field)) {
      choices.column(*field) = column;
    }
  }
}

}  // namespace hakgeup
