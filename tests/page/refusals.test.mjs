// The page tells refusals apart by code; those without one by the fixed texts
// that the service's tests check too (tests/shared/uncoded_refusals.json).

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import { refusal_code } from "../../static/js/refusals.js";

const UNCODED = JSON.parse(readFileSync(new URL("../shared/uncoded_refusals.json", import.meta.url), "utf8"));

test("refusals without a code are known by their fixed text", () => {
  assert.ok(UNCODED.length > 0);
  for (const { msg, code, path } of UNCODED) assert.equal(refusal_code({ ok: false, msg }), code, `${path}: ${msg}`);
});

test("a code the service sends wins; other replies have none", () => {
  const cases = [
    [{ ok: false, code: "user_error", msg: "취소되었습니다." }, "user_error"],
    [{ ok: false, msg: "엑셀 파일을 찾을 수 없습니다: /x.xlsx" }, null],
    [{ ok: true, msg: "취소되었습니다." }, null],
    [{ unreadable: [] }, null],
    [null, null],
  ];
  for (const [reply, code] of cases) assert.equal(refusal_code(reply), code, JSON.stringify(reply));
});
