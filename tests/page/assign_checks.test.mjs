// What the page tells a teacher before an assignment, from the roster and the
// service's group and score status.

import assert from "node:assert/strict";
import { test } from "node:test";

import { assign_checks, roster_checks } from "../../static/js/assign_checks.js";

const student = (name, gender = "남", score = 80) => ({ "반": 1, "번호": 1, "이름": name, "성별": gender, "성적": score });
const NO_LISTS = { sep: { entries: [], groups: [] }, join: { entries: [], groups: [] } };

function state_of(fields) {
  return { student_list: [], unreadable_scores: [], sep_data: [], join_data: [], group_status: NO_LISTS, ...fields };
}

test("the roster: missing columns, unreadable scores and genders the assignment places nowhere", () => {
  const students = ["가", "나", "다", "라", "마", "바", "사"].map((name) => student(name, name === "나" ? "" : "여", "팔십"));
  const checks = roster_checks(students, [0, 1, 2, 3, 4, 5]);
  assert.deepEqual(checks, [
    {
      level: "error",
      text: "성적이 숫자가 아닌 학생이 6명 있어 이대로는 배정할 수 없습니다: #1 가('팔십'), #2 나('팔십'), #3 다('팔십'), #4 라('팔십'), #5 마('팔십') 외 1명. 명단 파일에서 고친 뒤 다시 불러오세요.",
    },
    { level: "warning", text: "성별이 '남'이나 '여'가 아닌 학생 1명은 분리·통합 그룹에 없으면 어느 반에도 배정되지 않습니다: #2 나(빈 칸)" },
  ]);
  // Without the column, the column check says it all.
  const without_gender = [{ "반": 1, "번호": 1, "이름": "가", "성적": 1 }];
  assert.deepEqual(
    roster_checks(without_gender, []).map((check) => check.text),
    ["명단에 성별 열이 없습니다. 시트 '성적기초자료'의 첫 줄에 반, 번호, 이름, 성별, 성적 열 제목이 있어야 합니다. 명단 양식에 옮겨 적은 뒤 다시 불러오세요."],
  );
  assert.deepEqual(roster_checks([], []), []);
});

test("group members the assignment passes over, and groups the classes cannot keep", () => {
  const students = ["가", "나", "다", "라"].map((name) => student(name));
  const sep_data = [{ "그룹": 1, "이름": "가" }, { "그룹": 1, "이름": "나" }, { "그룹": 1, "이름": "다" }, { "그룹": 2, "이름": "없음" }];
  const join_data = [{ "그룹": 5, "이름": "가" }, { "그룹": 5, "이름": "나" }, { "그룹": 5, "이름": "라" }, { "이름": "김민준" }];
  const group_status = {
    sep: {
      entries: [
        { group: 0, matches: 1, student: 0 },
        { group: 0, matches: 1, student: 1 },
        { group: 0, matches: 1, student: 2 },
        { group: 1, matches: 0, student: null },
      ],
      groups: [
        { label: "1", entries: [0, 1, 2] },
        { label: "2", entries: [3] },
      ],
    },
    join: {
      entries: [
        { group: 0, matches: 1, student: 0 },
        { group: 0, matches: 1, student: 1 },
        { group: 0, matches: 1, student: 3 },
        { group: null, matches: 2, student: null },
      ],
      groups: [{ label: "5", entries: [0, 1, 2] }],
    },
  };
  const state = state_of({ student_list: students, sep_data, join_data, group_status });
  assert.deepEqual(
    assign_checks(state, 2).map((check) => check.text),
    [
      "분리 그룹의 1명은 명단에 없는 학생이라 분리 조건에서 빠집니다: 2그룹 없음",
      "통합 그룹의 1명은 같은 이름의 학생이 여럿이라 누구인지 알 수 없어 통합 조건에서 빠집니다. 그룹에서 빼고 다시 넣어 학생을 고르세요: 김민준(2명)",
      "분리 그룹 1그룹은 3명인데 학급은 2개라 모두 다른 반에 둘 수 없습니다.",
      "통합 그룹 5그룹은 3명이라 2개 반의 한 반 인원(2명)보다 많습니다.",
      "#1 가, #2 나 학생은 분리 1그룹과 통합 5그룹에 함께 있어 두 조건을 모두 지킬 수 없습니다.",
    ],
  );
  // Without a number of classes only the checks that need none.
  assert.equal(assign_checks(state, null).length, 3);
  assert.deepEqual(assign_checks(state_of({ student_list: students }), 2), []);
});
