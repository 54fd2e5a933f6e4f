// File name patterns as the Linux dialogs match them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hakgeup {

// The patterns of "*.xlsx;*.csv", each matching letters of either case:
// "*.[xX][lL][sS][xX]", "*.[cC][sS][vV]". GTK's and zenity's patterns tell
// cases apart, and teachers' files are named "명단.XLSX" as often as not.
std::vector<std::string> case_blind_patterns(std::string_view patterns);

}  // namespace hakgeup
