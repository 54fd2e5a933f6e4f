// What the result workbook and the roster template share in writing with libxlsxwriter.
#pragma once

#include <xlsxwriter.h>

#include <memory>
#include <string>

namespace hakgeup {

// A workbook being built; freed without writing anything unless it is saved.
class WorkbookWriter {
 public:
  explicit WorkbookWriter(const std::string& path);

  lxw_workbook* get() const { return workbook_.get(); }
  lxw_worksheet* add_sheet(const std::string& name);
  lxw_format* add_format() { return workbook_add_format(workbook_.get()); }

  // Writes the file in one go. Throws UserError naming the path when it cannot
  // be written.
  void save();

 private:
  struct Free {
    void operator()(lxw_workbook* w) const { lxw_workbook_free(w); }
  };
  std::string path_;
  std::unique_ptr<lxw_workbook, Free> workbook_;
};

// "C4704A" as a libxlsxwriter colour.
lxw_color_t rgb(const char* hex);

// Sets the width of `column` so that the file stores exactly `characters`
// (2 or more). libxlsxwriter turns the width it is given into the stored one
// through pixels of the default font (7 pixels a digit, 5 pixels padding).
void set_column_width(lxw_worksheet* sheet, lxw_col_t column, int characters);

}  // namespace hakgeup
