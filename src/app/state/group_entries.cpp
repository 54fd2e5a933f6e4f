/*
 * Checks group lists by shape alone: each entry must be an object whose members hold no nested
 * arrays or objects.
 */
#include "app/state/group_entries.hpp"

#include <algorithm>

namespace hakgeup {

bool is_plain_entry(const Json& entry) {
  // An empty object passes, since all_of over no members is true.
  return entry.is_object() && std::all_of(entry.begin(), entry.end(),
                                          [](const Json& value) { return value.is_primitive(); });
}

bool is_group_list(const Json& list) {
  // An empty array is a valid group list.
  return list.is_array() && std::all_of(list.begin(), list.end(), is_plain_entry);
}

}  // namespace hakgeup
