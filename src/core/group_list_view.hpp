// A group list as the engine sees it against a roster: the group each entry
// falls in under the grouping rule, and the roster records each entry names.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/match_index.hpp"
#include "core/value.hpp"

namespace hakgeup {

struct GroupView {
  std::string label;            // the value text of the group's first id, as verification shows it
  std::vector<size_t> entries;  // positions in the list, in list order
};

struct EntryView {
  std::optional<size_t> group;  // position in GroupListView::groups; none without a group id
  RecordMatch match;            // "first" is a position in the roster
};

struct GroupListView {
  std::vector<GroupView> groups;   // in the order their id first occurs
  std::vector<EntryView> entries;  // by position in the list
};

// group_list: a group list (array of objects) or null. Throws UserError for a
// list of another shape and the norm error for a 반 or 번호 reading as infinity.
GroupListView view_group_list(const std::vector<Record>& roster, const Json& group_list);

}  // namespace hakgeup
