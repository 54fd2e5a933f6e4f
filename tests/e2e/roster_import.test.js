// A roster file as schools keep it, brought in through the preview: title
// rows above a header of 학번 and 성명 are understood, the teacher points the
// score at another column, loads, assigns, and every student is placed. A
// file with faults is previewed with its errors and cannot be loaded.
// Screenshots of both previews at 1366x768.

"use strict";

const assert = require("node:assert/strict");
const { after, before, test } = require("node:test");

const { expect_toast, screenshot, settled } = require("./support/page_checks.js");
const { close_session, open_session } = require("./support/session.js");
const { make_shape } = require("./support/workbooks.js");

const LAPTOP = { width: 1366, height: 768 };

let server;
let browser;
let page;

before(async () => {
  ({ server, browser, page } = await open_session());
  await page.setViewportSize(LAPTOP);
});

after(() => close_session(browser, server));

const shape = (make, name) => make_shape(server.root, make, name);

const first_score = () => page.locator(".import-rows tbody tr").first().locator("td").nth(5).textContent();

test("a roster file is previewed before it is loaded", { timeout: 180000 }, async (t) => {
  await page.goto(server.page_url());

  await t.test("title rows and 학번 are understood and shown before anything changes", async () => {
    server.answer_dialog(shape("title_rows_student_id", "명렬표.xlsx"));
    await page.click(".file-box [data-action=load-roster]");
    await page.locator("#import-file").waitFor();
    await settled(page);
    assert.match(await page.locator("#import-file").textContent(), /4행을 열 제목으로 읽었습니다/);
    assert.equal(await page.locator("#import-count").textContent(), "24");
    assert.equal(await page.locator("select[data-field=성적]").inputValue(), "3");
    assert.equal(await page.locator("select[data-field=반]").inputValue(), "");
    assert.equal(await first_score(), "150");
    assert.match(await page.locator(".import-note").textContent(), /10101 → 1학년 1반 1번/);
    assert.equal(await page.locator("#nav-count-roster").textContent(), "");
    const apply = await page.locator("#import-apply").boundingBox();
    assert.ok(apply.y + apply.height <= LAPTOP.height, "the load button is in sight");
    await screenshot(page, "import-preview-title-rows");
  });

  await t.test("the teacher points the score at 평균, loads, assigns: every student placed", async () => {
    await page.selectOption("select[data-field=성적]", "4");
    await page.waitForFunction(() => document.querySelector(".import-rows tbody tr td:nth-child(6)")?.textContent === "50");
    await page.click("#import-apply");
    await expect_toast(page, "학생 24명을 불러왔습니다: 명렬표.xlsx");
    assert.equal(await page.locator("#nav-count-roster").textContent(), "24");
    await page.click("#tab-result");
    await page.fill("#num-classes", "3");
    await page.press("#num-classes", "Enter");
    await expect_toast(page, "3개 반으로 배정했습니다.");
    const placed = await page.locator(".class-card").evaluateAll((cards) => cards.length);
    assert.equal(placed, 3);
    const result = await page.evaluate(() => fetch("/api/init").then((r) => r.json()));
    const students = result.result.list;
    assert.equal(students.length, 24);
    assert.deepEqual(new Set(students.map((s) => s["성별"])), new Set(["남", "여"]));
    assert.ok(students.every((s) => s["성적"] < 100), "scores are the 평균 column's");
  });

  await t.test("a file with faults shows its errors and cannot be loaded", async () => {
    server.answer_dialog(shape("with_faults", "오류명단.xlsx"));
    await page.click(".file-box [data-action=load-roster]");
    await page.locator("#modal .modal-choices button").click();  // the result goes
    await page.locator("#import-errors").waitFor();
    await settled(page);
    const errors = await page.locator("#import-errors li").allTextContents();
    assert.equal(errors.length, 3);
    assert.ok(errors.some((e) => e.includes("같은 반·번호의 학생이 두 번 있습니다") && e.includes("6행")));
    assert.ok(await page.locator("#import-apply").isDisabled());
    assert.equal(await page.locator("#nav-count-roster").textContent(), "24");
    await screenshot(page, "import-preview-errors");
  });
});
