// The errors raised inside the reader when a file is not a readable workbook.
#pragma once

#include <stdexcept>

namespace hakgeup {

// Carries the reason, in Korean ("XML 형식이 잘못되었습니다: xl/workbook.xml");
// the roster reader turns it into a UserError naming the file.
class WorkbookFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A workbook that would unfold into more than the reader takes: a file, a
// part, a cell's text or the text of all records over its limit. The roster
// reader turns it into the "file too large" UserError naming the file.
class WorkbookTooLargeError : public WorkbookFormatError {
 public:
  using WorkbookFormatError::WorkbookFormatError;
};

}  // namespace hakgeup
