// Roster workbooks written and result workbooks read by Debian's python3
// with xlsxwriter and openpyxl, independent of the program's own code.

"use strict";

const { execFileSync } = require("node:child_process");
const path = require("node:path");

const PYTHON = "/usr/bin/python3";

// options: { names, cells, sheet, header } as make_roster.py describes them.
function make_roster(out_path, count, options = {}) {
  execFileSync(PYTHON, [path.join(__dirname, "make_roster.py"), out_path, String(count), JSON.stringify(options)]);
}

// A file of one of the shapes a school's roster or score file comes in, as
// tests/import/roster_shapes.py makes them (title rows, 학번, ...), in `folder`.
function make_shape(folder, shape, file_name) {
  const file = path.join(folder, file_name);
  execFileSync(PYTHON, [path.join(__dirname, "..", "..", "import", "roster_shapes.py"), shape, file]);
  return file;
}

// { sheet name: [[cell, ...], ...] } with the header row first.
function read_workbook(file_path) {
  return JSON.parse(execFileSync(PYTHON, [path.join(__dirname, "read_workbook.py"), file_path], { encoding: "utf8" }));
}

module.exports = { make_roster, make_shape, read_workbook };
