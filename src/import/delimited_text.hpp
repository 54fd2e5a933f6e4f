// A comma or tab separated text file (.csv, .txt) as a grid.
#pragma once

#include <string>
#include <string_view>

#include "import/sheet_grid.hpp"

namespace hakgeup {

// One sheet named `name` from the file's bytes, in any encoding that
// utf8_text_of takes. The separator is the one of comma, tab and semicolon
// that the first lines use most; fields may be quoted ("a, b", "say ""hi"""),
// also across lines. A field that is a plain decimal number becomes a number,
// as it would in Excel, unless it has a leading zero ("007" stays text).
SheetGrid read_delimited_text(std::string_view bytes, const std::string& name);

}  // namespace hakgeup
