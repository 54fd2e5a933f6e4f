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

// What reading a sheet's cells needs beyond the sheet itself.
struct CellContext {
  std::vector<std::string> shared_strings;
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
