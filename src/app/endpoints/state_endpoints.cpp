// The initial state, the assignment run and its verification.
#include "app/endpoints/state_endpoints.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

#include "app/endpoints/assignment_roster.hpp"
#include "app/endpoints/endpoint_replies.hpp"
#include "app/state/whole_number.hpp"
#include "core/assignment.hpp"
#include "core/verification.hpp"
#include "json/json_writer.hpp"

namespace hakgeup {

namespace {

// This is the fallback text given to reply_message when reading the roster or running the
// assignment fails.
constexpr const char* ASSIGNMENT_FAILED =
    "반 배정을 마치지 못했습니다. 학생 명단과 학급 수를 확인한 뒤 다시 시도해 주세요.";
constexpr const char* NO_ROSTER = "엑셀 파일을 먼저 로드하세요.";

// Only ASCII letters count, by explicit comparison, so the test does not depend on the locale.
bool is_drive_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "num_classes" of the body as a whole number of at least 1. Throws UserError
// for anything else.
int64_t requested_classes(const Json& body) {
  if (!body.is_object())
    throw UserError("요청 내용이 올바르지 않습니다. 학급 수를 담은 JSON 객체로 보내 주세요.");
  // A missing "num_classes" leaves classes at 0, which the check below refuses with the same
  // message as a zero or negative count.
  const auto member = body.find("num_classes");
  int64_t classes = 0;
  if (member != body.end()) {
    try {
      classes = to_whole_number(*member);
    } catch (const std::invalid_argument&) {
      throw UserError("학급 수는 정수로 입력하세요: " + member->dump());
    }
  }
  if (classes <= 0) throw UserError("학급 수를 입력하세요.");
  return classes;
}

const char* reason_code(LeftOutReason reason) {
  // Every reason other than GENDER is reported as "same_student".
  return reason == LeftOutReason::GENDER ? "gender" : "same_student";
}

// Each student the assignment places in no class, as the page names them:
// {"반", "번호", "이름", "성별" as the roster holds them (null when absent),
// "reason": "gender" | "same_student"}.
Json left_out_reply(const std::vector<LeftOutStudent>& left_out) {
  Json students = Json::array();
  for (const auto& [student, reason] : left_out) {
    Json described = Json::object();
    for (const char* field : {"반", "번호", "이름", "성별"}) {
      const auto value = student->find(field);
      // A field the record lacks is sent as null, so each entry carries all four names plus
      // "reason".
      described[field] = value == student->end() ? Json(nullptr) : *value;
    }
    described["reason"] = reason_code(reason);
    students.push_back(std::move(described));
  }
  return students;
}

// The roster of the run, or the refusal that ends it.
std::variant<AssignmentRoster, Json> roster_or_refusal(const State& state) {
  // No roster loaded gives the plain refusal. A thrown failure is reported first and then becomes
  // the coded "roster_unreadable" refusal.
  try {
    std::optional<AssignmentRoster> roster = assignment_roster(state);
    if (!roster) return refusal(NO_ROSTER);
    return std::move(*roster);
  } catch (const std::exception& failure) {
    report_failure("api_assign", failure);
    return refusal("roster_unreadable", reply_message(failure, ASSIGNMENT_FAILED));
  }
}

// The assignment's reply: the result, and beside it only when there is
// something to tell: "left_out" (left_out_reply), "roster_notice"
// (AssignmentRoster::notice) and, when the roster was replaced, the new
// "student_list".
Json assignment_reply(const State& state, Json result, const AssignmentRoster& roster,
                      const std::vector<LeftOutStudent>& left_out) {
  Json reply = result_reply(std::move(result));
  if (!left_out.empty()) reply["left_out"] = left_out_reply(left_out);
  if (!roster.notice.is_null()) reply["roster_notice"] = roster.notice;
  // The whole roster is sent only when the run replaced the loaded roster. It is read from the
  // state after state.assign, which received replaces_loaded.
  if (roster.replaces_loaded) {
    Json students = Json::array();
    for (const Record& student : state.student_list()) students.push_back(*student);
    reply["student_list"] = std::move(students);
  }
  return reply;
}

}  // namespace

std::string path_file_name(const std::string& path) {
  std::string_view name = path;
  // For "C:\반\명단.xlsx" the drive prefix goes first, then everything up to the last slash or
  // backslash, leaving "명단.xlsx". "D:a.csv" becomes "a.csv", and a name without separators is
  // returned whole.
  if (name.size() >= 2 && is_drive_letter(name[0]) && name[1] == ':') name.remove_prefix(2);
  const auto separator = name.find_last_of("/\\");
  if (separator != std::string_view::npos) name.remove_prefix(separator + 1);
  return std::string(name);
}

Reply api_init(Service& service, Request&) {
  State& state = service.state;
  state.reload();
  // Each small member is written into its own named string first, because members holds
  // string_views that must point into strings that outlive append_wire_object below.
  const auto wire = [](const Json& value) {
    std::string text;
    append_wire_text(text, value);
    return text;
  };
  const std::string filename = wire(state.file_path() ? path_file_name(*state.file_path()) : "");
  const std::string sep_data = wire(state.sep_data());
  const std::string join_data = wire(state.join_data());
  const std::string num_classes = wire(state.num_classes());
  // The roster and result views point into service.wire_texts, which keeps those texts while the
  // state lock is held. With no class lists the result member is the literal null.
  std::vector<std::pair<std::string_view, std::string_view>> members = {
      {"sep_data", sep_data},
      {"join_data", join_data},
      {"student_list", service.wire_texts.roster(state.student_list())},
      {"num_classes", num_classes},
      {"filename", filename},
      {"result", state.class_data().empty() ? std::string_view("null")
                                            : std::string_view(service.wire_texts.result(state))}};
  // What the reading of the state files set aside since the page last asked.
  const std::vector<std::string> notices = state.take_file_notices();
  const std::string file_notices = wire(notices);
  // The notices are taken from the state, so each is sent once. The member appears only when there
  // were any.
  if (!notices.empty()) members.emplace_back("file_notices", file_notices);
  std::string save_error;
  add_save_error_member(members, save_error, state.save_error());
  std::string reply;
  append_wire_object(reply, std::move(members));
  // append_wire_object leaves no final line feed; in_wire_form adds it.
  return Reply::in_wire_form(std::move(reply));
}

Json api_assign(Service& service, Request& request) {
  State& state = service.state;
  // The roster is chosen, and any refusal returned, before reply_or_refusal runs. A missing or
  // unreadable roster therefore answers with its own refusal, not with the assignment's failure
  // text.
  std::variant<AssignmentRoster, Json> chosen = roster_or_refusal(state);
  if (Json* refused = std::get_if<Json>(&chosen)) return std::move(*refused);
  const AssignmentRoster& roster = std::get<AssignmentRoster>(chosen);
  return reply_or_refusal("api_assign", ASSIGNMENT_FAILED, [&] {
    const int64_t classes = requested_classes(request.json());
    std::vector<LeftOutStudent> left_out;
    try {
      Json result = state.assign(roster.students, classes, roster.replaces_loaded, left_out);
      return assignment_reply(state, std::move(result), roster, left_out);
    } catch (const TooManyClassesError& refused) {
      // Zero placeable students gets its own code, so the page can tell that case apart from
      // asking for more classes than there are students.
      return refusal(refused.placeable == 0 ? "no_placeable_students" : "too_many_classes",
                     refused.what());
    }
  });
}

Json api_left_out(Service& service, Request&) {
  const State& state = service.state;
  std::variant<AssignmentRoster, Json> chosen = roster_or_refusal(state);
  if (Json* refused = std::get_if<Json>(&chosen)) return std::move(*refused);
  const AssignmentRoster& roster = std::get<AssignmentRoster>(chosen);
  // The state is const here, so this only predicts who would be left out; no assignment runs and
  // no roster is replaced.
  Json reply = {{"ok", true},
                {"roster_size", roster.students.size()},
                {"left_out", left_out_reply(left_out_students(roster.students, state.sep_data(),
                                                              state.join_data()))}};
  if (!roster.notice.is_null()) reply["roster_notice"] = roster.notice;
  return reply;
}

Json api_verify(Service& service, Request&) {
  const State& state = service.state;
  // The stored class lists are checked against the state's present sep and join data and roster,
  // as they stand now.
  return verify_assignment(state.class_data(), state.sep_data(), state.join_data(),
                           state.student_list());
}

}  // namespace hakgeup
