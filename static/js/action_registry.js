// Everything a teacher can do on the page by a button, a form or a key goes
// through here. A control names its action in a `data-action` attribute (a
// form: on submit) and carries its arguments in other `data-*` attributes;
// each view registers the actions of its own controls, and one listener for
// the whole page finds and runs them. While a request to the service runs,
// an action waits for nothing and is dropped, unless it is registered as one
// that works at any time (the window controls, the tabs, closing a panel).

import { is_busy } from "./busy.js";

// name -> { run, anytime }
const actions = new Map();
// [{ key, ctrl, shift, in_text_fields, action }]
const shortcuts = [];

// handlers: { name: run }. A control's action runs as run(element, event),
// element being the control (a form for a submit); run_action passes its own
// arguments. With { anytime: true } they run while the page waits too.
export function register_actions(handlers, { anytime = false } = {}) {
  for (const [name, run] of Object.entries(handlers)) {
    if (actions.has(name)) throw new Error(`The action "${name}" is registered twice.`);
    actions.set(name, { run, anytime });
  }
}

// keys: "Escape", "Ctrl+Z", "Ctrl+Shift+Z" (Ctrl is Cmd on a Mac) -> action.
// A shortcut does nothing while the focus is in a text field unless
// in_text_fields is set. An action that returns false leaves the key to the
// next action given the same keys, in the order they were given, and the
// last one to the browser.
export function register_shortcut(keys, action, { in_text_fields = false } = {}) {
  const parts = keys.split("+");
  shortcuts.push({
    key: parts.at(-1).toLowerCase(),
    ctrl: parts.includes("Ctrl"),
    shift: parts.includes("Shift"),
    in_text_fields,
    action,
  });
}

// Whether the action would run now.
export function may_run(name) {
  return registered(name).anytime || !is_busy();
}

// Runs the action with the arguments, unless it must wait for the request
// that runs; returns what the action returns, or false when it did not run.
export function run_action(name, ...args) {
  if (!may_run(name)) return false;
  return registered(name).run(...args);
}

function registered(name) {
  const action = actions.get(name);
  if (!action) throw new Error(`No action "${name}" is registered.`);
  return action;
}

function on_click(event) {
  const control = event.target.closest("[data-action]");
  if (!control || control.tagName === "FORM" || control.disabled) return;
  run_action(control.dataset.action, control, event);
}

function on_submit(event) {
  const form = event.target.closest("form[data-action]");
  if (!form) return;
  event.preventDefault();
  run_action(form.dataset.action, form, event);
}

function on_key(event) {
  const in_text_field = event.target.matches?.("input, textarea, [contenteditable]");
  const key = event.key?.toLowerCase();
  const ctrl = event.ctrlKey || event.metaKey;
  const matching = shortcuts.filter(
    (s) => s.key === key && s.ctrl === ctrl && s.shift === event.shiftKey && (s.in_text_fields || !in_text_field),
  );
  for (const shortcut of matching) {
    // A shortcut dropped while the page waits still keeps the key from the browser.
    if (!may_run(shortcut.action) || registered(shortcut.action).run() !== false) {
      event.preventDefault();
      return;
    }
  }
}

document.addEventListener("click", on_click);
document.addEventListener("submit", on_submit);
document.addEventListener("keydown", on_key);
