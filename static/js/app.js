// Starts the page: the window frame, the views with their tabs, the sidebar's
// file box, the status line and the messages, then the working state as the
// service holds it. Every part sets up its own elements and actions and
// follows the store, so the order of set-up does not matter.

import { load_state } from "./actions.js";
import { setup_file_box } from "./file_box.js";
import { state, update } from "./state.js";
import { setup_status_bar } from "./status_bar.js";
import { setup_toasts } from "./toast.js";
import { setup_view_tabs, show_view } from "./view_tabs.js";
import { opening_view } from "./views.js";
import { setup_window_frame } from "./window_frame.js";

async function start() {
  for (const setup of [setup_window_frame, setup_view_tabs, setup_file_box, setup_status_bar, setup_toasts]) setup();
  // The views stay hidden until the saved work is known, so nothing jumps.
  if (!(await load_state())) update({ ...state });
  show_view(opening_view(state));
}

start();
