// Telling the user why the program cannot start, in a message box.
#pragma once

#include <string>

namespace hakgeup {

// Shows `headline` and `reason` until the user closes the message.
void show_start_failure(const std::string& headline, const std::string& reason);

}  // namespace hakgeup
