// Everything an import decided about a file: which sheets, which header row,
// which column holds which field, which rows set aside are taken back. The
// preview shows them, the teacher may change them, and the same choices read
// the file again before every assignment.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/value.hpp"
#include "import/header_words.hpp"

namespace hakgeup {

// Why a row of the sheet is no student.
enum class SetAsideKind { BLANK, NO_NAME, TOTAL, HIDDEN, LEAVER };

inline constexpr SetAsideKind ALL_SET_ASIDE_KINDS[] = {SetAsideKind::BLANK, SetAsideKind::NO_NAME,
                                                       SetAsideKind::TOTAL, SetAsideKind::HIDDEN,
                                                       SetAsideKind::LEAVER};

// The kind's name in the choices ("hidden") and its words for the teacher.
const char* set_aside_code(SetAsideKind kind);
const char* set_aside_label(SetAsideKind kind);
// Whether rows of this kind may be taken back as students (blank rows and
// rows without a name may not).
bool may_take_back(SetAsideKind kind);

struct ImportChoices {
  std::vector<std::string> sheets;  // read in this order, one roster
  size_t header_row = 0;            // 0 for row 1
  bool two_row_header = false;      // the row under it completes the header
  std::array<std::optional<size_t>, std::size(ALL_FIELDS)> columns;  // by Field
  bool class_from_sheet = false;                                     // 반 from each sheet's name
  std::vector<SetAsideKind> taken_back;

  std::optional<size_t>& column(Field field) { return columns[static_cast<size_t>(field)]; }
  const std::optional<size_t>& column(Field field) const {
    return columns[static_cast<size_t>(field)];
  }
  bool takes_back(SetAsideKind kind) const;
  // The first row below the header.
  size_t first_data_row() const { return header_row + (two_row_header ? 2 : 1); }
};

// {"sheets":[…],"header_row":4,"header_rows":1,"columns":{"반":0,…,"학번":null},
//  "class_from_sheet":false,"take_back":["hidden"]}; rows count from 1,
// columns from 0 (column A).
Json choices_json(const ImportChoices& choices);

// The choices of that form. Throws UserError saying what is wrong when `json`
// is not of it.
ImportChoices choices_from_json(const Json& json);

}  // namespace hakgeup
