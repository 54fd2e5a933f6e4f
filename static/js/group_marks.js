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

// Marks the members of every group on the cards; rows made since the last
// call get theirs too.
export function show_marks(cards) {
  const placement = state.group_placement;
  if (!placement.size && !any_marked) return;
  any_marked = placement.size > 0;
  for (const card of cards) {
    for (const { key, element } of card.rows) {
      const member = placement.get(key);
      const text = member ? member.groups.map(({ group, broken }) => `${group.kind}/${group.label}/${broken}`).join(" ") : "";
      if ((shown.get(element) ?? "") === text) continue;
      shown.set(element, text);
      set_html(element.querySelector(".s-marks"), member ? marks_markup(member.groups) : html``);
    }
  }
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
