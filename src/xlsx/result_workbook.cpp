#include "xlsx/result_workbook.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_map>
#include <vector>

#include "xlsx/xlsxwriter_support.hpp"

namespace hakgeup {

namespace {

constexpr const char* ALL_SHEET = "전체편성";
constexpr const char* STATS_SHEET = "편성통계";
constexpr const char* ALL_COLOR = "C4704A";
constexpr const char* STATS_COLOR = "6B8F71";
constexpr const char* HDR_FONT_NAME = "맑은 고딕";
constexpr const char* HDR_FONT_COLOR = "FFFFFF";
constexpr const char* BORDER_HDR_COLOR = "B8A898";
constexpr const char* BORDER_THIN_COLOR = "D4C5B0";
constexpr std::array<const char*, 2> ROW_FILLS = {"FDF8F2", "F5EFE6"};
constexpr const char* OLD_NUMBER_KEY = "기존번호";
constexpr const char* NAME_KEY = "이름";
constexpr const char* CLASS_KEY = "배정학급";
constexpr double HEADER_HEIGHT = 24;
constexpr double DATA_HEIGHT = 20;
constexpr int MAX_WIDTH = 30;
constexpr int WIDTH_MARGIN = 4;
constexpr uint8_t A4_PAPER = 9;
constexpr const char* PAGE_HEADER = "&C&A";  // the sheet's name, centred

const std::vector<std::string> DEFAULT_RESULT_COLUMNS = {"배정학급", "번호", "이름",
                                                         "성별",     "성적", "기존반"};

using Row = std::vector<Json>;

// The cell formats of one workbook, each made once.
class SheetStyles {
 public:
  explicit SheetStyles(WorkbookWriter& book) : book_(book) {
    for (size_t fill = 0; fill < ROW_FILLS.size(); ++fill) {
      for (bool left : {false, true}) {
        lxw_format* f = book.add_format();
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_fg_color(f, rgb(ROW_FILLS[fill]));
        format_set_border(f, LXW_BORDER_THIN);
        format_set_border_color(f, rgb(BORDER_THIN_COLOR));
        format_set_align(f, left ? LXW_ALIGN_LEFT : LXW_ALIGN_CENTER);
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        data_[fill][left] = f;
      }
    }
  }

  lxw_format* header(const char* color) {
    lxw_format*& f = headers_[color];
    if (f == nullptr) {
      f = book_.add_format();
      format_set_pattern(f, LXW_PATTERN_SOLID);
      format_set_fg_color(f, rgb(color));
      format_set_bold(f);
      format_set_font_color(f, rgb(HDR_FONT_COLOR));
      format_set_font_name(f, HDR_FONT_NAME);
      format_set_font_size(f, 11);
      format_set_align(f, LXW_ALIGN_CENTER);
      format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
      format_set_border(f, LXW_BORDER_MEDIUM);
      format_set_border_color(f, rgb(BORDER_HDR_COLOR));
    }
    return f;
  }

  lxw_format* data(size_t row_index, bool left) { return data_[row_index % 2][left]; }

