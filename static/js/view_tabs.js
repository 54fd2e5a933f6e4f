// A tab in the sidebar and a section in the content area for every view of
// views.js; one view shows at a time. The count beside each tab follows the state.

import { register_actions } from "./action_registry.js";
import { html, set_html } from "./html.js";
import { state, subscribe } from "./state.js";
import { VIEWS } from "./views.js";

let tabs = [];

// Makes the tabs and sections and sets up every view in its section.
export function setup_view_tabs() {
  const list = document.querySelector(".nav-list");
  const content = document.getElementById("content");
  set_html(list, html`${VIEWS.map(tab_html)}`);
  set_html(content, html`${VIEWS.map(({ name }) => html`<section class="view" id="view-${name}" role="tabpanel" aria-labelledby="tab-${name}" hidden></section>`)}`);
  tabs = [...list.querySelectorAll(".nav-item")];
  list.addEventListener("keydown", on_key);
  register_actions({ "show-view": (tab) => show_view(tab.dataset.view) }, { anytime: true });
  for (const view of VIEWS) view.setup(document.getElementById(`view-${view.name}`));
  subscribe(render_counts);
}

function tab_html({ name, label, icon }) {
  return html`<button type="button" class="nav-item" role="tab" id="tab-${name}" aria-controls="view-${name}" data-action="show-view" data-view="${name}">
    <svg viewBox="0 0 24 24" aria-hidden="true">${icon}</svg>
    <span>${label}</span><span class="nav-count" id="nav-count-${name}"></span>
  </button>`;
}

export function show_view(name) {
  for (const tab of tabs) {
    const active = tab.dataset.view === name;
    tab.setAttribute("aria-selected", String(active));
    tab.tabIndex = active ? 0 : -1;
    document.getElementById(tab.getAttribute("aria-controls")).hidden = !active;
  }
  document.getElementById("content").scrollTop = 0;
}

// The arrow keys go from tab to tab.
function on_key(event) {
  const step = { ArrowDown: 1, ArrowUp: -1 }[event.key];
  if (!step) return;
  event.preventDefault();
  const next = tabs[(tabs.indexOf(document.activeElement) + step + tabs.length) % tabs.length];
  show_view(next.dataset.view);
  next.focus();
}

function render_counts() {
  for (const view of VIEWS) {
    const { text, title = "" } = view.count(state);
    const count = document.getElementById(`nav-count-${view.name}`);
    count.textContent = text;
    count.title = title;
  }
}
