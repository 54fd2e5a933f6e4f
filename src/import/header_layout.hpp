// Where a sheet's header is and what each column is headed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "import/import_choices.hpp"
#include "import/sheet_grid.hpp"

namespace hakgeup {

// How many rows from the top of a sheet are searched for the header.
inline constexpr size_t HEADER_SEARCH_ROWS = 30;

struct HeaderLayout {
  size_t row = 0;                  // 0 for row 1
  bool two_rows = false;           // the row under it completes the header
  std::vector<std::string> texts;  // by column: the trimmed header text, "" for none
  std::vector<std::string> keys;   // by column: header_key of the text
  size_t known_fields = 0;         // distinct fields the keys name
};

// The header read at `row`: with `two_rows`, a column's text is the one of the
// row under it where that row holds one (a group title above never maps).
HeaderLayout header_at(const SheetGrid& grid, size_t row, bool two_rows);

// The first row among the first HEADER_SEARCH_ROWS that holds a name column
// and at least two other known fields; a second header row is taken with it
// when the row under it has no name and heads columns the first row leaves blank.
std::optional<HeaderLayout> find_header(const SheetGrid& grid);

// The column each field is read from: for each field the first column whose
// header names it; for the score the column of the most preferred word.
void choose_columns(const HeaderLayout& header, ImportChoices& choices);

}  // namespace hakgeup
