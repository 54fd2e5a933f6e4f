// Telling the service's own address from every other place a web page can
// lead to.
#pragma once

#include <string>

namespace hakgeup {

// The address of the service's page.
std::string service_page_address();

// Whether `uri` lies at the service's own address: plain HTTP on its host and
// port, any path.
bool is_service_address(const char* uri);

}  // namespace hakgeup
