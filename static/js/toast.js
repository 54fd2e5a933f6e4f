// Short messages in the bottom right corner, away from the toolbars. Problems
// stay long enough to be read and can be closed; confirmations and neutral
// notes go soon. A message about the result shown (one that names its
// classes) goes as soon as the result changes, since a reorder renumbers the
// classes it names. While something is dragged the messages step aside.

import { register_actions } from "./action_registry.js";
import { html, set_html } from "./html.js";
import { state, subscribe } from "./state.js";

const MAX_TOASTS = 4;
const CONFIRMATION_MS = 3500;
const PROBLEM_MS = 12000;
const TOAST_ICONS = { problem: "!", done: "✓", note: "i" };

// Each message about a result, with the result it is about.
const about_result = new Map();

export function setup_toasts() {
  register_actions({ "close-toast": (button) => button.closest(".toast").remove() }, { anytime: true });
  subscribe((changed) => {
    if (!changed.has("result")) return;
    for (const [toast, result] of about_result) {
      if (result === state.result && toast.isConnected) continue;
      toast.remove();
      about_result.delete(toast);
    }
  });
}

// With { about_result: true } the message goes once the result shown changes;
// with { lasting: true } it stays until the teacher closes it.
export function show_problem(message, { about_result: about = false, lasting = false } = {}) {
  const toast = show(message, "problem", { lasting });
  if (about) about_result.set(toast, state.result);
}

export function show_done(message) {
  show(message, "done");
}

// Something the teacher may like to know that is neither a success nor a problem.
export function show_note(message) {
  show(message, "note");
}

function show(message, kind, { lasting = false } = {}) {
  const box = document.getElementById("toasts");
  const toast = document.createElement("div");
  toast.className = `toast toast-${kind}`;
  toast.setAttribute("role", kind === "problem" ? "alert" : "status");
  set_html(
    toast,
    html`<span class="toast-icon" aria-hidden="true">${TOAST_ICONS[kind]}</span>
    <span class="toast-text">${message}</span>
    <button type="button" class="toast-close" data-action="close-toast" aria-label="알림 닫기">×</button>`,
  );
  box.append(toast);
  while (box.children.length > MAX_TOASTS) box.firstElementChild.remove();
  if (!lasting) setTimeout(() => toast.remove(), kind === "problem" ? PROBLEM_MS : CONFIRMATION_MS);
  return toast;
}
