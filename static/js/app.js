// Starts the page: the window frame, the three views, the sidebar, keyboard
// shortcuts, and the working state restored from the service.

import { balance, clear_all_groups, load_roster, load_state, save_result, save_template, undo, verify } from "./actions.js";
import { setup_assign_checks } from "./assign_checks.js";
import { setup_balance_view } from "./balance_view.js";
import { is_busy } from "./busy.js";
import { gender_counts } from "./genders.js";
import { setup_groups_view } from "./groups_view.js";
import { html, set_html } from "./html.js";
import { cancel_selection } from "./result_moves.js";
import { setup_result_view } from "./result_view.js";
import { setup_roster_view } from "./roster_view.js";
import { state, subscribe, update } from "./state.js";
import { setup_window_frame } from "./window_frame.js";

const ACTIONS = {
  "load-roster": async () => {
    if (await load_roster()) show_view("roster");
  },
  "load-trial": async () => {
    if (await load_roster({ trial: true })) show_view("roster");
  },
  "save-template": save_template,
  balance,
  undo,
  verify,
  "save-result": save_result,
  "clear-all-groups": clear_all_groups,
};

function show_view(name) {
  for (const tab of document.querySelectorAll(".nav-item")) {
    const active = tab.dataset.view === name;
    tab.setAttribute("aria-selected", String(active));
    tab.tabIndex = active ? 0 : -1;
    document.getElementById(tab.getAttribute("aria-controls")).hidden = !active;
  }
  document.getElementById("content").scrollTop = 0;
}

function setup_navigation() {
  const tabs = [...document.querySelectorAll(".nav-item")];
  for (const tab of tabs) tab.addEventListener("click", () => show_view(tab.dataset.view));
  document.querySelector(".nav-list").addEventListener("keydown", (event) => {
    const step = { ArrowDown: 1, ArrowUp: -1 }[event.key];
    if (!step) return;
    event.preventDefault();
    const next = tabs[(tabs.indexOf(document.activeElement) + step + tabs.length) % tabs.length];
    show_view(next.dataset.view);
    next.focus();
  });
}

function setup_actions() {
  document.addEventListener("click", (event) => {
    const button = event.target.closest("[data-action]");
    if (!button || button.disabled || is_busy()) return;
    ACTIONS[button.dataset.action]();
  });
  document.addEventListener("keydown", (event) => {
    if (event.key === "Escape" && cancel_selection()) {
      event.preventDefault();
      return;
    }
    const in_text_field = event.target.matches?.("input, textarea, [contenteditable]");
    if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === "z" && !event.shiftKey && !in_text_field) {
      event.preventDefault();
      if (state.result && state.undo_remaining !== 0 && !is_busy()) undo();
    }
  });
}

// Sidebar counts, the file name and the status line follow the state.
function render_summary() {
  const students = state.student_list;
  const genders = gender_counts(students);
  const groups = group_counts();
  const classes = state.result?.stats.length ?? 0;
  document.getElementById("nav-count-roster").textContent = students.length || "";
  const groups_count = document.getElementById("nav-count-groups");
  groups_count.textContent = groups.members ? `${groups.groups}개 · ${groups.members}명` : "";
  groups_count.title = groups.members ? `분리 그룹 ${groups.sep}, 통합 그룹 ${groups.join}` : "";
  document.getElementById("nav-count-result").textContent = classes ? `${classes}반` : "";
  const file = document.getElementById("file-name");
  file.textContent = state.filename || "불러온 파일이 없습니다";
  file.title = state.filename;
  file.classList.toggle("is-empty", !state.filename);
  const parts = [
    students.length
      ? html`학생 <b>${students.length}</b>명 (남 ${genders.boys} · 여 ${genders.girls}${genders.others ? ` · 기타 ${genders.others}` : ""})`
      : "명단 없음",
    html`분리 그룹 ${groups.sep} · 통합 그룹 ${groups.join}`,
    classes ? html`배정 <b>${classes}</b>개 반` : "배정 전",
    state.undo_remaining ? `되돌리기 ${state.undo_remaining}단계` : "",
  ].filter(Boolean);
  set_html(document.getElementById("statusbar"), html`${parts.map((part) => html`<span>${part}</span>`)}`);
}

// Groups and members of both lists, in the words of the group panels: "2개 · 5명".
function group_counts() {
  const count = (kind, list) => ({
    groups: state.group_status[kind].groups.length,
    members: Array.isArray(state[list]) ? state[list].length : 0,
  });
  const sep = count("sep", "sep_data");
  const join = count("join", "join_data");
  return {
    groups: sep.groups + join.groups,
    members: sep.members + join.members,
    sep: `${sep.groups}개 · ${sep.members}명`,
    join: `${join.groups}개 · ${join.members}명`,
  };
}

async function start() {
  setup_window_frame();
  setup_navigation();
  setup_roster_view();
  setup_groups_view();
  setup_result_view();
  setup_assign_checks(document.getElementById("assign-checks"), document.getElementById("num-classes"));
  setup_balance_view(document.getElementById("balance-summary"), document.getElementById("balance-button"));
  setup_actions();
  subscribe(render_summary);
  // The views stay hidden until the saved work is known, so nothing jumps.
  if (!(await load_state())) update({ ...state });
  show_view(state.result ? "result" : state.student_list.length ? "groups" : "roster");
}

start();
