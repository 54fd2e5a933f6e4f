// Telling the service's own address from every other place a web page can
// lead to.
#pragma once

namespace hakgeup {

// Whether `uri` lies at the service's own address: plain HTTP on its host and
// port, any path.
bool is_service_address(const char* uri);

}  // namespace hakgeup
