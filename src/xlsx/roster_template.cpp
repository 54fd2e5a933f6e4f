/*
 * Produces a roster workbook for the user to fill in. When a sample template path is given and
 * exists, that file is copied to the destination. Otherwise a workbook is generated through
 * WorkbookWriter with one sheet named ROSTER_SHEET. The generated sheet has a styled header row
 * built from COLUMNS and one body row for each SAMPLE_STUDENTS entry, with every cell bordered and
 * centred.
 */
#include "xlsx/roster_template.hpp"

#include <array>
#include <filesystem>

#include "core/utf8_path.hpp"
#include "core/value.hpp"
#include "xlsx/roster_sheet.hpp"
#include "xlsx/xlsxwriter_support.hpp"

namespace hakgeup {

namespace {

constexpr const char* HEADER_FILL = "1E293B";
constexpr const char* HEADER_FONT_COLOR = "FFFFFF";
constexpr const char* HEADER_FONT_NAME = "맑은 고딕";
constexpr const char* BORDER_COLOR = "CBD5E1";

struct TemplateColumn {
  const char* header;
  int width;
};
// The column order here must match the column indexes 0 to 4 written for each sample student
// below; widths go through set_column_width, which expects 2 or more.
constexpr std::array<TemplateColumn, 5> COLUMNS = {
    {{"반", 10}, {"번호", 10}, {"이름", 15}, {"성별", 10}, {"성적", 12}}};

struct SampleStudent {
  int former_class;
  int number;
  const char* name;
  const char* gender;
  double score;
};
constexpr std::array<SampleStudent, 3> SAMPLE_STUDENTS = {
    {{1, 1, "김철수", "남", 90.5}, {1, 2, "이영희", "여", 95.0}, {1, 3, "박민수", "남", 88.0}}};

lxw_format* bordered_centered(WorkbookWriter& book) {
  lxw_format* f = book.add_format();
  format_set_border(f, LXW_BORDER_THIN);
  format_set_border_color(f, rgb(BORDER_COLOR));
  format_set_align(f, LXW_ALIGN_CENTER);
  format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
  return f;
}

void write_generated_template(const std::string& dest_path) {
  WorkbookWriter book(dest_path);
  lxw_worksheet* ws = book.add_sheet(ROSTER_SHEET);

  // The header starts from the same bordered, centred base as the body cells and adds a solid
  // fill, a bold white font and a font name on top.
  lxw_format* header = bordered_centered(book);
  format_set_pattern(header, LXW_PATTERN_SOLID);
  format_set_fg_color(header, rgb(HEADER_FILL));
  format_set_bold(header);
  format_set_font_color(header, rgb(HEADER_FONT_COLOR));
  format_set_font_name(header, HEADER_FONT_NAME);
  format_set_font_size(header, 11);
  lxw_format* cell = bordered_centered(book);

  for (lxw_col_t c = 0; c < COLUMNS.size(); ++c) {
    worksheet_write_string(ws, 0, c, COLUMNS[c].header, header);
    set_column_width(ws, c, COLUMNS[c].width);
  }
  // Row 0 holds the headers, so sample student i lands on row i + 1.
  for (lxw_row_t r = 1; r <= SAMPLE_STUDENTS.size(); ++r) {
    const SampleStudent& s = SAMPLE_STUDENTS[r - 1];
    worksheet_write_number(ws, r, 0, s.former_class, cell);
    worksheet_write_number(ws, r, 1, s.number, cell);
    worksheet_write_string(ws, r, 2, s.name, cell);
    worksheet_write_string(ws, r, 3, s.gender, cell);
    worksheet_write_number(ws, r, 4, s.score, cell);
  }
  book.save();
}

}  // namespace

void download_template(const std::string& dest_path,
                       const std::optional<std::string>& sample_template_path) {
  // When the existence check itself fails, ec is set and exists returns false, so the generated
  // template is written instead of a copy.
  std::error_code ec;
  if (sample_template_path && !sample_template_path->empty() &&
      std::filesystem::exists(utf8_path(*sample_template_path), ec)) {
    std::filesystem::copy_file(utf8_path(*sample_template_path), utf8_path(dest_path),
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
      throw UserError(
          "양식 파일을 저장할 수 없습니다: " + dest_path +
          ". 다른 프로그램에서 열려 있지 않은지, 저장할 수 있는 위치인지 확인해 주세요.");
    }
    return;
  }
  write_generated_template(dest_path);
}

}  // namespace hakgeup
