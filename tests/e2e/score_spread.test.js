// The chart of the class averages says what verification says: its spread
// and its verdict come from the service, decided on the unrounded averages,
// not from the rounded averages the cards show.

"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { after, before, test } = require("node:test");

const { settled } = require("./support/page_checks.js");
const { close_session, open_session } = require("./support/session.js");

let server;
let browser;
let page;

before(async () => ({ server, browser, page } = await open_session()));

after(() => close_session(browser, server));

// Class lists of one student each, with these scores, as the service keeps them.
function write_classes(scores) {
  const classes = scores.map((score, index) => [{ "반": 1, "번호": index + 1, "이름": `학생${index + 1}`, "성별": "남", "성적": score }]);
  const write = (name, value) => fs.writeFileSync(path.join(server.workdir, name), JSON.stringify(value));
  write("student_cache.json", { file_path: null, student_list: classes.flat() });
  write("assign_result_cache.json", { num_classes: scores.length, class_data: classes, full_result: [], history: [] });
}

async function chart_and_report() {
  await page.goto(server.page_url());
  await settled(page);
  await page.click("#verify-button");
  await settled(page);
  return {
    spread: await page.locator("#spread").textContent(),
    over: await page.locator("#spread").evaluate((box) => box.classList.contains("spread-over")),
    outside: await page.locator("#chart-averages rect.bar").evaluateAll((bars) => bars.map((bar) => bar.classList.contains("bar-outside"))),
    averages: await page.locator(".class-stats .stat-average dd").allTextContents(),
    report: (await page.locator("#report .report-item").allTextContents()).find((text) => text.includes("성적 편차")),
  };
}

test("the spread of the class averages as verification judges it", { timeout: 120000 }, async (t) => {
  await t.test("80.04 and 65 lie more than 15 apart, though they show 80.0 and 65.0", async () => {
    write_classes([80.04, 65]);
    const shown = await chart_and_report();
    assert.deepEqual(shown.averages, ["80.0", "65.0"]);
    assert.equal(shown.spread, "최고−최저 15.0점 · 기준 초과");
    assert.equal(shown.over, true);
    assert.deepEqual(shown.outside, [true, false]);
    assert.match(shown.report, /차이가 15\.0점으로 기준치\(15점\)를 초과합니다/);
  });

  await t.test("70.06 and 70.04 show 70.1 and 70.0 but lie 0.0 apart", async () => {
    write_classes([70.06, 70.04]);
    const shown = await chart_and_report();
    assert.deepEqual(shown.averages, ["70.1", "70.0"]);
    assert.equal(shown.spread, "최고−최저 0.0점 · 기준 이내");
    assert.deepEqual(shown.outside, [false, false]);
    assert.match(shown.report, /최대 편차 0\.0점/);
  });

  assert.deepEqual(browser.problems, []);
});
