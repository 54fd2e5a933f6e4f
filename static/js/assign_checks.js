// What a teacher should know before an assignment, said without stopping it:
// group members the assignment passes over, groups that cannot be kept with
// the number of classes, scores it cannot read and students it places in no
// class. Worked out from the roster and the service's group and score status.

import { cell_text } from "./format.js";
import { gender_kind } from "./genders.js";
import { ROSTER_COLUMNS, missing_columns } from "./roster_format.js";

const LISTS = {
  sep: { entries: "sep_data", title: "분리 그룹", rule: "분리 조건" },
  join: { entries: "join_data", title: "통합 그룹", rule: "통합 조건" },
};
// Students named in one sentence before "외 n명".
const NAMED = 5;

// [{ level: "error" | "warning", text }] for the state (the store's fields), with `classes` classes.
export function assign_checks(state, classes) {
  const students = state.student_list;
  const checks = roster_checks(students, state.unreadable_scores);
  for (const kind of Object.keys(LISTS)) checks.push(...member_checks(state, kind));
  if (classes) {
    checks.push(...separation_size_checks(state, classes));
    checks.push(...join_size_checks(state, classes));
  }
  checks.push(...contradiction_checks(state));
  return checks.filter(Boolean);
}

function student_label(students, index, detail) {
  return `#${index + 1} ${cell_text(students[index]["이름"])}${detail === undefined ? "" : `(${detail})`}`;
}

function named(labels) {
  const shown = labels.slice(0, NAMED).join(", ");
  return labels.length > NAMED ? `${shown} 외 ${labels.length - NAMED}명` : shown;
}

function value_detail(value) {
  const text = cell_text(value);
  return text === "" ? "빈 칸" : `'${text}'`;
}

// What the roster itself holds that the assignment cannot use as it stands.
export function roster_checks(students, unreadable) {
  return [column_check(students), score_check(students, unreadable), gender_check(students)].filter(Boolean);
}

function column_check(students) {
  const missing = missing_columns(students);
  if (!missing.length) return null;
  return {
    level: "error",
    text: `명단에 ${missing.join(", ")} 열이 없습니다. 시트 '성적기초자료'의 첫 줄에 ${ROSTER_COLUMNS.join(", ")} 열 제목이 있어야 합니다. 명단 양식에 옮겨 적은 뒤 다시 불러오세요.`,
  };
}

function score_check(students, unreadable) {
  if (!unreadable.length) return null;
  const labels = unreadable.map((index) => student_label(students, index, value_detail(students[index]["성적"])));
  return {
    level: "error",
    text: `성적이 숫자가 아닌 학생이 ${unreadable.length}명 있어 이대로는 배정할 수 없습니다: ${named(labels)}. 명단 파일에서 고친 뒤 다시 불러오세요.`,
  };
}

// Without the column the column check says it all.
function gender_check(students) {
  if (missing_columns(students).includes("성별")) return null;
  const labels = [];
  students.forEach((student, index) => {
    if (gender_kind(student["성별"]) === "other") labels.push(student_label(students, index, value_detail(student["성별"])));
  });
  if (!labels.length) return null;
  return {
    level: "warning",
    text: `성별이 '남'이나 '여'가 아닌 학생 ${labels.length}명은 분리·통합 그룹에 없으면 어느 반에도 배정되지 않습니다: ${named(labels)}`,
  };
}

// The entry's group and name as the group panel shows them: "1그룹 권민서".
function entry_label(state, kind, position, detail) {
  const { group } = state.group_status[kind].entries[position];
  const label = group === null ? "" : `${state.group_status[kind].groups[group].label}그룹 `;
  const name = cell_text(state[LISTS[kind].entries][position]["이름"]);
  return `${label}${name}${detail === undefined ? "" : `(${detail})`}`;
}

function member_checks(state, kind) {
  const { title, rule } = LISTS[kind];
  const unmatched = [];
  const ambiguous = [];
  state.group_status[kind].entries.forEach((entry, position) => {
    if (entry.matches === 0) unmatched.push(entry_label(state, kind, position));
    else if (entry.matches > 1) ambiguous.push(entry_label(state, kind, position, `${entry.matches}명`));
  });
  return [
    unmatched.length && {
      level: "warning",
      text: `${title}의 ${unmatched.length}명은 명단에 없는 학생이라 ${rule}에서 빠집니다: ${named(unmatched)}`,
    },
    ambiguous.length && {
      level: "warning",
      text: `${title}의 ${ambiguous.length}명은 같은 이름의 학생이 여럿이라 누구인지 알 수 없어 ${rule}에서 빠집니다. 그룹에서 빼고 다시 넣어 학생을 고르세요: ${named(ambiguous)}`,
    },
  ];
}

// Each group of the list with the roster students its entries name, once each.
function groups_with_students(state, kind) {
  const { entries, groups } = state.group_status[kind];
  return groups.map((group) => ({
    label: group.label,
    students: [...new Set(group.entries.map((position) => entries[position].student).filter((student) => student !== null))],
  }));
}

function separation_size_checks(state, classes) {
  return groups_with_students(state, "sep")
    .filter((group) => group.students.length > classes)
    .map((group) => ({
      level: "warning",
      text: `분리 그룹 ${group.label}그룹은 ${group.students.length}명인데 학급은 ${classes}개라 모두 다른 반에 둘 수 없습니다.`,
    }));
}

function join_size_checks(state, classes) {
  const class_size = Math.ceil(state.student_list.length / classes);
  return groups_with_students(state, "join")
    .filter((group) => group.students.length > class_size)
    .map((group) => ({
      level: "warning",
      text: `통합 그룹 ${group.label}그룹은 ${group.students.length}명이라 ${classes}개 반의 한 반 인원(${class_size}명)보다 많습니다.`,
    }));
}

// Students who share a separation group and a join group cannot be kept both apart and together.
function contradiction_checks(state) {
  const join_groups = groups_with_students(state, "join");
  const join_groups_of = new Map();
  join_groups.forEach((group, index) => {
    for (const student of group.students) {
      if (!join_groups_of.has(student)) join_groups_of.set(student, []);
      join_groups_of.get(student).push(index);
    }
  });
  const checks = [];
  for (const group of groups_with_students(state, "sep")) {
    const together = new Map();
    for (const student of group.students) {
      for (const index of join_groups_of.get(student) ?? []) {
        if (!together.has(index)) together.set(index, []);
        together.get(index).push(student);
      }
    }
    for (const [index, students] of together) {
      if (students.length < 2) continue;
      checks.push({
        level: "warning",
        text: `${named(students.map((student) => student_label(state.student_list, student)))} 학생은 분리 ${group.label}그룹과 통합 ${join_groups[index].label}그룹에 함께 있어 두 조건을 모두 지킬 수 없습니다.`,
      });
    }
  }
  return checks;
}
