// The structure of a workbook package: its sheets, shared strings and date styles,
// found through the package's relationships.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "xlsx/zip_package.hpp"

namespace hakgeup {

struct SheetEntry {
  std::string name;
  std::string part;  // package part name, such as "xl/worksheets/sheet1.xml"; empty when unknown
};

// The shared strings of a workbook, held in one block of text. Cells refer to
// them by index; a text is copied out only where a record needs it.
class SharedStrings {
 public:
  void add(std::string_view text);
  size_t size() const { return ends_.size(); }
  std::string_view operator[](size_t index) const {
    const size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_).substr(begin, ends_[index] - begin);
  }

 private:
  std::string text_;
  std::vector<size_t> ends_;  // where each string ends in text_
};

// What reading a sheet's cells needs beyond the sheet itself.
struct CellContext {
  SharedStrings shared_strings;
  std::vector<bool> date_styles;  // by cell style index: whether it shows a date
  bool date1904 = false;
};

class WorkbookPackage {
 public:
  // Throws WorkbookFormatError when the bytes are not a workbook package.
  explicit WorkbookPackage(std::string_view bytes);

  // The sheets in the workbook's order.
  const std::vector<SheetEntry>& sheets() const { return sheets_; }
  const CellContext& cell_context() const { return context_; }
  // The XML of a package part; throws WorkbookFormatError when it is missing.
  std::string part(const std::string& name) const;

 private:
  ZipPackage zip_;
  std::vector<SheetEntry> sheets_;
  CellContext context_;
};

}  // namespace hakgeup
