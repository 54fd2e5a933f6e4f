// The choices an import makes by itself before the teacher sees the preview.
#pragma once

#include "import/import_choices.hpp"
#include "import/sheet_grid.hpp"

namespace hakgeup {

// The sheet "성적기초자료" when it has a header, else the sheet with the best
// header (the most known fields; the first of equals). When other sheets
// share that header word for word (one sheet per class), all of them are
// read, 반 from each sheet's name unless the sheets have a 반 column. Without
// any header the first sheet with row 1 as header and no columns chosen.
ImportChoices default_choices(const Workbook& workbook);

}  // namespace hakgeup
