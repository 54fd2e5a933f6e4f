/*
 * Turns the XML of one worksheet into the cells that hold values, grouped by row and ordered by
 * row, then column. read_placed_cells walks each row and cell element and fills in any position
 * that lacks an r attribute from the previous row or cell. cell_value turns each cell into text, a
 * number, a truth value or a shared-string index, using the CellContext. read_sheet_cells then
 * sorts the cells if needed and merges them into SheetRow lists.
 */
#include "xlsx/sheet_cells.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

#include "xlsx/excel_date.hpp"
#include "xlsx/text_limits.hpp"
#include "xlsx/workbook_format_error.hpp"
#include "xlsx/xml_part.hpp"

namespace hakgeup {

namespace {

constexpr uint32_t MAX_ROWS = 1'048'576;
constexpr uint32_t MAX_COLUMNS = 16'384;

struct PlacedCell {
  uint32_t row;
  uint32_t column;
  CellValue value;
};

bool is_ascii_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trim_ascii(std::string_view s) {
  while (!s.empty() && is_ascii_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_ascii_space(s.back())) s.remove_suffix(1);
  return s;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// A stored number: whole when written without fraction and exponent (and within
// the whole-number range), decimal otherwise; nullopt for anything else.
std::optional<Json> stored_number(std::string_view text) {
  std::string_view s = trim_ascii(text);
  // from_chars accepts a leading minus but not a plus, so the plus is dropped here; the
  // first-character check then rejects texts such as "inf" or "nan" that from_chars would
  // otherwise read as doubles.
  if (s.starts_with('+')) s.remove_prefix(1);
  std::string_view unsigned_part = s.starts_with('-') ? s.substr(1) : s;
  if (unsigned_part.empty() || !(is_digit(unsigned_part[0]) || unsigned_part[0] == '.')) {
    return std::nullopt;
  }
  const char* end = s.data() + s.size();
  // Example: "42" reads as the whole number 42, "4.2" and "1e3" skip to the decimal read, and
  // "99999999999999999999" overflows int64 and falls through to a decimal.
  if (s.find_first_of(".eE") == std::string_view::npos) {
    int64_t whole = 0;
    auto [ptr, ec] = std::from_chars(s.data(), end, whole);
    if (ec == std::errc() && ptr == end) return Json(whole);
  }
  double decimal = 0;
  auto [ptr, ec] = std::from_chars(s.data(), end, decimal);
  if (ec == std::errc() && ptr == end) return Json(decimal);
  return std::nullopt;
}

// A date stored as text ("2010-03-05T00:00:00Z") in the form numbers in a date
// style take: the day alone at midnight, else day and time.
std::string stored_date_text(std::string_view s) {
  // Example: "2010-03-05T00:00:00Z" gives "2010-03-05", and "2010-03-05T14:30:00.500Z" loses its Z
  // and its fraction to give "2010-03-05 14:30:00".
  if (s.ends_with('Z')) s.remove_suffix(1);
  if (size_t dot = s.find('.'); dot != std::string_view::npos) s = s.substr(0, dot);
  std::string text(s);
  if (text.ends_with("T00:00:00")) return text.substr(0, text.size() - 9);
  if (size_t t = text.find('T'); t != std::string::npos) text[t] = ' ';
  return text;
}

std::optional<uint32_t> parse_number(std::string_view s) {
  uint32_t value = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return value;
}

WorkbookFormatError bad_reference(const std::string& part_name) {
  return WorkbookFormatError("셀 위치가 잘못되었습니다(" + part_name + ")");
}

// The row index of a row reference ("3" gives 2).
uint32_t parse_row(std::string_view ref, const std::string& part_name) {
  std::optional<uint32_t> number = parse_number(ref);
  if (!number || *number == 0 || *number > MAX_ROWS) throw bad_reference(part_name);
  return *number - 1;
}

// "B3" gives column 1, row 2.
void parse_reference(std::string_view ref, uint32_t& row, uint32_t& column,
                     const std::string& part_name) {
  size_t letters = 0;
  uint32_t col = 0;
  while (letters < ref.size() && letters < 3) {
    // Clearing bit 0x20 folds lower-case letters onto upper case, and at most three letters are
    // read. Example "AB7": A gives 1, then 1 * 26 + 2 = 28, so column 27; '7' stops the loop, and
    // the row is 6.
    char c = static_cast<char>(ref[letters] & ~0x20);
    if (c < 'A' || c > 'Z') break;
    col = col * 26 + static_cast<uint32_t>(c - 'A' + 1);
    ++letters;
  }
  if (letters == 0 || col > MAX_COLUMNS) throw bad_reference(part_name);
  column = col - 1;
  row = parse_row(ref.substr(letters), part_name);
}

// A text cell's value, refused when the text is longer than a cell may hold.
Json cell_text(std::string text, const std::string& part_name) {
  check_cell_text(text, part_name);
  return Json(std::move(text));
}

std::optional<CellValue> cell_value(pugi::xml_node c, const CellContext& context,
                                    const std::string& part_name) {
  std::string_view type = attribute_named(c, "t").value();
  // An inline string is read from its is element; when that element is missing, the cell falls
  // through to its v element like any other cell.
  if (type == "inlineStr") {
    if (pugi::xml_node is = child_named(c, "is")) return cell_text(string_item_text(is), part_name);
  }
  pugi::xml_node v = child_named(c, "v");
  if (!v) return std::nullopt;
  std::string text = element_text(v);
  if (type == "s") {
    std::optional<uint32_t> index = parse_number(trim_ascii(text));
    // An index past the end of the shared strings is a format error, so later lookups by index
    // stay in range.
    if (!index || *index >= context.shared_strings.size()) {
      throw WorkbookFormatError("셀 정보가 잘못되었습니다(" + part_name + ")");
    }
    return SharedStringIndex{*index};
  }
  if (type == "b") return Json(trim_ascii(text) == "1" || trim_ascii(text) == "true");
  if (type == "d") return cell_text(stored_date_text(trim_ascii(text)), part_name);
  // Any type other than n and the ones handled above keeps its text untrimmed, surrounding
  // whitespace included.
  if (type != "n" && !type.empty()) return cell_text(std::move(text), part_name);  // "str", "e"
  if (trim_ascii(text).empty()) return std::nullopt;
  std::optional<Json> number = stored_number(text);
  if (!number) return cell_text(std::move(text), part_name);
  pugi::xml_attribute style = attribute_named(c, "s");
  size_t style_index = style.as_uint();
  // A missing s attribute, an index past the styles read, or a style that shows no date leaves the
  // number as it is, and so does a serial that date_serial_text turns into no date.
  if (style && style_index < context.date_styles.size() && context.date_styles[style_index]) {
    if (auto date = date_serial_text(number->get<double>(), context.date1904)) return Json(*date);
  }
  return CellValue(std::move(*number));
}

bool is_hidden(pugi::xml_node row) {
  std::string_view hidden = attribute_named(row, "hidden").value();
  return hidden == "1" || hidden == "true";
}

std::vector<PlacedCell> read_placed_cells(pugi::xml_node sheet_data, const CellContext& context,
                                          const std::string& part_name,
                                          std::vector<uint32_t>& hidden_rows) {
  std::vector<PlacedCell> cells;
  // Rows without an r attribute take the row after the previous one, so a sheet written without
  // references still places its rows 0, 1, 2 in order.
  uint32_t next_row = 0;
  for (pugi::xml_node r = sheet_data.first_child(); r; r = r.next_sibling()) {
    if (r.type() != pugi::node_element || !has_local_name(r.name(), "row")) continue;
    uint32_t row = next_row;
    if (pugi::xml_attribute ref = attribute_named(r, "r")) row = parse_row(ref.value(), part_name);
    if (row >= MAX_ROWS) throw bad_reference(part_name);
    next_row = row + 1;
    if (is_hidden(r)) hidden_rows.push_back(row);

    uint32_t next_column = 0;
    for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element || !has_local_name(c.name(), "c")) continue;
      // A cell's own reference may name a row other than its row element's; when it does, the
      // cell's reference wins.
      uint32_t cell_row = row, column = next_column;
      if (pugi::xml_attribute ref = attribute_named(c, "r")) {
        parse_reference(ref.value(), cell_row, column, part_name);
      }
      if (column >= MAX_COLUMNS) throw bad_reference(part_name);
      // The column counter advances even for cells without a value, so an unreferenced cell after
      // an empty one still lands in the right column.
      next_column = column + 1;
      std::optional<CellValue> value = cell_value(c, context, part_name);
      if (!value) continue;
      if (cells.size() == MAX_SHEET_CELLS) {
        throw WorkbookTooLargeError("시트의 셀이 너무 많습니다(" + part_name + ")");
      }
      cells.push_back({cell_row, column, std::move(*value)});
    }
  }
  return cells;
}

bool before(const PlacedCell& a, const PlacedCell& b) {
  return a.row != b.row ? a.row < b.row : a.column < b.column;
}

}  // namespace

