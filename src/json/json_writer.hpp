// The two text forms of JSON values.
#pragma once

#include <string>

#include "core/value.hpp"

namespace hakgeup {

// State-file form: two-space indentation, ": " between name and value, members
// in map order, non-ASCII unescaped, decimals by their value text, NaN and
// Infinity as words, no line end after the final bracket. `depth` is the nesting
// level of `v`: its closing bracket is indented by 2 * depth spaces, its members and
// elements by 2 * (depth + 1).
void append_state_text(std::string& out, const Json& v, int depth = 0);
std::string to_state_text(const Json& v);

// Wire form of replies: keys sorted by code point at every depth, no white
// space, every non-ASCII character as \uXXXX, exactly one final line feed.
// Decimals that are not finite are written as null, which every JSON reader accepts.
std::string to_wire_text(const Json& v);

}  // namespace hakgeup
