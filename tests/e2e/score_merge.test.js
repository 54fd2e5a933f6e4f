// The scores of a second file merged into a loaded roster: the teacher picks
// the score system's file from the roster's toolbar, sees how its rows matched
// (the students left unmatched on either side listed), merges, which ends the
// assignment made before, assigns again, and the classes hold the merged
// scores. Screenshots of the view at 1366x768, as it opens and with an error.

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

async function assign(classes) {
  await page.click("#tab-result");
  await page.fill("#num-classes", String(classes));
  await page.press("#num-classes", "Enter");
  await expect_toast(page, `${classes}개 반으로 배정했습니다.`);
}

const listed = (id) => page.locator(`#${id} li`).allTextContents();

test("scores from a second file are merged into the roster", { timeout: 180000 }, async (t) => {
  await page.goto(server.page_url());
  server.answer_dialog(shape("template", "명단.xlsx"));
  await page.click(".file-box [data-action=load-roster]");
  await expect_toast(page, "학생 24명을 불러왔습니다: 명단.xlsx");
  await assign(3);

  await t.test("the score file's rows are matched by 학번 and name and the unmatched listed", async () => {
    server.answer_dialog(shape("score_list", "성적일람표.xlsx"));
    await page.click("#tab-roster");
    await page.click("#view-roster [data-action=scores-choose]");
    await page.locator("#scores-counts").waitFor();
    await settled(page);
    assert.deepEqual(await page.locator("#scores-counts .chip").allTextContents(), [
      "맞춘 학생 22명",
      "이름이 다른 학생 1명",
      "명단에만 있는 학생 1명",
      "성적 파일에만 있는 학생 1명",
    ]);
    assert.match((await listed("scores-mismatch"))[0], /^1반 5번 정예준성적 파일: 정예준희 \(8행\)$/);
    assert.match((await listed("scores-roster-only"))[0], /^3반 8번 /);
    assert.match((await listed("scores-file-only"))[0], /^3반 9번 전학생성적 200 \(27행\)$/);
    assert.match(await page.locator("#scores-note").textContent(), /지금의 배정 결과와 바꾼 내용은 지워집니다/);
    const apply = await page.locator("#scores-apply").boundingBox();
    assert.ok(apply.y + apply.height <= LAPTOP.height, "the merge button is in sight");
    await screenshot(page, "scores-preview");
  });

  await t.test("without a score column the file cannot be merged, and says why", async () => {
    await page.selectOption("select[data-score-column]", "");
    await page.locator("#scores-errors").waitFor();
    assert.match(await page.locator("#scores-errors").textContent(), /성적 열이 없습니다/);
    assert.ok(await page.locator("#scores-apply").isDisabled());
    await screenshot(page, "scores-errors");
    await page.selectOption("select[data-score-column]", "3");
    await page.locator("#scores-errors").waitFor({ state: "detached" });
  });

  await t.test("merging ends the assignment, and a new one places the merged scores", async () => {
    await page.click("#scores-apply");
    await page.locator("#modal .modal-choices button").click();
    await expect_toast(page, "성적 파일에서 학생 22명의 성적을 합쳤습니다.");
    const first_score = page.locator("#roster-rows tr[aria-rowindex]").first().locator("td").nth(5);
    assert.equal(await first_score.textContent(), "100");
    assert.equal(await page.locator("#nav-count-result").textContent(), "");
    await assign(3);
    const { result } = await page.evaluate(() => fetch("/api/init").then((r) => r.json()));
    const scores = new Map(result.list.map((row) => [row["이름"], row["성적"]]));
    assert.equal(result.list.length, 24);
    assert.equal([...scores.values()].filter((score) => score >= 100).length, 22);
    assert.ok(scores.get("정예준") < 100, "the student whose name differs keeps the roster's score");
  });
});
