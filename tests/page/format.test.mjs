// How the page writes cell values, scores and paths.

import assert from "node:assert/strict";
import { test } from "node:test";

import { cell_text, file_name, one_decimal, score_text } from "../../static/js/format.js";

test("cell values read as a teacher reads them", () => {
  const cases = [
    [null, ""],
    [undefined, ""],
    [true, "True"],
    [false, "False"],
    [0, "0"],
    [3.5, "3.5"],
    ["김철수", "김철수"],
  ];
  for (const [value, text] of cases) assert.equal(cell_text(value), text, String(value));
});

// Averages arrive rounded by the service; one_decimal only writes them.
test("scores and averages: one decimal, or stored digits; a dash for what is no number", () => {
  const cases = [
    // value, one_decimal, score_text
    [90, "90.0", "90.0"],
    [85.2, "85.2", "85.2"],
    [70.04, "70.0", "70.04"],
    [0, "0.0", "0.0"],
    [Number.NaN, "–", "–"],
    [Number.POSITIVE_INFINITY, "–", "–"],
    ["90", "–", "–"],
    [null, "–", "–"],
  ];
  for (const [value, decimal, score] of cases) {
    assert.equal(one_decimal(value), decimal, `one_decimal(${value})`);
    assert.equal(score_text(value), score, `score_text(${value})`);
  }
});

test("the file name is the last part of a path on either system", () => {
  const cases = [
    ["/home/교사/명단.xlsx", "명단.xlsx"],
    ["C:\\Users\\교사\\명단.xlsx", "명단.xlsx"],
    ["C:/Users/교사\\결과.xlsx", "결과.xlsx"],
    ["명단.xlsx", "명단.xlsx"],
    [null, ""],
  ];
  for (const [path, name] of cases) assert.equal(file_name(path), name, path);
});
