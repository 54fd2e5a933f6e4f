// Moving data between the system and workbooks that the user picks in a file
// dialog: loading a roster, saving the roster template, saving the result. A
// roster load may instead ask for the trial roster the program ships.
#include "app/endpoints/file_exchange.hpp"

#include <filesystem>
#include <optional>
#include <string>

#include "app/desktop/dialog_folder.hpp"
#include "app/desktop/file_dialogs.hpp"
#include "app/endpoints/endpoint_replies.hpp"
#include "app/endpoints/state_endpoints.hpp"
#include "core/utf8_path.hpp"
#include "json/json_writer.hpp"
#include "xlsx/result_workbook.hpp"
#include "xlsx/roster_reader.hpp"
#include "xlsx/roster_template.hpp"

namespace hakgeup {
namespace {

constexpr const char* BLANK_FORM = "학생기초자료.xlsx";
constexpr const char* TRIAL_ROSTER = "체험용_학생명단.xlsx";
constexpr const char* SAVE_CANCELLED = "취소되었습니다.";

Json path_reply(const std::string& path) {
  return Json{{"ok", true}, {"path", path}};
}

// Whether the body is {"trial": true, ...}. Any other body, JSON or not, asks
// for the open dialog, as every body did before the trial roster.
bool asks_for_trial_roster(Request& request) {
  try {
    const Json* trial = field(request.json(), "trial");
    return trial && trial->is_boolean() && trial->get<bool>();
  } catch (const HttpError&) {
    return false;
  }
}

std::string trial_roster_path(const Service& service) {
  return utf8_text(service.resource_folder / utf8_path(TRIAL_ROSTER));
}

}  // namespace

// Where the dialogs open: the roster's folder, unless the roster is the trial
// roster in the program's own folder, where no teacher keeps files.
std::string start_folder(const Service& service) {
  const std::optional<std::string>& roster = service.state.file_path();
  const bool trial = roster && *roster == trial_roster_path(service);
  return dialog_folder(trial ? std::nullopt : roster);
}

Reply roster_loaded_reply(Service& service, const std::string& path) {
  const State& state = service.state;
  std::string filename;
  append_wire_text(filename, path_file_name(path));
  std::vector<std::pair<std::string_view, std::string_view>> members = {
      {"ok", "true"},
      {"data", service.wire_texts.roster(state.student_list())},
      {"filename", filename}};
  std::string save_error;
  add_save_error_member(members, save_error, state.save_error());
  std::string reply;
  append_wire_object(reply, std::move(members));
  return Reply::in_wire_form(std::move(reply));
}

// With {"trial": true} the trial roster in the resource folder is loaded in
// place of a roster picked in the dialog, and the reply is the same as for a
// pick of that file.
Reply api_load_excel(Service& service, Request& request) {
  const std::optional<std::string> path =
      asks_for_trial_roster(request)
          ? std::optional(trial_roster_path(service))
          : _ask_open_file(service.main_window, "학생기초자료 엑셀 파일 선택",
                           {{"Excel Files", "*.xlsx"}}, start_folder(service));
  if (!path) return refusal("파일을 선택하지 않았습니다.");
  return reply_or_refusal("api_load_excel", "엑셀 파일을 읽지 못했습니다: " + *path,
                          [&]() -> Reply {
                            std::vector<Record> roster = read_student_excel(*path);
                            if (roster.empty())
                              return refusal("엑셀 파일에서 학생 명단을 읽어올 수 없습니다.");
                            service.state.replace_roster(*path, std::move(roster));
                            return roster_loaded_reply(service, *path);
                          });
}

Json api_download_template(Service& service, Request&) {
  const std::optional<std::string> path =
      _ask_save_file(service.main_window, "학생기초자료 양식 저장", "학생기초자료_양식.xlsx",
                     ".xlsx", start_folder(service));
  if (!path) return refusal(SAVE_CANCELLED);
  return reply_or_refusal(
      "api_download_template", "양식 파일을 저장하지 못했습니다: " + *path, [&] {
        download_template(*path, utf8_text(service.resource_folder / utf8_path(BLANK_FORM)));
        return path_reply(*path);
      });
}

// Whether two paths name one file: the same file when both exist, else the
// same place once made absolute.
bool same_file(const std::string& a, const std::string& b) {
  std::error_code failed;
  const std::filesystem::path first = utf8_path(a), second = utf8_path(b);
  if (std::filesystem::equivalent(first, second, failed)) return true;
  const std::filesystem::path first_place = std::filesystem::weakly_canonical(first, failed);
  if (failed) return false;
  const std::filesystem::path second_place = std::filesystem::weakly_canonical(second, failed);
  return !failed && first_place == second_place;
}

// The result saved over the roster workbook would become the roster that the
// next assignment reads again.
Json api_save_excel(Service& service, Request&) {
  const std::optional<std::string> path =
      _ask_save_file(service.main_window, "반배정 결과 엑셀 저장", "반배정결과.xlsx", ".xlsx",
                     start_folder(service));
  if (!path) return refusal(SAVE_CANCELLED);
  const std::optional<std::string>& roster = service.state.file_path();
  if (roster && !roster->empty() && same_file(*path, *roster)) {
    return refusal("result_over_roster",
                   "결과를 명단 파일 '" + path_file_name(*path) +
                       "'에 덮어쓸 수 없습니다. 명단 파일은 반을 배정할 때마다 다시 읽습니다. "
                       "다른 이름으로 저장하세요.");
  }
  return reply_or_refusal("api_save_excel", "결과 엑셀 파일을 저장하지 못했습니다: " + *path, [&] {
    // The class lists as they now stand, manual changes included.
    const State& state = service.state;
    const Json result = state._get_result_data();
    save_assignment_excel(*path, result.at("list"), state.num_classes(), result.at("stats"));
    return path_reply(*path);
  });
}

}  // namespace hakgeup
