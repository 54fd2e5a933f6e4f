// The separation and join group lists, built member by member.
#pragma once

#include "app/endpoints/service.hpp"

namespace hakgeup {

Json api_sep_data(Service& service, Request& request);  // GET, POST, DELETE
Json api_sep_data_add(Service& service, Request& request);
Json api_sep_data_remove(Service& service, Request& request);
Json api_join_data(Service& service, Request& request);  // GET, POST, DELETE
Json api_join_data_add(Service& service, Request& request);
Json api_join_data_remove(Service& service, Request& request);
Json api_clear_all(Service& service, Request& request);

}  // namespace hakgeup