SheetCells read_sheet_cells(std::string xml, const std::string& part_name,
                            const CellContext& context) {
  XmlPart part(std::move(xml), part_name);
  SheetCells sheet;
  std::vector<PlacedCell> cells = read_placed_cells(child_named(part.root(), "sheetData"), context,
                                                    part_name, sheet.hidden_rows);
  // Producers write cells in order; a file that does not is read as if it did,
  // the later of two cells at one place winning.
  if (!std::is_sorted(cells.begin(), cells.end(), before)) {
    std::stable_sort(cells.begin(), cells.end(), before);
  }

  // The cells now run by row, then column, so each new row starts a SheetRow and a repeat of the
  // last column replaces its value. stable_sort keeps file order among equal positions, which
  // makes the later cell the one kept.
  for (PlacedCell& cell : cells) {
    if (sheet.rows.empty() || sheet.rows.back().row != cell.row)
      sheet.rows.push_back({cell.row, {}});
    std::vector<SheetCell>& row = sheet.rows.back().cells;
    if (!row.empty() && row.back().column == cell.column) {
      row.back().value = std::move(cell.value);
    } else {
      row.push_back({cell.column, std::move(cell.value)});
    }
    sheet.column_count = std::max(sheet.column_count, cell.column + 1);
  }
  return sheet;
}

}  // namespace hakgeup
