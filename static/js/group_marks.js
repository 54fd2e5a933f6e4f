// Separation and join groups on the class cards. Every placed student that a
// group names carries a mark with the group's number; the mark turns red while
// the result breaks the group (two members of a separation group in one class,
// a join group over several classes). A move that leaves the moved student
// breaking one of its groups is told at once, naming the group.
//
// The service names each group's placed members by their rows in the result
// (group_status.js). Moves, undo and reorders only shift the same students
// between classes, so the members are kept by student key and followed through
// every later result without asking again.

import { cell_text } from "./format.js";
import { html, set_html } from "./html.js";
import { student_key } from "./student_row.js";
import { show_problem } from "./toast.js";

const KINDS = {
  sep: { title: "분리 그룹", short: "분" },
  join: { title: "통합 그룹", short: "통" },
};

let class_grid;
// Every group that names placed students: [{ kind, label, keys }], keys being
// the student keys of its members.
let groups = [];
// For each student key in the result shown: { row, position, groups: [{ group, broken }] },
// position being the row's place in the result's list.
let members = new Map();
// The marks text each row element shows now, and whether any shows marks.
const shown = new WeakMap();
let any_marked = false;

export function setup_group_marks(grid) {
  class_grid = grid;
}

// Takes the service's view of the groups; rows: the result rows its "placed"
// positions count in.
export function take_group_status(status, rows) {
  groups = [];
  if (!status || !rows) return;
  for (const kind of Object.keys(KINDS)) {
    const { entries, groups: listed } = status[kind];
    for (const group of listed) {
      const placed = group.entries.map((entry) => rows[entries[entry].placed]).filter(Boolean);
      const keys = [...new Set(placed.map(student_key))];
      if (keys.length) groups.push({ kind, label: group.label, keys });
    }
  }
}

// Marks the members of every group on the cards of the result shown; rows
// made since the last call get theirs too.
export function show_marks(rows) {
  members = placed_members(rows ?? []);
  if (!members.size && !any_marked) return;
  any_marked = members.size > 0;
  for (const card of class_grid.cards) {
    for (const { key, element } of card.rows) {
      const member = members.get(key);
      const text = member ? member.groups.map(({ group, broken }) => `${group.kind}/${group.label}/${broken}`).join(" ") : "";
      if ((shown.get(element) ?? "") === text) continue;
      shown.set(element, text);
      set_html(element.querySelector(".s-marks"), member ? marks_markup(member.groups) : html``);
    }
  }
}

// Tells each group that the student, just moved, now breaks: a separation
// group with another member in its class, a join group with a member in
// another class. True when it told any.
export function warn_of_broken_groups(student) {
  const member = members.get(student.key);
  const broken = member?.groups.filter(({ group }) => breaks(group, member.row)) ?? [];
  for (const { group } of broken) {
    show_problem(`${student.name} 학생을 옮겨 ${KINDS[group.kind].title} ${group.label}그룹이 ${how_broken(group)}`);
  }
  return broken.length > 0;
}

function placed_members(rows) {
  const found = new Map();
  if (!groups.length) return found;
  const position_of = new Map(rows.map((row, position) => [student_key(row), position]));
  for (const group of groups) {
    const positions = group.keys.map((key) => position_of.get(key)).filter((position) => position !== undefined);
    const classes = new Set(positions.map((position) => rows[position]["배정학급"]));
    const broken = group.kind === "sep" ? classes.size < positions.length : classes.size > 1;
    for (const key of group.keys) {
      const position = position_of.get(key);
      if (position === undefined) continue;
      if (!found.has(key)) found.set(key, { row: rows[position], position, groups: [] });
      found.get(key).groups.push({ group, broken });
    }
  }
  return found;
}

function breaks(group, row) {
  const others = group.keys.map((key) => members.get(key)?.row).filter((other) => other && other !== row);
  const together = others.filter((other) => other["배정학급"] === row["배정학급"]);
  return group.kind === "sep" ? together.length > 0 : together.length < others.length;
}

function marks_markup(member_groups) {
  return html`${member_groups.map(({ group: { kind, label }, broken }) => {
    const { title, short } = KINDS[kind];
    const how = broken ? (kind === "sep" ? " · 같은 반에 함께 있습니다" : " · 여러 반에 나뉘어 있습니다") : "";
    return html`<span class="g-mark g-${kind}${broken ? " is-broken" : ""}" title="${title} ${label}그룹${how}">${short}${label}</span>`;
  })}`;
}

// How the group is broken, in words: the classes and who is in them, in the
// order of the result.
function how_broken(group) {
  const placed = group.keys.map((key) => members.get(key)).filter(Boolean);
  const by_class = new Map();
  for (const { row } of placed.sort((a, b) => a.position - b.position)) {
    const label = row["배정학급"];
    if (!by_class.has(label)) by_class.set(label, []);
    by_class.get(label).push(cell_text(row["이름"]));
  }
  if (group.kind === "sep") {
    const together = [...by_class].filter(([, names]) => names.length > 1);
    return `깨졌습니다: ${together.map(([label, names]) => `${label}에 ${names.join(", ")} 학생이 함께 있습니다`).join("; ")}.`;
  }
  return `나뉘었습니다: ${[...by_class].map(([label, names]) => `${label}(${names.join(", ")})`).join(", ")}.`;
}
