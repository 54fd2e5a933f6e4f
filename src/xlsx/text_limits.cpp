#include "xlsx/text_limits.hpp"

#include <algorithm>

#include "xlsx/workbook_format_error.hpp"

namespace hakgeup {

void check_cell_text(std::string_view text, const std::string& part_name) {
  // Most texts are far below the limit in bytes already.
  if (text.size() <= MAX_CELL_CHARACTERS) return;
  const auto characters = std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // not a continuation byte
  });
  if (static_cast<size_t>(characters) > MAX_CELL_CHARACTERS) {
    throw WorkbookTooLargeError("셀 하나의 글자가 32,767자를 넘습니다(" + part_name + ")");
  }
}

void TextBudget::spend(size_t bytes) {
  if (bytes > left_) {
    throw WorkbookTooLargeError("셀에 담긴 글자가 모두 합해 64MB를 넘습니다");
  }
  left_ -= bytes;
}

}  // namespace hakgeup
