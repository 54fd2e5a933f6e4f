// Whether the result shown was made, or last verified, with the group lists as they are.

import assert from "node:assert/strict";
import { test } from "node:test";

import { follow_result, made_with_current_groups, result_fingerprint, result_stale } from "../../static/js/result_freshness.js";

const RESULT = { classes: [["가", "나"], ["다"]] };
const MOVED = { classes: [["가"], ["나", "다"]] };
const SEP = [{ "그룹": 1, "이름": "가" }];

test("a result made with the lists is fresh until the lists change, and moves keep what it was made with", () => {
  const made = made_with_current_groups({ result: RESULT, sep_data: [], join_data: [] });
  assert.equal(result_stale({ result: RESULT, result_groups: made, sep_data: [], join_data: [] }), false);
  assert.equal(result_stale({ result: RESULT, result_groups: made, sep_data: SEP, join_data: [] }), true);
  const after_move = follow_result(made, { result: MOVED, sep_data: SEP, join_data: [] });
  assert.equal(after_move.groups, made.groups);
  assert.equal(result_stale({ result: MOVED, result_groups: after_move, sep_data: SEP, join_data: [] }), true);
});

test("after a reload the kept lists count only for the result they were kept with", () => {
  const earlier_page = (result) => ({ groups: JSON.stringify([[], []]), result: result_fingerprint(result), page: "earlier" });
  // Same result: the lists it was made with are known, and they changed since.
  const same = follow_result(earlier_page(RESULT), { result: RESULT, sep_data: SEP, join_data: [] });
  assert.equal(result_stale({ result: RESULT, result_groups: same, sep_data: SEP, join_data: [] }), true);
  // Another result: nothing is known of it, so nothing is claimed.
  const other = follow_result(earlier_page(MOVED), { result: RESULT, sep_data: SEP, join_data: [] });
  assert.equal(result_stale({ result: RESULT, result_groups: other, sep_data: SEP, join_data: [] }), false);
});

test("without a result there is nothing to keep and nothing stale", () => {
  assert.equal(follow_result({ groups: "x", result: "y", page: "z" }, { result: null, sep_data: SEP, join_data: [] }), null);
  assert.equal(made_with_current_groups({ result: null, sep_data: [], join_data: [] }), null);
  assert.equal(result_stale({ result: null, result_groups: null, sep_data: SEP, join_data: [] }), false);
});

test("results with other class lists have other fingerprints", () => {
  assert.notEqual(result_fingerprint(RESULT), result_fingerprint(MOVED));
  assert.equal(result_fingerprint(RESULT), result_fingerprint({ classes: [["가", "나"], ["다"]] }));
});
