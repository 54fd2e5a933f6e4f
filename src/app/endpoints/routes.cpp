/*
 * Builds the route table once, on the first call, as a function-local static, so every later call
 * returns the same vector. Each entry gives an exact path, the methods it accepts, its handler,
 * and whether the frame takes the state lock around it. Where an entry names a Replies value, that
 * value sets how its replies are formed; entries that omit it keep FIXED.
 */
#include "app/endpoints/routes.hpp"

#include "app/endpoints/adjustment.hpp"
#include "app/endpoints/balance_endpoint.hpp"
#include "app/endpoints/class_figures_endpoint.hpp"
#include "app/endpoints/file_exchange.hpp"
#include "app/endpoints/group_lists.hpp"
#include "app/endpoints/group_status.hpp"
#include "app/endpoints/roster_import_endpoints.hpp"
#include "app/endpoints/roster_matches.hpp"
#include "app/endpoints/score_merge_endpoints.hpp"
#include "app/endpoints/score_status.hpp"
#include "app/endpoints/state_endpoints.hpp"
#include "app/endpoints/window_endpoints.hpp"

namespace hakgeup {

// Only the window routes are marked without the state lock. Their handlers shown here touch the
// window and the service's atomic fields, not the working state.
const std::vector<Route>& route_table() {
  // Handlers that return Json fit the Handler type because Reply converts implicitly from Json.
  // Handlers returning Reply, such as api_init and api_win_close, sit in the same table.
  static const std::vector<Route> ROUTES = {
      {"/api/init", {"GET"}, api_init, true},
      {"/api/load_excel", {"POST"}, api_load_excel, true},
      {"/api/import/preview", {"POST"}, api_import_preview, true, Replies::CODED},
      {"/api/import/apply", {"POST"}, api_import_apply, true, Replies::CODED},
      {"/api/import/scores/preview", {"POST"}, api_import_scores_preview, true, Replies::CODED},
      {"/api/import/scores/apply", {"POST"}, api_import_scores_apply, true, Replies::CODED},
      {"/api/download_template", {"POST"}, api_download_template, true},
      {"/api/assign", {"POST"}, api_assign, true},
      {"/api/move_student", {"POST"}, api_move_student, true, Replies::CODED},
      {"/api/reorder_classes", {"POST"}, api_reorder_classes, true},
      {"/api/undo", {"POST"}, api_undo, true},
      {"/api/undo_count", {"GET"}, api_undo_count, true, Replies::CODED},
      {"/api/redo", {"POST"}, api_redo, true, Replies::CODED},
      {"/api/redo_count", {"GET"}, api_redo_count, true, Replies::CODED},
      {"/api/balance", {"POST"}, api_balance, true, Replies::CODED},
      {"/api/sep_data", {"GET", "POST", "DELETE"}, api_sep_data, true},
      {"/api/sep_data/add", {"POST"}, api_sep_data_add, true, Replies::CODED},
      {"/api/sep_data/remove", {"POST"}, api_sep_data_remove, true},
      {"/api/join_data", {"GET", "POST", "DELETE"}, api_join_data, true},
      {"/api/join_data/add", {"POST"}, api_join_data_add, true, Replies::CODED},
      {"/api/join_data/remove", {"POST"}, api_join_data_remove, true},
      {"/api/save_excel", {"POST"}, api_save_excel, true},
      {"/api/verify", {"GET"}, api_verify, true},
      {"/api/left_out", {"GET"}, api_left_out, true, Replies::CODED},
      {"/api/group_status", {"GET"}, api_group_status, true, Replies::CODED},
      {"/api/score_status", {"GET"}, api_score_status, true, Replies::CODED},
      {"/api/roster_matches", {"POST"}, api_roster_matches, true, Replies::CODED},
      {"/api/class_figures", {"GET"}, api_class_figures, true, Replies::CODED},
      {"/api/window/minimize", {"POST"}, api_win_minimize, false},
      {"/api/window/toggle_maximize", {"POST"}, api_win_toggle_maximize, false},
      {"/api/window/close", {"POST"}, api_win_close, false},
      {"/api/window/get_bounds", {"POST"}, api_win_get_bounds, false},
      {"/api/window/set_bounds", {"POST"}, api_win_set_bounds, false},
      {"/api/window/min_size", {"GET"}, api_win_min_size, false, Replies::CODED},
      {"/api/window/page_shown", {"GET", "POST"}, api_win_page_shown, false, Replies::CODED},
      {"/api/window/frame", {"GET"}, api_win_frame, false, Replies::CODED},
      {"/api/clear_all", {"POST"}, api_clear_all, true},
  };
  // Returned by reference: the static lives until the process ends. C++ makes its initialization
  // thread-safe, so concurrent first requests all see one table.
  return ROUTES;
}

}  // namespace hakgeup
