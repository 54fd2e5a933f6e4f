/*
 * Builds the JSON shown before an import is applied, from the parsed file, the choices and the
 * roster those choices produced. import_preview gathers several sections: every sheet with the
 * header row detected on it, the columns of the first chosen sheet with a few sample values,
 * counts, the first and last few students, the set-aside rows, errors and warnings, and the
 * choices in their saved form. Rows are shown counting from 1; columns count from 0 and also carry
 * a letter. is_plain_form tells whether the file already has the roster's own layout.
 */
#include "import/import_preview.hpp"

#include <algorithm>
#include <optional>

#include "core/number_reading.hpp"
#include "import/header_layout.hpp"
#include "xlsx/roster_sheet.hpp"

namespace hakgeup {

namespace {

// Sample values per column, students shown at the head and students shown at the tail.
constexpr size_t SAMPLES = 3;
constexpr size_t HEAD_ROWS = 5;
constexpr size_t TAIL_ROWS = 3;

// UNKNOWN, and any value outside the switch, gives "".
const char* format_name(FileFormat format) {
  switch (format) {
    case FileFormat::XLSX:
      return "xlsx";
    case FileFormat::ODS:
      return "ods";
    case FileFormat::XLS:
      return "xls";
    case FileFormat::TEXT:
      return "csv";
    case FileFormat::WEB_PAGE:
      return "html";
    case FileFormat::UNKNOWN:
      break;
  }
  return "";
}

// "A" for 0, "AA" for 26.
std::string column_letter(size_t column) {
  std::string letters;
  for (size_t n = column + 1; n > 0; n = (n - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  return letters;
}

// Only the first chosen sheet is used; this is null when no sheet is chosen or no sheet has that
// name.
const SheetGrid* first_sheet(const RosterFile& file, const ImportChoices& choices) {
  for (const SheetGrid& grid : file.sheets()) {
    if (!choices.sheets.empty() && grid.name == choices.sheets.front()) return &grid;
  }
  return nullptr;
}

Json sheets_json(const RosterFile& file) {
  Json sheets = Json::array();
  for (const SheetGrid& grid : file.sheets()) {
    // find_header runs on each sheet, so this is the detected header row (1-based) and not the
    // chosen one; it is null where none is found.
    std::optional<HeaderLayout> header = find_header(grid);
    sheets.push_back(
        {{"name", grid.name}, {"header_row", header ? Json(header->row + 1) : Json(nullptr)}});
  }
  return sheets;
}

Json counts_json(const ImportedRoster& roster) {
  Json set_aside = Json::object();
  for (SetAsideKind kind : ALL_SET_ASIDE_KINDS) {
    const auto n =
        std::count_if(roster.set_aside.begin(), roster.set_aside.end(),
                      [&](const SetAsideRow& row) { return row.kind == kind && !row.taken_back; });
    set_aside[set_aside_code(kind)] = n;
  }
  size_t boys = 0, girls = 0, blank_scores = 0;
  std::optional<double> low, high;
  for (const Record& record : roster.records) {
    const Json* gender = field(*record, "성별");
    // The booleans add 0 or 1; a missing gender or any other value counts toward neither.
    boys += gender && *gender == "남";
    girls += gender && *gender == "여";
    const std::string score = trimmed_text(record->at("성적"));
    // A non-blank score that is not a number is neither counted as blank nor included in the
    // range.
    if (score.empty()) ++blank_scores;
    if (std::optional<double> value = read_number(score)) {
      // value_or makes the first number both the low and the high.
      low = std::min(low.value_or(*value), *value);
      high = std::max(high.value_or(*value), *value);
    }
  }
  return {{"students", roster.records.size()},
          {"set_aside", std::move(set_aside)},
          {"남", boys},
          {"여", girls},
          {"score_min", low ? Json(*low) : Json(nullptr)},
          {"score_max", high ? Json(*high) : Json(nullptr)},
          {"blank_scores", blank_scores}};
}

Json records_json(const ImportedRoster& roster, size_t begin, size_t end) {
  Json rows = Json::array();
  for (size_t i = begin; i < end; ++i) {
    Json row = *roster.records[i];
    // "_place" is added to a copy; the roster's record is left unchanged.
    row["_place"] = roster.record_places[i];
    rows.push_back(std::move(row));
  }
  return rows;
}

Json set_aside_json(const ImportedRoster& roster) {
  Json rows = Json::array();
  for (const SetAsideRow& row : roster.set_aside) {
    rows.push_back({{"place", row.place},
                    {"kind", set_aside_code(row.kind)},
                    {"label", set_aside_label(row.kind)},
                    {"text", row.text},
                    {"taken_back", row.taken_back}});
  }
  return rows;
}

bool is_plain_form(const SheetGrid* grid, const ImportChoices& choices,
                   const ImportedRoster& roster) {
  // Comparing an unset optional with a number gives false, so any unchosen column among the five
  // fails.
  const bool five_columns = choices.column(Field::CLASS) == 0 &&
                            choices.column(Field::NUMBER) == 1 &&
                            choices.column(Field::NAME) == 2 &&
                            choices.column(Field::GENDER) == 3 && choices.column(Field::SCORE) == 4;
  return grid && grid->name == ROSTER_SHEET && choices.sheets.size() == 1 &&
         choices.header_row == 0 && !choices.two_row_header && five_columns &&
         roster.set_aside.empty() && roster.errors.empty() && roster.warnings.empty();
}

}  // namespace

Json preview_columns(const RosterFile& file, const ImportChoices& choices) {
  const SheetGrid* grid = first_sheet(file, choices);
  Json columns = Json::array();
  // With no sheet, or a header row past the sheet's end, no columns are listed.
  if (!grid || choices.header_row >= grid->rows.size()) return columns;
  const HeaderLayout header = header_at(*grid, choices.header_row, choices.two_row_header);
  for (size_t column = 0; column < header.texts.size(); ++column) {
    Json samples = Json::array();
    // Collects up to three non-blank values per column, starting below the header (both rows when
    // the header has two).
    for (size_t row = choices.first_data_row(); row < grid->rows.size() && samples.size() < SAMPLES;
         ++row) {
      std::string text = trimmed_text(grid->rows[row][column]);
      if (!text.empty()) samples.push_back(std::move(text));
    }
    columns.push_back({{"column", column},
                       {"letter", column_letter(column)},
                       {"header", header.texts[column]},
                       {"samples", std::move(samples)}});
  }
  return columns;
}

Json preview_issues(const std::vector<ImportIssue>& issues) {
  Json list = Json::array();
  for (const ImportIssue& issue : issues)
    list.push_back({{"msg", issue.msg}, {"places", issue.places}});
  return list;
}

Json import_preview(const std::string& file_name, const RosterFile& file,
                    const ImportChoices& choices, const ImportedRoster& roster) {
  const SheetGrid* grid = first_sheet(file, choices);
  const size_t count = roster.records.size();
  return {
      {"file", file_name},
      {"format", format_name(file.format)},
      {"sheets", sheets_json(file)},
      {"header_note", std::to_string(choices.header_row + 1) + "행을 열 제목으로 읽었습니다" +
                          (choices.two_row_header ? " (아래 행까지 두 줄)" : "")},
      {"columns", preview_columns(file, choices)},
      {"counts", counts_json(roster)},
      {"head", records_json(roster, 0, std::min(count, HEAD_ROWS))},
      {"tail", records_json(
                   roster, std::max(std::min(count, HEAD_ROWS), count - std::min(count, TAIL_ROWS)),
                   count)},
      {"set_aside", set_aside_json(roster)},
      {"errors", preview_issues(roster.errors)},
      {"warnings", preview_issues(roster.warnings)},
      {"id_samples", roster.id_samples},
      {"choices", choices_json(choices)},
      {"plain_form", is_plain_form(grid, choices, roster)}};
}

}  // namespace hakgeup
