/*
 * Merges scores from a second file into the loaded roster in two requests, following the roster
 * import's pattern. The preview remembers the dialog's path in Service::previewed_scores, or
 * re-reads that path by the page's choices, and matches its rows to the roster each time. The
 * apply re-reads the remembered path, matches again and hands the state both the roster with
 * scores and the merged score rows. Both refuse when no roster is loaded.
 */
#include "app/endpoints/score_merge_endpoints.hpp"

#include "app/desktop/file_dialogs.hpp"
#include "app/endpoints/endpoint_replies.hpp"
#include "app/endpoints/file_exchange.hpp"
#include "app/endpoints/roster_import_endpoints.hpp"
#include "app/endpoints/state_endpoints.hpp"
#include "import/roster_file.hpp"
#include "import/score_list.hpp"
#include "import/score_match.hpp"
#include "import/score_preview.hpp"

namespace hakgeup {

namespace {

constexpr const char* NO_PREVIEW = "미리 본 성적 파일이 없습니다. 성적 파일을 먼저 골라 주세요.";
constexpr const char* NO_ROSTER =
    "학생 명단이 없습니다. 명단을 먼저 불러온 뒤 성적 파일을 합쳐 주세요.";

const std::vector<FilterPair> SCORE_FILES = {
    {"성적 파일 (*.xlsx, *.xls, *.csv, *.txt, *.ods)", IMPORT_FILE_PATTERNS}, {"모든 파일", "*"}};

Json preview_reply(const State& state, const std::string& path, const Json* asked) {
  const RosterFile file = read_roster_file(path);
  const ImportChoices choices =
      asked ? choices_from_json(*asked) : default_score_choices(file.sheets());
  const ImportedRoster list = import_score_list(file.sheets(), choices);
  const ScoreMatch match = match_scores(state.student_list(), list.records);
  return Json{{"ok", true},
              {"scores", score_preview(path_file_name(path), file, choices, list,
                                       state.student_list(), match)}};
}

}  // namespace

Json api_import_scores_preview(Service& service, Request& request) {
  const Json* asked = body_choices(request);
  // The roster check comes before the choices are looked at, so without a roster even a body with
  // choices is refused and no dialog opens.
  if (service.state.student_list().empty()) return refusal("no_roster", NO_ROSTER);
  if (asked) {
    if (!service.previewed_scores) return refusal("no_previewed_file", NO_PREVIEW);
    return preview_reply(service.state, *service.previewed_scores, asked);
  }
  const std::optional<std::string> path =
      _ask_open_file(service.main_window, "성적 파일 선택", SCORE_FILES, start_folder(service));
  if (!path) return refusal("파일을 선택하지 않았습니다.");
  Json reply = preview_reply(service.state, *path, nullptr);
  service.previewed_scores = *path;
  return reply;
}

Reply api_import_scores_apply(Service& service, Request& request) {
  const Json* choices = body_choices(request);
  if (!choices) throw UserError("성적 파일 읽기 설정(choices)을 보내 주세요.");
  State& state = service.state;
  if (state.student_list().empty()) return refusal("no_roster", NO_ROSTER);
  if (!service.previewed_scores) return refusal("no_previewed_file", NO_PREVIEW);
  const std::vector<Record> rows = read_score_list(*service.previewed_scores, *choices);
  const std::vector<Record>& roster = state.student_list();
  // Matching runs again here rather than reusing the preview's, since other requests may change
  // the roster between the preview and the apply.
  const ScoreMatch match = match_scores(roster, rows);
  // When no row matches, the error is thrown before the state is touched, so nothing is merged.
  if (match.matched.empty()) throw UserError(NO_STUDENT_MATCHED);
  std::vector<Record> merged = merged_scores(roster, rows, match, state.merged_scores());
  state.merge_scores(with_scores(roster, rows, match), std::move(merged));
  // The reply names the roster's file, or an empty name when the state holds no file path.
  return roster_loaded_reply(service, state.file_path().value_or(""));
}

}  // namespace hakgeup
