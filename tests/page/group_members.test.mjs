// Group members among the placed students: found by the service's positions,
// followed by key, broken or whole, and what a move that breaks one says.

import assert from "node:assert/strict";
import { test } from "node:test";

import { broken_by_move, group_members, group_placement } from "../../static/js/group_members.js";

const row = (klass, name, former) => ({ "배정학급": klass, "이름": name, "기존반": former, "기존번호": "1" });
const key = (name, former) => `${former}\u00001\u0000${name}`;
const ROWS = [row("1반", "가", "1"), row("1반", "나", "2"), row("2반", "다", "3"), row("2반", "라", "4")];

// Separation group 1: 가, 나 and one entry nobody placed; join group 7: 다 and 라,
// its entry for 다 given twice.
const STATUS = {
  sep: {
    entries: [
      { group: 0, placed: 0 },
      { group: 0, placed: 1 },
      { group: 0, placed: null },
    ],
    groups: [{ label: "1", entries: [0, 1, 2] }],
  },
  join: {
    entries: [
      { group: 0, placed: 2 },
      { group: 0, placed: 3 },
      { group: 0, placed: 2 },
      { group: null, placed: 0 },
    ],
    groups: [{ label: "7", entries: [0, 1, 2] }],
  },
};

test("each group names its placed members once, by key; entries without a group count nowhere", () => {
  assert.deepEqual(group_members(STATUS, ROWS), [
    { kind: "sep", label: "1", keys: [key("가", "1"), key("나", "2")] },
    { kind: "join", label: "7", keys: [key("다", "3"), key("라", "4")] },
  ]);
  assert.deepEqual(group_members(STATUS, undefined), []);
});

test("a group is broken by where its members sit", () => {
  const members = group_members(STATUS, ROWS);
  const cases = [
    // classes of 가, 나, 다, 라 -> [sep broken, join broken]
    [["1반", "1반", "2반", "2반"], [true, false]],
    [["1반", "2반", "2반", "2반"], [false, false]],
    [["1반", "2반", "1반", "2반"], [false, true]],
  ];
  for (const [classes, [sep, join]] of cases) {
    const rows = ROWS.map((r, i) => ({ ...r, "배정학급": classes[i] }));
    const placement = group_placement(members, rows);
    assert.equal(placement.get(key("가", "1")).groups[0].broken, sep, classes.join());
    assert.equal(placement.get(key("다", "3")).groups[0].broken, join, classes.join());
  }
});

test("a move that breaks a group says which and how; one that keeps it says nothing", () => {
  const members = group_members(STATUS, ROWS);
  const placement = group_placement(members, ROWS);
  assert.deepEqual(broken_by_move(placement, key("나", "2"), "나"), [
    "나 학생을 옮겨 분리 그룹 1그룹이 깨졌습니다: 1반에 가, 나 학생이 함께 있습니다.",
  ]);
  // 라 moved to 1반: the result lists 1반 first.
  const split = [ROWS[0], ROWS[1], { ...ROWS[3], "배정학급": "1반" }, ROWS[2]];
  assert.deepEqual(broken_by_move(group_placement(members, split), key("라", "4"), "라"), [
    "라 학생을 옮겨 통합 그룹 7그룹이 나뉘었습니다: 1반(라), 2반(다).",
  ]);
  assert.deepEqual(broken_by_move(placement, key("다", "3"), "다"), []);
  assert.deepEqual(broken_by_move(placement, "nobody", "누구"), []);
});
