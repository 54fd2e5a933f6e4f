#include "xlsx/xlsxwriter_support.hpp"

#include <cstdlib>

#include "core/value.hpp"

namespace hakgeup {

namespace {

constexpr double DIGIT_PIXELS = 7.0;
constexpr double PADDING_PIXELS = 5.0;

}  // namespace

WorkbookWriter::WorkbookWriter(const std::string& path)
    : path_(path), workbook_(workbook_new(path.c_str())) {
  if (!workbook_) throw UserError("엑셀 파일을 만들 수 없습니다: " + path);
}

lxw_worksheet* WorkbookWriter::add_sheet(const std::string& name) {
  return workbook_add_worksheet(workbook_.get(), name.c_str());
}

void WorkbookWriter::save() {
  // workbook_close frees the workbook whether or not the file was written.
  lxw_error error = workbook_close(workbook_.release());
  if (error != LXW_NO_ERROR) {
    throw UserError("엑셀 파일을 저장할 수 없습니다: " + path_ +
                    ". 다른 프로그램에서 파일을 열어 두었다면 닫고, 저장할 수 있는 위치인지 "
                    "확인한 뒤 다시 저장해 주세요.");
  }
}

lxw_color_t rgb(const char* hex) {
  return static_cast<lxw_color_t>(std::strtoul(hex, nullptr, 16));
}

void set_column_width(lxw_worksheet* sheet, lxw_col_t column, int characters) {
  // libxlsxwriter stores ((round(w * 7) + 5) / 7) characters for a width w of at
  // least 1; w = n - 5/7 stores n exactly.
  worksheet_set_column(sheet, column, column, characters - PADDING_PIXELS / DIGIT_PIXELS, nullptr);
}

}  // namespace hakgeup
