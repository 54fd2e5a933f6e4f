// Nobody is left out silently, and the roster assigned is the roster shown:
// the page asks before an assignment that places some students in no class,
// names them beside the result and in verification, refuses more classes than
// students, tells of a roster file changed or unreadable since it was loaded,
// and will not save the result over the roster file.

"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const { after, before, test } = require("node:test");

const { expect_toast, screenshot, settled } = require("./support/page_checks.js");
const { close_session, load_roster_form, open_roster_session } = require("./support/session.js");
const { make_roster, read_workbook } = require("./support/workbooks.js");

const STUDENTS = 30;
// Students 3 and 4 have a gender the assignment does not place; student 5
// has the 반 and 번호 of student 6 (7반 1번), who has the better score.
const CELLS = [
  [3, "성별", "남자"],
  [4, "성별", "F"],
  [5, "반", 7],
  [5, "번호", 1],
];
let server;
let browser;
let page;
let roster_path;
let names;

before(async () => {
  ({ server, browser, page, roster_path } = await open_roster_session(STUDENTS, { cells: CELLS }));
  names = read_workbook(roster_path)["성적기초자료"].slice(1).map((row) => row[2]);
});

after(() => close_session(browser, server));

const modal = () => page.locator("#modal");

async function ask_to_assign(classes) {
  await page.fill("#num-classes", String(classes));
  await page.press("#num-classes", "Enter");
}

async function question() {
  await modal().locator(".modal-title", { hasText: "배정되지 않는 학생이 있습니다" }).waitFor();
  return modal().locator(".modal-message").textContent();
}

async function answer(label) {
  if (label) await modal().locator(".modal-choices button", { hasText: label }).click();
  else await modal().locator(".modal-actions button").click();
  await settled(page);
}

async function roster_count() {
  return (await page.locator("#statusbar").textContent()).match(/학생 (\d+)명/)?.[1];
}

test("students left out, too many classes and the roster file", { timeout: 240000 }, async (t) => {
  await page.goto(server.page_url());
  // As the roster form: the page's own load (the import) reads 남자 and F as
  // genders it places and refuses the same 반 and 번호 twice.
  await load_roster_form(page);
  await page.click("#tab-result");

  await t.test("the page names who will not be placed and why, and asks", async () => {
    await ask_to_assign(4);
    const message = await question();
    assert.match(message, /^이대로 배정하면 명단의 학생 3명이 어느 반에도 들어가지 않습니다\.\n/);
    assert.match(message, new RegExp(`· ${names[3]} \\(4반 1번, 성별 '남자'\\)\\n· ${names[4]} \\(5반 1번, 성별 'F'\\)\\n`));
    assert.match(message, new RegExp(`· ${names[5]} \\(7반 1번, 같은 반·번호의 다른 학생이 배정됨\\)`));
    await screenshot(page, "left-out-01-question");
    await answer(null);
    await expect_toast(page, "배정하지 않았습니다. 명단과 결과는 그대로입니다.");
    assert.equal(await page.locator("#result-body").isHidden(), true);
  });

  await t.test("an assignment made all the same names them beside the result and in verification", async () => {
    await ask_to_assign(4);
    await question();
    await answer("그래도 배정하기");
    await page.locator(".toast-problem .toast-text", { hasText: "어느 반에도 배정하지 않은 학생 3명" }).waitFor();
    assert.match(await page.locator(".toast-problem .toast-text").first().textContent(), new RegExp(`${names[3]} \\(4반 1번, 성별 '남자'\\)`));
    await page.click("#verify-button");
    await settled(page);
    const report = await page.locator("#report .report-item").allTextContents();
    assert.ok(
      report.some((text) => text.includes(`(미배정) 명단의 학생 3명이 어느 반에도 배정되지 않았습니다: ${names[3]}(기존 4반 1번)`)),
      report.join("\n"),
    );
    assert.ok(!report.some((text) => text.includes("모든 학생이 중복 없이")), report.join("\n"));
    await screenshot(page, "left-out-02-report");
  });

  await t.test("more classes than students to place are refused", async () => {
    await ask_to_assign(28);
    await expect_toast(page, "학급 수(28개)가 배정할 수 있는 학생 수(27명, 명단의 30명 중 3명은 어느 반에도 배정되지 않음)보다 많습니다. 27 이하로 입력하세요.");
    assert.ok(await modal().evaluate((dialog) => !dialog.open));
  });

  await t.test("a roster file changed on disk becomes the roster shown, and the teacher is told", async () => {
    make_roster(roster_path, STUDENTS + 2, { cells: CELLS });
    await ask_to_assign(4);
    await question();
    await answer("그래도 배정하기");
    await expect_toast(page, `명단 파일 '학생기초자료.xlsx'이(가) 불러온 뒤에 바뀌어 바뀐 명단으로 배정했습니다: 학생 ${STUDENTS}명 → 학생 ${STUDENTS + 2}명`);
    assert.equal(await roster_count(), String(STUDENTS + 2));
  });

  await t.test("a roster file that cannot be read leaves the loaded roster to serve", async () => {
    fs.writeFileSync(roster_path, "엑셀 파일이 아닙니다");
    await ask_to_assign(4);
    await question();
    await answer("그래도 배정하기");
    await expect_toast(page, `명단 파일 '학생기초자료.xlsx'을(를) 읽지 못해 불러온 명단(학생 ${STUDENTS + 2}명)으로 배정했습니다`);
    assert.equal(await roster_count(), String(STUDENTS + 2));
  });

  await t.test("the result is not saved over the roster file", async () => {
    const kept = fs.readFileSync(roster_path);
    server.answer_dialog(roster_path);
    await page.click("#save-button");
    await expect_toast(page, "결과를 명단 파일 '학생기초자료.xlsx'에 덮어쓸 수 없습니다");
    assert.deepEqual(fs.readFileSync(roster_path), kept);
  });

  assert.deepEqual(browser.problems, []);
});
