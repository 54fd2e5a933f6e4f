// A 1,000-student roster and result: the roster table draws the rows in view
// and reaches every student by scrolling and searching, the result shows every
// student, and the time of the first render is printed (measured, never
// asserted).

"use strict";

const assert = require("node:assert/strict");
const { after, before, test } = require("node:test");

const { drawn, expect_toast, screenshot } = require("./support/page_checks.js");
const { close_session, open_roster_session } = require("./support/session.js");

const STUDENTS = 1000;
const CLASSES = 30;
let server;
let browser;
let page;

before(async () => {
  ({ server, browser, page } = await open_roster_session(STUDENTS));
});

after(() => close_session(browser, server));

// The numbers (first column) of the roster rows drawn now.
function drawn_roster_numbers() {
  return page.locator("#roster-rows tr[aria-rowindex] td:first-child").evaluateAll((cells) => cells.map((cell) => Number(cell.textContent)));
}

// The page's own measure of its result render, and when it ended.
function render_timing() {
  return page.evaluate(() => {
    const [measure] = performance.getEntriesByName("result-render").slice(-1);
    const [init] = performance.getEntriesByName(`${location.origin}/api/init`).slice(-1);
    return (
      measure && {
        duration: measure.duration,
        ended: measure.startTime + measure.duration,
        init_sent: init?.requestStart,
        init_took: init && init.responseEnd - init.requestStart,
      }
    );
  });
}

test("a 1,000-student result is shown whole, and its first render is timed", { timeout: 180000 }, async () => {
  await page.goto(server.page_url());
  await page.click(".file-box [data-action=load-roster]");
  await expect_toast(page, `학생 ${STUDENTS}명을 불러왔습니다`);
  assert.equal(await page.locator(".roster-table").getAttribute("aria-rowcount"), String(STUDENTS + 1));
  const first_drawn = await drawn_roster_numbers();
  assert.equal(first_drawn[0], 1);
  assert.ok(first_drawn.length < 100, `${first_drawn.length} rows drawn`);

  // Scrolling to the end draws the last students, one after the other.
  await page.evaluate(() => document.getElementById("content").scrollTo(0, 1e7));
  await page.waitForFunction((count) => {
    const cells = document.querySelectorAll("#roster-rows tr[aria-rowindex] td:first-child");
    return cells.length > 0 && cells[cells.length - 1].textContent === String(count);
  }, STUDENTS);
  const last_drawn = await drawn_roster_numbers();
  assert.deepEqual(last_drawn, last_drawn.map((_, index) => STUDENTS - last_drawn.length + 1 + index));
  const last_row = await page.locator("#roster-rows tr[aria-rowindex]").last().boundingBox();
  assert.ok(last_row.y + last_row.height <= 800, "the last row is in view");
  await screenshot(page, "07-roster-1000-students-end");

  // A search finds a student far down the roster.
  await page.fill("#roster-search", "신지유999");
  await page.locator("#roster-found", { hasText: "1명 찾음" }).waitFor();
  await drawn(page);
  assert.deepEqual(await drawn_roster_numbers(), [1000]);
  await page.fill("#roster-search", "");

  await page.click("#tab-result");
  await page.fill("#num-classes", String(CLASSES));
  await page.press("#num-classes", "Enter");
  await expect_toast(page, `${CLASSES}개 반으로 배정했습니다.`);
  const after_assign = await render_timing();

  // The first render of a page that opens on this result.
  await page.reload();
  await page.locator(".class-card").first().waitFor();
  const on_load = await render_timing();
  assert.equal(await page.locator(".class-card").count(), CLASSES);
  assert.equal(await page.locator(".class-card li[data-name]").count(), STUDENTS);
  await screenshot(page, "08-result-1000-students");

  console.log(
    `first render of a ${STUDENTS}-student result (${CLASSES} classes): ` +
      `${on_load.duration.toFixed(1)} ms on page load (state asked for at ${on_load.init_sent.toFixed(0)} ms, ` +
      `its reply took ${on_load.init_took.toFixed(0)} ms, ` +
      `cards shown ${on_load.ended.toFixed(0)} ms after navigation), ` +
      `${after_assign.duration.toFixed(1)} ms after the assignment`,
  );
  assert.deepEqual(browser.problems, []);
});
