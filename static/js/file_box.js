// The roster file in the sidebar: the name of the workbook loaded, and the
// actions that bring a roster in (also offered by the empty roster view).

import { register_actions } from "./action_registry.js";
import { load_roster, save_template } from "./actions.js";
import { state, subscribe } from "./state.js";
import { show_view } from "./view_tabs.js";

export function setup_file_box() {
  register_actions({
    "load-roster": async () => {
      const loaded = await load_roster();
      if (loaded) show_view(loaded === "previewed" ? "import" : "roster");
    },
    "load-trial": async () => {
      if (await load_roster({ trial: true })) show_view("roster");
    },
    "save-template": save_template,
  });
  const name = document.getElementById("file-name");
  subscribe((changed) => {
    if (!changed.has("filename")) return;
    name.textContent = state.filename || "불러온 파일이 없습니다";
    name.title = state.filename;
    name.classList.toggle("is-empty", !state.filename);
  });
}
