import assert from "node:assert/strict";
import { test } from "node:test";

import { choices_with, places_text } from "../../static/js/import_choices.js";

const CHOICES = {
  sheets: ["1반"],
  header_row: 1,
  header_rows: 1,
  columns: { 이름: 2, 반: 0, 번호: 1, 성적: null },
  class_from_sheet: false,
  take_back: [],
};

test("each control's change reaches its own part of the choices and no other", () => {
  const cases = [
    [{ field: "성적", column: "4" }, { columns: { ...CHOICES.columns, 성적: 4 } }],
    [{ field: "반", column: "" }, { columns: { ...CHOICES.columns, 반: null } }],
    [{ sheet: "2반", on: true }, { sheets: ["1반", "2반"] }],
    [{ sheet: "1반", on: false }, { sheets: [] }],
    [{ header_row: "4" }, { header_row: 4 }],
    [{ header_row: "" }, { header_row: 1 }],
    [{ header_rows: true }, { header_rows: 2 }],
    [{ class_from_sheet: true }, { class_from_sheet: true }],
    [{ take_back: "hidden", on: true }, { take_back: ["hidden"] }],
  ];
  for (const [change, expected] of cases) {
    assert.deepEqual(choices_with(CHOICES, change), { ...CHOICES, ...expected }, JSON.stringify(change));
  }
  assert.equal(CHOICES.columns.성적, null);
});

test("rows an error names are listed up to six, the rest counted", () => {
  assert.equal(places_text(["5행"]), "5행");
  assert.equal(places_text(["1행", "2행", "3행", "4행", "5행", "6행", "7행", "8행"]), "1행, 2행, 3행, 4행, 5행, 6행 외 2곳");
});
