// Who is a boy, a girl or neither: the service's rule, by the table its own
// test reads too (tests/shared/gender_cases.json).

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import { gender_kind } from "../../static/js/genders.js";

const CASES = JSON.parse(readFileSync(new URL("../shared/gender_cases.json", import.meta.url), "utf8"));

test("each 성별 is told apart as the service tells it", () => {
  assert.ok(CASES.length > 0);
  for (const { record, kind } of CASES) assert.equal(gender_kind(record["성별"]), kind, JSON.stringify(record));
});
