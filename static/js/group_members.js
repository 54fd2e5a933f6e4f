// Separation and join groups among the placed students. The service names each
// group's placed members by their rows in the result (/api/group_status).
// Moves, undo and reorders only shift the same students between classes, so
// the members are kept by student key and followed through every later result
// without asking again. A group is broken while two members of a separation
// group share a class, or the members of a join group sit in several classes.

import { cell_text } from "./format.js";
import { student_key } from "./student_key.js";

export const GROUP_TITLES = { sep: "분리 그룹", join: "통합 그룹" };

// Every group that names placed students: [{ kind, label, keys }], keys being
// the student keys of its members. rows: the result rows the status's "placed"
// positions count in.
export function group_members(status, rows) {
  const members = [];
  if (!status || !rows) return members;
  for (const kind of Object.keys(GROUP_TITLES)) {
    const { entries, groups } = status[kind];
    for (const group of groups) {
      const placed = group.entries.map((entry) => rows[entries[entry].placed]).filter(Boolean);
      const keys = [...new Set(placed.map(student_key))];
      if (keys.length) members.push({ kind, label: group.label, keys });
    }
  }
  return members;
}

// For each student key of the rows that a group names: { row, position,
// groups: [{ group, broken }] }, position being the row's place in the rows.
export function group_placement(groups, rows) {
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

// What the student with this key, just moved, now breaks, each in a sentence:
// a separation group with another member in its class, a join group with a
// member in another class.
export function broken_by_move(placement, key, name) {
  const member = placement.get(key);
  if (!member) return [];
  return member.groups
    .filter(({ group }) => breaks(placement, group, member.row))
    .map(({ group }) => `${name} 학생을 옮겨 ${GROUP_TITLES[group.kind]} ${group.label}그룹이 ${how_broken(placement, group)}`);
}

function breaks(placement, group, row) {
  const others = group.keys.map((key) => placement.get(key)?.row).filter((other) => other && other !== row);
  const together = others.filter((other) => other["배정학급"] === row["배정학급"]);
  return group.kind === "sep" ? together.length > 0 : together.length < others.length;
}

// How the group is broken, in words: the classes and who is in them, in the
// order of the result.
function how_broken(placement, group) {
  const placed = group.keys.map((key) => placement.get(key)).filter(Boolean);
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
