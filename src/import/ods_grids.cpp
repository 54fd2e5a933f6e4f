/*
 * Opens the ODS zip, parses content.xml, and makes each table element under body/spreadsheet into
 * a SheetGrid. TableReader walks the rows, including rows nested in header-row and row-group
 * elements, and expands repeat attributes up to the sheet limits. It holds back runs of empty
 * cells and empty rows until something non-empty follows them, so trailing filler is never stored.
 * Numeric and boolean cells take their value from attributes, and other cells take their paragraph
 * text; take squares the grid before handing it over.
 */
#include "import/ods_grids.hpp"

#include <charconv>
#include <cstring>

#include "xlsx/text_limits.hpp"
#include "xlsx/workbook_format_error.hpp"
#include "xlsx/xml_part.hpp"
#include "xlsx/zip_package.hpp"

namespace hakgeup {

namespace {

constexpr size_t MAX_COLUMNS = 16'384;
constexpr size_t MAX_ROWS = 1'048'576;

// A missing attribute reads as 1, 0 is treated as 1, and larger counts are capped at `limit`.
size_t repeats(pugi::xml_node node, const char* attribute, size_t limit) {
  const size_t count = attribute_named(node, attribute).as_ullong(1);
  return count == 0 ? 1 : std::min(count, limit);
}

// The text of a cell's paragraphs, lines joined by a line feed; <text:s c="3"/>
// stands for spaces, <text:tab/> for a tab.
void append_text(pugi::xml_node node, std::string& out) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      out += child.value();
    } else if (has_local_name(child.name(), "s")) {
      // <text:s/> without c gives one space.
      out.append(repeats(child, "c", MAX_CELL_CHARACTERS), ' ');
    } else if (has_local_name(child.name(), "tab")) {
      out += '\t';
    } else if (has_local_name(child.name(), "line-break")) {
      out += '\n';
    } else if (has_local_name(child.name(), "annotation")) {
      // Annotations are skipped, so a cell comment's text does not enter the value.
      continue;
    } else {
      // Each paragraph after some text starts a new line; the first paragraph adds none.
      if (has_local_name(child.name(), "p") && !out.empty()) out += '\n';
      append_text(child, out);
    }
  }
}

Json number_value(std::string_view text) {
  // Text with no '.', 'e' or 'E' that parses fully, such as "12", becomes an integer; "1.5", "1e3"
  // or a value too large for int64_t becomes a double, and text that parses as neither stays 0.
  if (text.find_first_of(".eE") == std::string_view::npos) {
    int64_t whole = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), whole);
    if (ec == std::errc() && end == text.data() + text.size()) return Json(whole);
  }
  double decimal = 0;
  std::from_chars(text.data(), text.data() + text.size(), decimal);
  return Json(decimal);
}

Json cell_value(pugi::xml_node cell, const std::string& sheet) {
  const std::string_view type = attribute_named(cell, "value-type").value();
  if (type == "float" || type == "percentage" || type == "currency")
    return number_value(attribute_named(cell, "value").value());
  if (type == "boolean")
    return Json(std::string_view(attribute_named(cell, "boolean-value").value()) == "true");
  std::string text;
  append_text(cell, text);
  // Only text cells go through check_cell_text; numeric and boolean cells skip it.
  check_cell_text(text, sheet);
  return Json(std::move(text));
}

// Only an empty string is empty; a false boolean or a 0 still counts as content.
bool is_empty(const Json& v) {
  return v.is_string() && v.get_ref<const std::string&>().empty();
}

class TableReader {
 public:
  explicit TableReader(std::string name) { grid_.name = std::move(name); }

  void read_rows(pugi::xml_node parent) {
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
      if (node.type() != pugi::node_element) continue;
      if (has_local_name(node.name(), "table-row"))
        read_row(node);
      else if (has_local_name(node.name(), "table-header-rows") ||
               has_local_name(node.name(), "table-row-group") ||
               has_local_name(node.name(), "table-rows"))
        read_rows(node);
    }
  }

  SheetGrid take() {
    square_grid(grid_);
    return std::move(grid_);
  }

 private:
  // Empty rows and cells are counted, not stored, until something follows
  // them: files end their tables with a million repeated empty rows.
  void read_row(pugi::xml_node row) {
    std::vector<Json> cells;
    size_t empty_cells = 0;
    for (pugi::xml_node cell = row.first_child(); cell; cell = cell.next_sibling()) {
      if (cell.type() != pugi::node_element) continue;
      if (!has_local_name(cell.name(), "table-cell") &&
          !has_local_name(cell.name(), "covered-table-cell"))
        continue;
      Json value = cell_value(cell, grid_.name);
      const size_t count = repeats(cell, "number-columns-repeated", MAX_COLUMNS);
      if (is_empty(value)) {
        empty_cells += count;
        continue;
      }
      // Empty cells held back are stored as "" only now that a value follows them, and only up to
      // the column limit.
      cells.resize(std::min(cells.size() + empty_cells, MAX_COLUMNS), Json(""));
      empty_cells = 0;
      for (size_t i = 0; i < count && cells.size() < MAX_COLUMNS; ++i) cells.push_back(value);
    }
    const size_t count = repeats(row, "number-rows-repeated", MAX_ROWS);
    const bool hidden =
        std::string_view(attribute_named(row, "visibility").value()) == "collapse" ||
        std::string_view(attribute_named(row, "visibility").value()) == "filter";
    // A row without content is only counted; the run keeps the hidden flag of the last empty row
    // read.
    if (cells.empty()) {
      pending_rows_ += count;
      pending_hidden_ = hidden;
      return;
    }
    // Empty rows held back are stored only when a row with content follows, so empty rows at the
    // end of a table never reach the grid.
    add_rows(pending_rows_, {}, pending_hidden_);
    pending_rows_ = 0;
    add_rows(count, cells, hidden);
  }

  void add_rows(size_t count, const std::vector<Json>& cells, bool hidden) {
    // The size is checked before anything is added; an empty row still counts as one column.
    check_grid_size(grid_.name, grid_.rows.size() + count, std::max<size_t>(cells.size(), 1));
    for (size_t i = 0; i < count; ++i) {
      grid_.rows.push_back(cells);
      grid_.hidden.push_back(hidden);
    }
  }

  SheetGrid grid_;
  size_t pending_rows_ = 0;
  bool pending_hidden_ = false;
};

pugi::xml_node spreadsheet_of(pugi::xml_node root) {
  pugi::xml_node body = child_named(root, "body");
  return child_named(body, "spreadsheet");
}

}  // namespace

Workbook read_ods_grids(std::string_view bytes) {
  ZipPackage zip(bytes);
  std::optional<std::string> content = zip.read("content.xml");
  if (!content) throw WorkbookFormatError("content.xml이 없는 ODS 파일입니다");
  XmlPart part(std::move(*content), "content.xml");
  Workbook workbook;
  for (pugi::xml_node table = spreadsheet_of(part.root()).first_child(); table;
       table = table.next_sibling()) {
    // Only table elements become sheets; any other child of the spreadsheet is skipped.
    if (table.type() != pugi::node_element || !has_local_name(table.name(), "table")) continue;
    TableReader reader(attribute_named(table, "name").value());
    reader.read_rows(table);
    workbook.push_back(reader.take());
  }
  return workbook;
}

}  // namespace hakgeup
