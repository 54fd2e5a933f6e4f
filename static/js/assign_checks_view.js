// The checks before an assignment (assign_checks.js) above the result, for
// the number of classes typed: open while there is no result yet.

import { assign_checks } from "./assign_checks.js";
import { html, set_html } from "./html.js";
import { state, subscribe } from "./state.js";

const WATCHED = ["student_list", "sep_data", "join_data", "group_status", "unreadable_scores", "num_classes"];

let box;
let input;
let shown_text = null;
let had_result = null;

export function setup_assign_checks(container, classes_input) {
  box = container;
  input = classes_input;
  input.addEventListener("input", render);
  subscribe((changed) => {
    if (WATCHED.some((field) => changed.has(field))) render();
    if (changed.has("result")) open_while_unassigned();
  });
}

function render() {
  const checks = assign_checks(state, typed_classes());
  const text = JSON.stringify(checks);
  if (text === shown_text) return;
  shown_text = text;
  box.hidden = checks.length === 0;
  const errors = checks.filter((check) => check.level === "error").length;
  set_html(
    box,
    checks.length
      ? html`<details class="assign-checks${errors ? " has-errors" : ""}">
          <summary><span class="checks-icon" aria-hidden="true">!</span>배정 전에 확인하세요
            <span class="checks-count">${checks.length}건</span></summary>
          <ul class="check-list">${checks.map((check) => html`<li class="check-${check.level}">${check.text}</li>`)}</ul>
        </details>`
      : html``,
  );
  had_result = null;
  open_while_unassigned();
}

function open_while_unassigned() {
  const has_result = Boolean(state.result);
  if (has_result === had_result) return;
  had_result = has_result;
  const details = box.querySelector("details");
  if (details) details.open = !has_result;
}

// The number of classes the teacher has typed, else the last one assigned; null when neither is known.
function typed_classes() {
  const typed = Number(input.value);
  if (input.value.trim() !== "" && Number.isInteger(typed) && typed >= 1) return typed;
  return state.num_classes > 0 ? state.num_classes : null;
}
