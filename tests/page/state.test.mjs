// The one store: derived fields worked out in the same call, one drawing per
// frame with every field changed, and fields kept over a reload.

import assert from "node:assert/strict";
import { beforeEach, test } from "node:test";

const frames = [];
globalThis.requestAnimationFrame = (callback) => frames.push(callback);
const storage = new Map([["hakgeup.result_groups", JSON.stringify({ groups: "[[],[]]", result: "kept", page: "earlier" })]]);
globalThis.localStorage = {
  getItem: (key) => storage.get(key) ?? null,
  setItem: (key, value) => storage.set(key, value),
  removeItem: (key) => storage.delete(key),
};

const { state, subscribe, update } = await import("../../static/js/state.js");

const drawn = [];
subscribe((changed) => drawn.push([...changed].sort()));

function next_frame() {
  for (const callback of frames.splice(0)) callback();
}

const row = (klass, name, former_class, former_number) => ({ "배정학급": klass, "이름": name, "기존반": former_class, "기존번호": former_number });
const RESULT = {
  stats: [{ "학급": "1반" }, { "학급": "2반" }],
  list: [row("1반", "가", "1", "1"), row("1반", "나", "1", "2"), row("2반", "다", "2", "1")],
  classes: [["가", "나"], ["다"]],
};
// One separation group naming 가 and 나, both placed in 1반.
const STATUS = {
  sep: {
    entries: [
      { group: 0, matches: 1, placed: 0, student: 0 },
      { group: 0, matches: 1, placed: 1, student: 1 },
    ],
    groups: [{ label: "1", entries: [0, 1] }],
  },
  join: { entries: [], groups: [] },
};

beforeEach(() => {
  next_frame();
  drawn.length = 0;
});

test("a field kept by an earlier page is read at start", () => {
  assert.deepEqual(state.result_groups, { groups: "[[],[]]", result: "kept", page: "earlier" });
});

test("derived fields are there right after the update, and drawn once in the next frame", () => {
  update({ result: RESULT });
  update({ group_status: STATUS, sep_data: [{ "그룹": 1, "이름": "가" }, { "그룹": 1, "이름": "나" }] });
  assert.deepEqual(state.group_members, [{ kind: "sep", label: "1", keys: ["1\u00001\u0000가", "1\u00002\u0000나"] }]);
  assert.equal(state.group_placement.get("1\u00001\u0000가").groups[0].broken, true);
  // The result was not made with the group just added.
  assert.equal(state.result_stale, true);
  assert.deepEqual(drawn, []);
  next_frame();
  assert.deepEqual(drawn, [
    ["group_members", "group_placement", "group_status", "result", "result_groups", "result_stale", "sep_data"],
  ]);
});

test("a derived field given in the patch is taken as given, and kept fields are stored", () => {
  const made = { groups: JSON.stringify([state.sep_data, state.join_data]), result: "now", page: "this" };
  update({ result: { ...RESULT }, result_groups: made });
  assert.equal(state.result_groups, made);
  assert.equal(state.result_stale, false);
  assert.deepEqual(JSON.parse(storage.get("hakgeup.result_groups")), made);
  update({ result: null });
  assert.equal(state.result_groups, null);
  assert.equal(storage.has("hakgeup.result_groups"), false);
});

test("a move follows the group members by key: the group is whole again", () => {
  update({ result: RESULT, group_status: STATUS });
  const moved = { ...RESULT, list: [row("1반", "가", "1", "1"), row("2반", "나", "1", "2"), row("2반", "다", "2", "1")] };
  update({ result: moved });
  assert.equal(state.group_members.length, 1);
  assert.deepEqual(
    [...state.group_placement.values()].map(({ groups }) => groups[0].broken),
    [false, false],
  );
});
