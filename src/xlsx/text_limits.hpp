// How much text the roster reader takes from one workbook. A small file can
// unfold into a great deal of text (one long shared string that every row
// refers to), so each cell's text and the text of all records are bounded.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hakgeup {

// Excel's own limit of the text of one cell, in characters.
inline constexpr size_t MAX_CELL_CHARACTERS = 32'767;

// The text that the records of one workbook may hold, member names included,
// in bytes. A roster of 10,000 students holds about 2 MB. Loading a roster
// takes up to ten times its text in memory (the records, the reply, the
// student cache), so a workbook at this limit still loads within a gigabyte.
inline constexpr size_t MAX_UNFOLDED_TEXT_BYTES = 64u << 20;

// Throws WorkbookTooLargeError naming `part_name` when `text` (UTF-8) has more
// than MAX_CELL_CHARACTERS characters.
void check_cell_text(std::string_view text, const std::string& part_name);

// The text still allowed to unfold from one workbook.
class TextBudget {
 public:
  explicit TextBudget(size_t bytes = MAX_UNFOLDED_TEXT_BYTES) : left_(bytes) {}

  // Takes `bytes` from the budget; throws WorkbookTooLargeError when they are
  // more than is left.
  void spend(size_t bytes);

 private:
  size_t left_;
};

}  // namespace hakgeup
