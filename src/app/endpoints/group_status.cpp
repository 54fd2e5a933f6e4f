// GET /api/group_status: for every entry of the separation and join lists, the
// group the engine puts it in and the roster students it names. The page marks,
// counts and groups entries by this reply instead of repeating the engine's
// grouping and matching rules. Reads the state only.
//
// Reply (keys travel sorted, like every reply):
//
//   {"sep":  {"entries": [ENTRY, ...], "groups": [GROUP, ...]},
//    "join": {"entries": [ENTRY, ...], "groups": [GROUP, ...]}}
//
// "entries" runs parallel to the list itself ("sep_data" / "join_data" of
// /api/init or of the list endpoints): ENTRY i describes entry i.
//   ENTRY = {"group": g, "matches": n, "placed": p, "student": s}
//     "group"    position of the entry's group in "groups"; null when the entry
//                has no group id ("그룹" absent or null), which the engine skips.
//     "matches"  how many students of the roster ("student_list" of /api/init)
//                the entry names by the engine's rule: by 이름, 반 and 번호 when
//                both 반 and 번호 are given, else by 이름 alone. 0 means nobody
//                (the engine skips it), 1 found, 2 or more ambiguous (skipped too).
//     "placed"   the position, in the result's "list" (the result of /api/init
//                or of any reply that carries "result"), of the row of the placed
//                student the entry names by the same rule among the students of
//                the current class lists; null when it names none of them or
//                several, and when nothing is assigned.
//     "student"  when "matches" is 1, the position of that student in the
//                roster; null otherwise.
// "groups" lists the groups in the engine's order (first occurrence of an id).
// Ids are compared as values: 1, 1.0 and true are one group, "1" another.
//   GROUP = {"label": text, "entries": [i, ...]}
//     "label"    the group's id as verification shows it ("{label}그룹"): the
//                value text of its first entry's id (1 → "1", 1.0 → "1.0",
//                true → "True").
//     "entries"  positions of its entries in the list, in list order.
//
// The roster is the one loaded last ("student_list"); an assignment reads the
// workbook again, so a workbook edited on disk since may match differently. Of
// several entries naming one student, the engine places the student by the
// first group that reaches it (join groups before separation groups).
//
// Example: roster [권민서 (1반 3번), 권민준 (2반 7번), 김민수, 김민수], nothing
// assigned; separation list [{"그룹":1,"이름":"권민서"}, {"그룹":"1","이름":"김민수"},
// {"그룹":true,"반":2,"번호":7,"이름":"권민준"}, {"이름":"권민서"}] gives
//   "sep": {"entries": [{"group":0,"matches":1,"placed":null,"student":0},
//                       {"group":1,"matches":2,"placed":null,"student":null},
//                       {"group":0,"matches":1,"placed":null,"student":1},
//                       {"group":null,"matches":1,"placed":null,"student":0}],
//           "groups": [{"entries":[0,2],"label":"1"},
//                      {"entries":[1],"label":"1"}]}
#include "app/endpoints/group_status.hpp"

#include "core/group_list_view.hpp"
#include "core/numeric.hpp"

namespace hakgeup {
namespace {

Json optional_position(const std::optional<size_t>& position) {
  return position ? Json(*position) : Json(nullptr);
}

Json position_if_one(const RecordMatch& match) {
  return match.count == 1 ? Json(match.first) : Json(nullptr);
}

// The placed students in the order of the result's rows: class after class,
// each class in the name order the result build gives it.
std::vector<Record> placed_in_row_order(const Classes& class_data) {
  std::vector<Record> rows;
  for (const ClassList& members : class_data) {
    ClassList in_name_order = members;
    sort_by_name(in_name_order);
    rows.insert(rows.end(), in_name_order.begin(), in_name_order.end());
  }
  return rows;
}

Json status_of(const std::vector<Record>& roster, const std::vector<Record>& placed,
               const Json& group_list) {
  const GroupListView view = view_group_list(roster, group_list);
  const GroupListView placed_view = view_group_list(placed, group_list);
  Json entries = Json::array();
  for (size_t i = 0; i < view.entries.size(); ++i) {
    const EntryView& entry = view.entries[i];
    entries.push_back({{"group", optional_position(entry.group)},
                       {"matches", entry.match.count},
                       {"placed", position_if_one(placed_view.entries[i].match)},
                       {"student", position_if_one(entry.match)}});
  }
  Json groups = Json::array();
  for (const GroupView& group : view.groups) {
    groups.push_back({{"label", group.label}, {"entries", group.entries}});
  }
  return Json{{"entries", std::move(entries)}, {"groups", std::move(groups)}};
}

}  // namespace

Json api_group_status(Service& service, Request&) {
  const State& state = service.state;
  const std::vector<Record> placed = placed_in_row_order(state.class_data());
  return Json{{"sep", status_of(state.student_list(), placed, state.sep_data())},
              {"join", status_of(state.student_list(), placed, state.join_data())}};
}

}  // namespace hakgeup
