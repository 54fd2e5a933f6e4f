// What the separation and join lists may hold. An entry is stored as the page
// sent it and written to a state file indented, one value per line, so a
// value nested deep around a long array would unfold into a file of gigabytes:
// entries hold plain values only.
#pragma once

#include "core/value.hpp"

namespace hakgeup {

// Whether `entry` is an object whose every member holds a plain value: text, a
// number, a truth value or null.
bool is_plain_entry(const Json& entry);

// Whether `list` is an array of plain entries.
bool is_group_list(const Json& list);

}  // namespace hakgeup
