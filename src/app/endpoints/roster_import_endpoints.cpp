/*
 * Previews and applies a roster import in two requests. The preview either opens the file dialog
 * and remembers the chosen path in Service::previewed_roster, or re-reads that remembered path
 * with choices the page sent. The apply reads the same remembered path by the confirmed choices
 * and replaces the state's roster. The page never supplies a path, so an apply needs a successful
 * preview before it.
 */
#include "app/endpoints/roster_import_endpoints.hpp"

#include "app/desktop/file_dialogs.hpp"
#include "app/endpoints/endpoint_replies.hpp"
#include "app/endpoints/file_exchange.hpp"
#include "app/endpoints/state_endpoints.hpp"
#include "core/utf8_path.hpp"
#include "import/default_choices.hpp"
#include "import/import_preview.hpp"
#include "import/imported_roster.hpp"
#include "import/roster_file.hpp"
#include "import/roster_import.hpp"

namespace hakgeup {

namespace {

constexpr const char* NO_PREVIEW = "미리 본 명단 파일이 없습니다. 명단 파일을 먼저 골라 주세요.";

const std::vector<FilterPair> ROSTER_FILES = {
    {"명단 파일 (*.xlsx, *.xls, *.csv, *.txt, *.ods)", IMPORT_FILE_PATTERNS}, {"모든 파일", "*"}};

Json preview_reply(const std::string& path, const Json* asked) {
  const RosterFile file = read_roster_file(path);
  // Without choices from the page, defaults are derived from the file's own sheets, as on the
  // first preview after the dialog.
  const ImportChoices choices = asked ? choices_from_json(*asked) : default_choices(file.sheets());
  const ImportedRoster roster = import_roster(file.sheets(), choices);
  return Json{{"ok", true},
              {"preview", import_preview(path_file_name(path), file, choices, roster)}};
}

}  // namespace

const Json* body_choices(Request& request) {
  const Json* body = body_object(request);
  if (!body) throw UserError(BODY_NOT_AN_OBJECT);
  return field(*body, "choices");
}

Json api_import_preview(Service& service, Request& request) {
  const Json* asked = body_choices(request);
  if (asked) {
    if (!service.previewed_roster) return refusal("no_previewed_file", NO_PREVIEW);
    return preview_reply(*service.previewed_roster, asked);
  }
  const std::optional<std::string> path = _ask_open_file(service.main_window, "학생 명단 파일 선택",
                                                         ROSTER_FILES, start_folder(service));
  if (!path) return refusal("파일을 선택하지 않았습니다.");
  Json reply = preview_reply(*path, nullptr);
  // The path is remembered only after its preview has succeeded, so a file that fails to read
  // leaves the earlier preview's file in place for apply.
  service.previewed_roster = *path;
  return reply;
}

Reply api_import_apply(Service& service, Request& request) {
  const Json* choices = body_choices(request);
  if (!choices) throw UserError("불러오기 설정(choices)을 보내 주세요.");
  if (!service.previewed_roster) return refusal("no_previewed_file", NO_PREVIEW);
  const std::string path = *service.previewed_roster;
  std::vector<Record> roster = read_imported_roster(path, *choices);
  service.state.replace_roster(path, std::move(roster), *choices);
  return roster_loaded_reply(service, path);
}

}  // namespace hakgeup
