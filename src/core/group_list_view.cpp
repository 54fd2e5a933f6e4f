/*
 * Indexes the roster, matches every list entry against it, and then marks each entry with the
 * group it falls in. groups_of runs first, so a list of the wrong shape throws before the roster
 * is indexed.
 */
#include "core/group_list_view.hpp"

#include "core/groups_of.hpp"

namespace hakgeup {

GroupListView view_group_list(const std::vector<Record>& roster, const Json& group_list) {
  const std::vector<Group> groups = groups_of(group_list);
  MatchIndex index;
  index.reserve(roster.size());
  for (const Record& student : roster) index.add(*student);

  GroupListView view;
  // A null list reaches here and yields an empty view.
  if (!group_list.is_array()) return view;
  const Json* first_entry = group_list.empty() ? nullptr : &group_list.front();
  view.entries.reserve(group_list.size());
  for (const Json& entry : group_list) view.entries.push_back({std::nullopt, index.match(entry)});
  for (const Group& group : groups) {
    GroupView& shown = view.groups.emplace_back(GroupView{value_text(group.id()), {}});
    for (const Json* entry : group.entries) {
      // Group entries point into the list's own elements, which lie side by side.
      const auto position = static_cast<size_t>(entry - first_entry);
      shown.entries.push_back(position);
      view.entries[position].group = view.groups.size() - 1;
    }
  }
  return view;
}

}  // namespace hakgeup
