// The folder that holds the state files on Windows.
#pragma once

namespace hakgeup {

// Stays in the folder the program was started in, unless that is the
// program's own folder (a double-click on the program in its install or
// unpacked folder): then moves to %LOCALAPPDATA%\hakgeup, made when missing,
// the folder the installed shortcuts start in. The state files never go
// beside the program.
void enter_working_folder();

}  // namespace hakgeup
