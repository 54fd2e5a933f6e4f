// Reading a roster file by choices a teacher confirmed: at the import's apply
// and again before each assignment.
#pragma once

#include <string>
#include <vector>

#include "core/value.hpp"

namespace hakgeup {

struct ImportIssue;

// An issue as one line: its message with the first rows it names ("… (3행, 5행
// 외 2곳)").
std::string issue_text(const ImportIssue& issue);

// The students of the file at `path` read by `choices` (choices_json's form).
// Throws UserError when the file cannot be read, the choices do not fit it, or
// the reading finds an error (the first error's message with its rows) or no
// student.
std::vector<Record> read_imported_roster(const std::string& path, const Json& choices);

}  // namespace hakgeup
