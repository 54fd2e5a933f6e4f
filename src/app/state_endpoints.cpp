// The initial state, the assignment run and its verification.
#include "app/state_endpoints.hpp"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "app/endpoint_replies.hpp"
#include "app/failure_report.hpp"
#include "app/persistence.hpp"
#include "app/whole_number.hpp"
#include "core/assignment.hpp"
#include "core/verification.hpp"
#include "xlsx/roster_reader.hpp"

namespace hakgeup {

namespace {

// However small the roster, this many classes may always be asked for.
constexpr int64_t MIN_CLASS_LIMIT = 1000;

// Either letter case counts; it only serves to drop a drive prefix such as "C:" before the file
// name is taken.
bool is_drive_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "num_classes" of the body as a whole number, 0 when absent.
int64_t requested_classes(const Json& body) {
  // A body that is no JSON object (null, an array, a text) is refused with a message to the user
  // instead of being searched.
  if (!body.is_object())
    throw UserError("요청 내용이 올바르지 않습니다. 학급 수를 담은 JSON 객체로 보내 주세요.");
  const auto member = body.find("num_classes");
  // An absent member gives 0, which api_assign refuses as no number of classes given.
  if (member == body.end()) return 0;
  try {
    // Accepts 12, "12", 12.7 (cut to 12) or true (1); any other value ends in a user error that
    // shows the value as sent.
    return to_whole_number(*member);
  } catch (const std::invalid_argument&) {
    throw UserError("학급 수는 정수로 입력하세요: " + member->dump());
  }
}

}  // namespace

// Drops a drive prefix, then everything up to the last / or \, e.g. "C:\a\b.xlsx" and "C:b.xlsx"
// both give "b.xlsx".
std::string path_file_name(const std::string& path) {
  std::string_view name = path;
  if (name.size() >= 2 && is_drive_letter(name[0]) && name[1] == ':') name.remove_prefix(2);
  const auto separator = name.find_last_of("/\\");
  if (separator != std::string_view::npos) name.remove_prefix(separator + 1);
  return std::string(name);
}

Json api_init(Service& service, Request&) {
  State& state = service.state;
  // The stored files are read first, so the reply shows what they hold now.
  load_configs(state);
  Json reply = Json::object();
  reply["sep_data"] = state.sep_data;
  reply["join_data"] = state.join_data;
  Json students = Json::array();
  for (const Record& student : state.student_list) students.push_back(*student);
  reply["student_list"] = std::move(students);
  reply["num_classes"] = state.num_classes;
  reply["filename"] = state.file_path ? path_file_name(*state.file_path) : "";
  reply["result"] = state.class_data.empty() ? Json(nullptr) : _get_result_data(state);
  return reply;
}

Json api_assign(Service& service, Request& request) {
  State& state = service.state;
  std::vector<Record> roster;
  std::error_code missing;
  // The file is read again while it exists, so changes to it count; the error_code form keeps
  // exists from throwing, and a failed check counts as no file.
  if (state.file_path && !state.file_path->empty() &&
      std::filesystem::exists(*state.file_path, missing)) {
    roster = read_student_excel(*state.file_path);  // a failure here is the frame's 500
  } else if (!state.student_list.empty()) {
    roster = state.student_list;
  } else {
    return refusal("엑셀 파일을 먼저 로드하세요.");
  }

  // Names the phase for the failure log; it is moved on before each call that can throw.
  const char* step = "reading the request";
  try {
    const int64_t num_classes = requested_classes(request.json());
    if (num_classes <= 0) return refusal("학급 수를 입력하세요.");
    // The roster size, but never under 1000: 30 students give 1000, 1500 give 1500.
    const int64_t limit = std::max<int64_t>(static_cast<int64_t>(roster.size()), MIN_CLASS_LIMIT);
    if (num_classes > limit) {
      return refusal("학급 수가 너무 많습니다. " + std::to_string(limit) + " 이하로 입력하세요.");
    }
    // Stored before the run; if the run throws, the handler below resets it from any existing
    // class lists.
    state.num_classes = num_classes;
    step = "run_assignment";
    state.class_data = run_assignment(roster, num_classes, state.sep_data, state.join_data);
    // The history is cleared only once new lists are in place; a failing run leaves it.
    state.history.clear();
    step = "_get_result_data";
    Json result = _get_result_data(state);
    step = "save_configs";
    save_configs(state);
    return Json{{"ok", true}, {"result", std::move(result)}};
  } catch (const std::exception& e) {
    std::cerr << describe_failure(std::string("api_assign, ") + step, e) << std::endl;
    // The state files never hold a number of classes apart from the class
    // lists: an existing assignment keeps its own number.
    if (!state.class_data.empty())
      state.num_classes = static_cast<int64_t>(state.class_data.size());
    return refusal(reply_message(
        e, "반 배정을 마치지 못했습니다. 학생 명단과 학급 수를 확인한 뒤 다시 시도해 주세요."));
  }
}

Json api_verify(Service& service, Request&) {
  const State& state = service.state;
  // Reads the class and group lists only; the state is not changed.
  return verify_assignment(state.class_data, state.sep_data, state.join_data);
}

}  // namespace hakgeup
