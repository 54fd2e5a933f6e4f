/*
 * Picks the import defaults from a workbook. Each sheet where find_header locates a header is
 * collected with that header, and one of them is chosen as best. Its header row, layout and
 * columns become the choices, and sheets sharing its header are added to the sheet list. With no
 * header anywhere, only the first sheet's name is chosen.
 */
#include "import/default_choices.hpp"

#include <optional>

#include "import/header_layout.hpp"
#include "xlsx/roster_sheet.hpp"

namespace hakgeup {

namespace {

struct SheetHeader {
  const SheetGrid* sheet;
  HeaderLayout header;
};

std::vector<SheetHeader> sheet_headers(const Workbook& workbook) {
  std::vector<SheetHeader> headers;
  for (const SheetGrid& grid : workbook) {
    if (std::optional<HeaderLayout> header = find_header(grid)) headers.push_back({&grid, *header});
  }
  return headers;
}

const SheetHeader& best_header(const std::vector<SheetHeader>& headers) {
  const SheetHeader* best = &headers.front();
  for (const SheetHeader& candidate : headers) {
    // A sheet named ROSTER_SHEET wins at once; otherwise only a strictly larger known_fields
    // replaces best, so the first of equals stays.
    if (candidate.sheet->name == ROSTER_SHEET) return candidate;
    if (candidate.header.known_fields > best->header.known_fields) best = &candidate;
  }
  return *best;
}

bool same_header(const SheetHeader& a, const SheetHeader& b) {
  return a.header.row == b.header.row && a.header.two_rows == b.header.two_rows &&
         a.header.keys == b.header.keys;
}

}  // namespace

ImportChoices default_choices(const Workbook& workbook) {
  ImportChoices choices;
  const std::vector<SheetHeader> headers = sheet_headers(workbook);
  if (headers.empty()) {
    if (!workbook.empty()) choices.sheets.push_back(workbook.front().name);
    return choices;
  }
  const SheetHeader& best = best_header(headers);
  choices.header_row = best.header.row;
  choices.two_row_header = best.header.two_rows;
  choose_columns(best.header, choices);
  const bool one_roster_sheet = best.sheet->name == ROSTER_SHEET;
  for (const SheetHeader& candidate : headers) {
    // When the best sheet is the roster sheet, only it is read; otherwise each sheet with the same
    // row, layout and keys joins, in workbook order.
    if (&candidate == &best || (!one_roster_sheet && same_header(candidate, best)))
      choices.sheets.push_back(candidate.sheet->name);
  }
  choices.class_from_sheet = choices.sheets.size() > 1 && !choices.column(Field::CLASS);
  return choices;
}

}  // namespace hakgeup
