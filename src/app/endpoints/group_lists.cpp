// The separation list and the join list. Both are kept by the same three
// operations (the list endpoint, add, remove); a GroupList says which list an
// operation works on and how its replies name it.
#include "app/endpoints/group_lists.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "app/endpoints/endpoint_replies.hpp"
#include "app/state/group_entries.hpp"
#include "core/identity.hpp"

namespace hakgeup {
namespace {

struct GroupList {
  GroupListKind kind;
  const char* reply_member;     // the reply member that carries the list
  const char* already_present;  // the refusal of a student the list holds already
};

// The refusal of an entry that holds a list or an object as a value.
constexpr const char* NOT_PLAIN =
    "학생 항목의 값은 글자, 숫자, 참/거짓, null 가운데 하나여야 합니다. 목록이나 객체는 넣을 수 "
    "없습니다.";

const GroupList SEPARATION{GroupListKind::separation, "sep_data",
                           "이미 분리 그룹에 추가된 학생입니다."};
const GroupList JOIN{GroupListKind::join, "join_data", "이미 통합 그룹에 추가된 학생입니다."};

// Two entries name the same student for these lists when their normalised 반 and
// 번호 and their trimmed names are equal; the group plays no part.
struct EntryKey {
  Uid uid;
  std::string name;
  bool operator==(const EntryKey&) const = default;
};

EntryKey entry_key(const Json& entry) {
  return {uid(entry), trimmed_name(entry)};
}

Json list_reply(const GroupList& list, const State& state) {
  return Json{{"ok", true}, {list.reply_member, state.group_list(list.kind)}};
}

// GET answers the list itself, POST replaces it by the body, DELETE empties it.
Json list_endpoint(const GroupList& list, Service& service, Request& request) {
  State& state = service.state;
  if (request.method == "GET") return state.group_list(list.kind);
  if (request.method == "DELETE") {
    state.replace_group_list(list.kind, Json::array());
    return ok_reply();
  }
  const Json& body = request.json();
  if (!is_list_of_objects(body)) {
    return refusal(
        "그룹 목록 형식이 올바르지 않습니다. 학생 항목(JSON 객체)의 배열로 보내 주세요.");
  }
  if (!is_group_list(body)) return refusal(NOT_PLAIN);
  state.replace_group_list(list.kind, body);
  return ok_reply();
}

Json add_entry(const GroupList& list, Service& service, Request& request) {
  State& state = service.state;
  if (state.student_list().empty()) return refusal("학생 명단이 로드되지 않았습니다.");
  const Json* entry = body_object(request);
  if (!entry) return refusal(BODY_NOT_AN_OBJECT);
  if (!is_plain_entry(*entry)) return refusal(NOT_PLAIN);

  const std::vector<Record> matches = match_student(state.student_list(), *entry);
  const std::string name = text_or_empty(*entry, "이름");  // as sent, for messages
  if (matches.empty()) return refusal("'" + name + "' 학생을 찾을 수 없습니다.");
  if (matches.size() > 1) {
    Json candidates = Json::array();
    for (const Record& match : matches) candidates.push_back(*match);
    return Json{{"ok", false},
                {"duplicate", true},
                {"msg", "'" + name + "' 이름의 학생이 " + std::to_string(matches.size()) +
                            "명 존재합니다. 반·번호 정보로 선택해 주세요."},
                {"candidates", std::move(candidates)}};
  }

  const Json& entries = state.group_list(list.kind);
  const EntryKey key = entry_key(*entry);
  if (std::any_of(entries.begin(), entries.end(),
                  [&](const Json& e) { return entry_key(e) == key; })) {
    return refusal(list.already_present);
  }
  Json added = entries;
  added.push_back(*entry);
  state.replace_group_list(list.kind, std::move(added));
  return list_reply(list, state);
}

// Takes out every entry, in whatever group, that names the student of the body.
Json remove_entry(const GroupList& list, Service& service, Request& request) {
  const Json* body = body_object(request);
  if (!body) return refusal(BODY_NOT_AN_OBJECT);
  State& state = service.state;
  const EntryKey key = entry_key(*body);
  Json kept = Json::array();
  for (const Json& entry : state.group_list(list.kind)) {
    if (entry_key(entry) != key) kept.push_back(entry);
  }
  state.replace_group_list(list.kind, std::move(kept));
  return list_reply(list, state);
}

}  // namespace

Json api_sep_data(Service& service, Request& request) {
  return list_endpoint(SEPARATION, service, request);
}
Json api_sep_data_add(Service& service, Request& request) {
  return add_entry(SEPARATION, service, request);
}
Json api_sep_data_remove(Service& service, Request& request) {
  return remove_entry(SEPARATION, service, request);
}
Json api_join_data(Service& service, Request& request) {
  return list_endpoint(JOIN, service, request);
}
Json api_join_data_add(Service& service, Request& request) {
  return add_entry(JOIN, service, request);
}
Json api_join_data_remove(Service& service, Request& request) {
  return remove_entry(JOIN, service, request);
}

Json api_clear_all(Service& service, Request&) {
  service.state.clear_group_lists();
  return ok_reply();
}

}  // namespace hakgeup