 private:
  WorkbookWriter& book_;
  std::map<std::string, lxw_format*> headers_;
  lxw_format* data_[2][2] = {};
};

// Numbers the file format cannot hold (NaN, infinities) are written as their text.
void write_value(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, const Json& v, lxw_format* f) {
  if (v.is_string()) {
    worksheet_write_string(ws, row, col, v.get_ref<const std::string&>().c_str(), f);
  } else if (v.is_boolean()) {
    worksheet_write_boolean(ws, row, col, v.get<bool>(), f);
  } else if (v.is_number() && std::isfinite(v.get<double>())) {
    worksheet_write_number(ws, row, col, v.get<double>(), f);
  } else if (v.is_null()) {
    worksheet_write_blank(ws, row, col, f);
  } else {
    worksheet_write_string(ws, row, col, value_text(v).c_str(), f);
  }
}

size_t code_points(const std::string& utf8) {
  return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The characters a value takes in its column; empty text, zero, false and null take none.
size_t shown_length(const Json& v) {
  if (v.is_null() || (v.is_boolean() && !v.get<bool>()) ||
      (v.is_number() && v.get<double>() == 0.0)) {
    return 0;
  }
  return code_points(value_text(v));
}

// Fills one sheet: the header row in `hdr_color`, the data rows in alternating
// fills with the name column left-aligned, column widths from the longest
// value text, and fixed row heights.
void style_sheet(lxw_worksheet* ws, SheetStyles& styles, const std::vector<std::string>& df_cols,
                 const std::vector<Row>& rows_data, const char* hdr_color = ALL_COLOR) {
  const auto name = std::find(df_cols.begin(), df_cols.end(), NAME_KEY);
  const auto name_column = static_cast<lxw_col_t>(name - df_cols.begin());
  // Row by row: the writer appends each row behind the last one it holds.
  std::vector<size_t> longest(df_cols.size());
  for (lxw_col_t c = 0; c < df_cols.size(); ++c) {
    worksheet_write_string(ws, 0, c, df_cols[c].c_str(), styles.header(hdr_color));
    longest[c] = code_points(df_cols[c]);
  }
  worksheet_set_row(ws, 0, HEADER_HEIGHT, nullptr);
  if (df_cols.empty()) return;
  for (size_t k = 0; k < rows_data.size(); ++k) {
    const auto row = static_cast<lxw_row_t>(k + 1);
    worksheet_set_row(ws, row, DATA_HEIGHT, nullptr);
    for (lxw_col_t c = 0; c < df_cols.size(); ++c) {
      const Json& value = rows_data[k][c];
      write_value(ws, row, c, value, styles.data(k, c == name_column));
      longest[c] = std::max(longest[c], shown_length(value));
    }
  }
  for (lxw_col_t c = 0; c < df_cols.size(); ++c) {
    set_column_width(ws, c,
                     static_cast<int>(std::min<size_t>(longest[c] + WIDTH_MARGIN, MAX_WIDTH)));
  }
}

std::vector<std::string> keys_of_first(const Json& rows) {
  std::vector<std::string> keys;
  if (rows.empty() || !rows.front().is_object()) return keys;
  for (const auto& [key, value] : rows.front().items()) keys.push_back(key);
  return keys;
}

// The keys of the first result row without the former number, or the six
// usual columns when there is no row.
std::vector<std::string> result_columns(const Json& full_result) {
  if (full_result.empty()) return DEFAULT_RESULT_COLUMNS;
  std::vector<std::string> columns = keys_of_first(full_result);
  std::erase(columns, OLD_NUMBER_KEY);
  return columns;
}

Row row_values(const Json& row, const std::vector<std::string>& columns) {
  Row values;
  values.reserve(columns.size());
  for (const std::string& key : columns) {
    const Json* v = field(row, key);
    values.push_back(v ? *v : Json(""));
  }
  return values;
}

// Printed on A4 in portrait, one page wide and as many pages long as the rows
// need, each page under the sheet's name and the header row. Print settings
// only: the cells stay as they are.
void set_print_setup(lxw_worksheet* ws) {
  worksheet_set_paper(ws, A4_PAPER);
  worksheet_set_portrait(ws);
  worksheet_fit_to_pages(ws, 1, 0);
  worksheet_repeat_rows(ws, 0, 0);
  worksheet_set_header(ws, PAGE_HEADER);
}

// Appends one sheet: its cells styled in `color`, its tab in the same colour,
// and its print setup.
void add_sheet(WorkbookWriter& book, SheetStyles& styles, const std::string& name,
               const std::vector<std::string>& columns, const std::vector<Row>& rows,
               const char* color) {
  lxw_worksheet* ws = book.add_sheet(name);
  style_sheet(ws, styles, columns, rows, color);
  worksheet_set_tab_color(ws, rgb(color));
  set_print_setup(ws);
}

}  // namespace

void save_assignment_excel(const std::string& path, const Json& full_result, int64_t num_classes,
                           const Json& stats_result) {
  WorkbookWriter book(path);
  SheetStyles styles(book);

  std::vector<std::string> columns = result_columns(full_result);
  std::vector<Row> all_rows;
  std::unordered_map<std::string, std::vector<Row>> rows_by_class;
  for (const Json& row : full_result) {
    all_rows.push_back(row_values(row, columns));
    const Json* assigned = field(row, CLASS_KEY);
    if (assigned && assigned->is_string()) {
      rows_by_class[assigned->get<std::string>()].push_back(all_rows.back());
    }
  }

  add_sheet(book, styles, ALL_SHEET, columns, all_rows, ALL_COLOR);

  for (int64_t i = 1; i <= num_classes; ++i) {
    std::string name = std::to_string(i) + "반";
    const char* color = CLASS_COLORS[static_cast<size_t>((i - 1) % CLASS_COLORS.size())];
    add_sheet(book, styles, name, columns, rows_by_class[name], color);
  }

  std::vector<std::string> stats_columns = keys_of_first(stats_result);
  std::vector<Row> stats_rows;
  for (const Json& row : stats_result) stats_rows.push_back(row_values(row, stats_columns));
  add_sheet(book, styles, STATS_SHEET, stats_columns, stats_rows, STATS_COLOR);

  book.save();
}

}  // namespace hakgeup
