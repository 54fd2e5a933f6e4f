// Separation and join groups on the class cards. Every placed student that a
// group names carries a mark with the group's number; the mark turns red while
// the result breaks the group. Which students those are, and which groups are
// broken, the store works out (group_members.js).

import { GROUP_TITLES, broken_by_move } from "./group_members.js";
import { html, set_html } from "./html.js";
import { state } from "./state.js";
import { show_problem } from "./toast.js";

const SHORT = { sep: "분", join: "통" };

// The marks text each row element shows now, and whether any shows marks.
const shown = new WeakMap();
let any_marked = false;

// Marks the members of every group on the rows the cards draw now; a row
// drawn later gets its marks as it is drawn (mark_groups).
export function show_marks(cards) {
  if (!state.group_placement.size && !any_marked) return;
  any_marked = state.group_placement.size > 0;
  for (const card of cards) for (const { key, element } of card.drawn_rows()) mark_groups(element, key);
}

// Gives a row element the marks of the groups its student is in, or none.
export function mark_groups(element, key) {
  const member = state.group_placement.get(key);
  const text = member ? member.groups.map(({ group, broken }) => `${group.kind}/${group.label}/${broken}`).join(" ") : "";
  if ((shown.get(element) ?? "") === text) return;
  shown.set(element, text);
  set_html(element.querySelector(".s-marks"), member ? marks_markup(member.groups) : html``);
}

// Tells each group that the student, just moved, now breaks, for as long as
// this result is shown. True when it told any.
export function warn_of_broken_groups(student) {
  const problems = broken_by_move(state.group_placement, student.key, student.name);
  for (const problem of problems) show_problem(problem, { about_result: true });
  return problems.length > 0;
}

function marks_markup(member_groups) {
  return html`${member_groups.map(({ group: { kind, label }, broken }) => {
    const how = broken ? (kind === "sep" ? " · 같은 반에 함께 있습니다" : " · 여러 반에 나뉘어 있습니다") : "";
    return html`<span class="g-mark g-${kind}${broken ? " is-broken" : ""}" title="${GROUP_TITLES[kind]} ${label}그룹${how}">${SHORT[kind]}${label}</span>`;
  })}`;
}
