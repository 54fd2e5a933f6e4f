// The endpoints that hand the working state to the page, run the assignment
// engine and verify the current assignment.
#pragma once

#include "app/endpoints/service.hpp"

namespace hakgeup {

// In wire form: the roster and the result are copied from the texts kept
// with the records they were written from.
Reply api_init(Service& service, Request& request);
Json api_assign(Service& service, Request& request);
Json api_verify(Service& service, Request& request);

// The last component of a path as the dialog gave it: both "/" and "\"
// separate, and a leading drive letter with its colon is not part of it.
std::string path_file_name(const std::string& path);

}  // namespace hakgeup
