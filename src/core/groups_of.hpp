// The groups of a separation or join list as the engine and verification walk
// them: a null or empty list has none.
#pragma once

#include <vector>

#include "core/identity.hpp"

namespace hakgeup {

// Throws UserError, like group_entries, for a list that is neither null nor an
// array of objects.
inline std::vector<Group> groups_of(const Json& group_list) {
  if (group_list.is_null() || (group_list.is_array() && group_list.empty())) return {};
  return group_entries(group_list);
}

}  // namespace hakgeup
