// The initial state, the assignment run and its verification.
#include "app/endpoints/state_endpoints.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/endpoints/endpoint_replies.hpp"
#include "app/state/whole_number.hpp"
#include "core/verification.hpp"
#include "json/json_writer.hpp"
#include "xlsx/roster_reader.hpp"

namespace hakgeup {

namespace {

// However small the roster, this many classes may always be asked for.
constexpr int64_t MIN_CLASS_LIMIT = 1000;

constexpr const char* ASSIGNMENT_FAILED =
    "반 배정을 마치지 못했습니다. 학생 명단과 학급 수를 확인한 뒤 다시 시도해 주세요.";

bool is_drive_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The roster of an assignment run: the workbook last opened, read again when
// it is still there (a failure to read it is the frame's 500), else the roster
// loaded last; nullopt when there is neither.
std::optional<std::vector<Record>> roster_for_assignment(const State& state) {
  std::error_code missing;
  const std::optional<std::string>& path = state.file_path();
  if (path && !path->empty() && std::filesystem::exists(*path, missing)) {
    return read_student_excel(*path);
  }
  if (!state.student_list().empty()) return state.student_list();
  return std::nullopt;
}

// "num_classes" of the body as a whole number from 1 up to the limit for a
// roster of `roster_size` students. Throws UserError for anything else.
int64_t requested_classes(const Json& body, size_t roster_size) {
  if (!body.is_object())
    throw UserError("요청 내용이 올바르지 않습니다. 학급 수를 담은 JSON 객체로 보내 주세요.");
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
  const int64_t limit = std::max<int64_t>(static_cast<int64_t>(roster_size), MIN_CLASS_LIMIT);
  if (classes > limit) {
    throw UserError("학급 수가 너무 많습니다. " + std::to_string(limit) + " 이하로 입력하세요.");
  }
  return classes;
}

}  // namespace

std::string path_file_name(const std::string& path) {
  std::string_view name = path;
  if (name.size() >= 2 && is_drive_letter(name[0]) && name[1] == ':') name.remove_prefix(2);
  const auto separator = name.find_last_of("/\\");
  if (separator != std::string_view::npos) name.remove_prefix(separator + 1);
  return std::string(name);
}

Reply api_init(Service& service, Request&) {
  State& state = service.state;
  state.reload();
  const auto wire = [](const Json& value) {
    std::string text;
    append_wire_text(text, value);
    return text;
  };
  const std::string filename = wire(state.file_path() ? path_file_name(*state.file_path()) : "");
  const std::string sep_data = wire(state.sep_data());
  const std::string join_data = wire(state.join_data());
  const std::string num_classes = wire(state.num_classes());
  std::string reply;
  append_wire_object(
      reply, {{"sep_data", sep_data},
              {"join_data", join_data},
              {"student_list", service.wire_texts.roster(state.student_list())},
              {"num_classes", num_classes},
              {"filename", filename},
              {"result", state.class_data().empty() ? "null" : service.wire_texts.result(state)}});
  return Reply::in_wire_form(std::move(reply));
}

Json api_assign(Service& service, Request& request) {
  State& state = service.state;
  const std::optional<std::vector<Record>> roster = roster_for_assignment(state);
  if (!roster) return refusal("엑셀 파일을 먼저 로드하세요.");
  return reply_or_refusal("api_assign", ASSIGNMENT_FAILED, [&] {
    const int64_t classes = requested_classes(request.json(), roster->size());
    return result_reply(state.assign(*roster, classes));
  });
}

Json api_verify(Service& service, Request&) {
  const State& state = service.state;
  return verify_assignment(state.class_data(), state.sep_data(), state.join_data());
}

}  // namespace hakgeup
