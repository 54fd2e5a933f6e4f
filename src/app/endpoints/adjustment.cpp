// Manual adjustment of an assignment: a student moves to another class, a class
// moves to another place, and undo takes such changes back one at a time.
#include "app/endpoints/adjustment.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/endpoints/endpoint_replies.hpp"
#include "app/state/whole_number.hpp"
#include "core/identity.hpp"

namespace hakgeup {
namespace {

// The class number or position `key` of the body (see safe_whole_number);
// `when_absent` when there is none.
std::optional<int64_t> whole_member(const Json& body, std::string_view key,
                                    std::optional<int64_t> when_absent) {
  const Json* v = field(body, key);
  return v ? safe_whole_number(*v) : when_absent;
}

// Which student of the source class a move takes: the first with the body's
// trimmed "name" and, when the body carries "반" or "번호" (as the roster holds
// them), also with that identity key, so the dragged one of several namesakes
// moves. Throws the norm error for a 반 or 번호 reading as infinity.
class MovedStudent {
 public:
  MovedStudent(const Json& body, const Json& name)
      : name_(trimmed_text(name)),
        key_(field(body, "반") || field(body, "번호") ? std::optional(uid(body)) : std::nullopt) {}

  bool operator()(const Record& student) const {
    return trimmed_name(*student) == name_ && (!key_ || uid(*student) == *key_);
  }

 private:
  std::string name_;
  std::optional<Uid> key_;
};

}  // namespace

Json api_move_student(Service& service, Request& request) {
  const Json* body = body_object(request);
  if (!body) return refusal(BODY_NOT_AN_OBJECT);
  const Json* name = field(*body, "name");
  if (!name) return refusal("이동할 학생의 이름이 없습니다.");
  const std::optional<int64_t> from = whole_member(*body, "from", std::nullopt);
  const std::optional<int64_t> to = whole_member(*body, "to", std::nullopt);
  if (!from || !to)
    return refusal("반 번호가 올바르지 않습니다. 반 번호는 1부터 세는 정수로 보내 주세요.");

  State& state = service.state;
  if (*from == *to) return result_reply(state._get_result_data());

  const auto class_count = static_cast<int64_t>(state.class_data().size());
  const auto in_range = [&](int64_t k) { return k >= 1 && k <= class_count; };
  if (!in_range(*from) || !in_range(*to)) {
    if (class_count == 0) return refusal(NO_ASSIGNMENT);
    return refusal("반 번호는 1부터 " + std::to_string(class_count) + "까지입니다.");
  }
  const MovedStudent moved(*body, *name);
  return result_reply(state.move_student(*from - 1, *to - 1, moved));
}

Json api_reorder_classes(Service& service, Request& request) {
  const Json* body = body_object(request);
  if (!body) return refusal(BODY_NOT_AN_OBJECT);
  const std::optional<int64_t> src = whole_member(*body, "src", 0);
  const std::optional<int64_t> tgt = whole_member(*body, "tgt", 0);
  if (!src || !tgt)
    return refusal("반 위치가 올바르지 않습니다. 위치는 0부터 세는 정수로 보내 주세요.");

  State& state = service.state;
  Json result = state.reorder_classes(*src, *tgt);
  const auto class_count = static_cast<int64_t>(state.class_data().size());
  return Json{{"ok", true},
              {"result", std::move(result)},
              {"src_class", *src + 1},
              {"tgt_class", std::min(*tgt + 1, class_count)}};
}

Json api_undo_count(Service& service, Request&) {
  return Json{{"remaining", static_cast<int64_t>(service.state.history().size())}};
}

Json api_undo(Service& service, Request&) {
  State& state = service.state;
  Json result = state.undo();
  return Json{{"ok", true},
              {"result", std::move(result)},
              {"remaining", static_cast<int64_t>(state.history().size())}};
}

Json api_redo_count(Service& service, Request&) {
  return Json{{"remaining", static_cast<int64_t>(service.state.redo_count())}};
}

Json api_redo(Service& service, Request&) {
  State& state = service.state;
  Json result = state.redo();
  return Json{{"ok", true},
              {"result", std::move(result)},
              {"remaining", static_cast<int64_t>(state.redo_count())},
              {"undo_remaining", static_cast<int64_t>(state.history().size())}};
}

}  // namespace hakgeup
