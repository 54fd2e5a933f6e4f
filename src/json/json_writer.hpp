// The two text forms of JSON values.
#pragma once

#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/value.hpp"

namespace hakgeup {

// State-file form: lines ended by STATE_LINE_END, two-space indentation, ": " between name and
// value, members in map order, non-ASCII unescaped, decimals by their value text, NaN and Infinity
// as words, no line end after the final bracket. `depth` is the nesting level of `v`: its closing
// bracket is indented by 2 * depth spaces, its members and elements by 2 * (depth + 1).
void append_state_text(std::string& out, const Json& v, int depth = 0);
std::string to_state_text(const Json& v);

// The layout of the state-file form, for writers that put a state file together
// from parts of their own.

// State files end their lines as text files do on this system.
#ifdef _WIN32
inline constexpr std::string_view STATE_LINE_END = "\r\n";
#else
inline constexpr std::string_view STATE_LINE_END = "\n";
#endif

// A line end and the indentation of `depth`: 2 * depth spaces.
inline void append_state_line_start(std::string& out, int depth) {
  out += STATE_LINE_END;
  out.append(2 * static_cast<size_t>(depth), ' ');
}

// A container: `brackets` ("[]" or "{}") alone when there are no items; else the
// opening bracket, every item on a line of its own at depth + 1, written by
// append_item(item, depth + 1), commas between them, and the closing bracket on
// a line of its own at `depth`.
template <class Items, class AppendItem>
void append_state_lines(std::string& out, const Items& items, int depth, std::string_view brackets,
                        AppendItem append_item) {
  if (std::empty(items)) {
    out += brackets;
    return;
  }
  out += brackets[0];
  bool first = true;
  for (const auto& item : items) {
    if (!first) out += ',';
    first = false;
    append_state_line_start(out, depth + 1);
    append_item(item, depth + 1);
  }
  append_state_line_start(out, depth);
  out += brackets[1];
}

// The name of an object member, followed by the ": " before its value.
void append_state_member_name(std::string& out, std::string_view name);

// Wire form of replies: keys sorted by code point at every depth, no white
// space, every non-ASCII character as \uXXXX, exactly one final line feed.
// Decimals that are not finite are written as null, which every JSON reader accepts.
std::string to_wire_text(const Json& v);

// The wire form of `v` without the final line feed, for replies put together
// from parts: to_wire_text(v) is this text and one line feed.
void append_wire_text(std::string& out, const Json& v);

// An object in wire form whose member values are wire text already (as
// append_wire_text writes it), given in any order: the members are written in
// the order of their names that the wire form keeps.
void append_wire_object(std::string& out,
                        std::vector<std::pair<std::string_view, std::string_view>> members);

}  // namespace hakgeup
