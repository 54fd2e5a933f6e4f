// A 1,000-student roster and result: the roster table and the class cards draw
// the rows in view and reach every student by scrolling, searching and the
// keyboard, and the time of the first render is printed (measured, never
// asserted).

"use strict";

const assert = require("node:assert/strict");
const { after, before, test } = require("node:test");

const { ask_service, drawn, expect_toast, screenshot } = require("./support/page_checks.js");
const { close_session, open_roster_session } = require("./support/session.js");

const STUDENTS = 1000;
const CLASSES = 30;
// Few classes for large lists: 200 students each.
const BIG_CLASSES = 5;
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
  assert.equal(sum(await list_sizes()), STUDENTS);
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

test("a class of 200 students draws the rows in view, and scrolling, the search and the arrow keys reach every one", { timeout: 180000 }, async () => {
  await page.fill("#num-classes", String(BIG_CLASSES));
  await page.press("#num-classes", "Enter");
  await expect_toast(page, `${BIG_CLASSES}개 반으로 배정했습니다.`);
  const sizes = await list_sizes();
  assert.equal(sum(sizes), STUDENTS);
  const first_card = page.locator('.class-card[data-class="0"]');
  const list = first_card.locator(".student-list");
  const drawn_places = () => list.locator("li[data-name]").evaluateAll((rows) => rows.map((row) => Number(row.getAttribute("aria-posinset"))));
  const at_top = await drawn_places();
  assert.equal(at_top[0], 1);
  assert.ok(at_top.length < sizes[0] / 2, `${at_top.length} of ${sizes[0]} rows drawn`);
  assert.deepEqual(at_top, at_top.map((_, index) => index + 1));
  // The list keeps the height of all its rows: scrolled to its end, it shows the last ones.
  await list.evaluate((element) => element.scrollTo(0, element.scrollHeight));
  await page.waitForFunction((size) => {
    const rows = document.querySelectorAll('.class-card[data-class="0"] li[data-name]');
    return rows.length > 0 && rows[rows.length - 1].getAttribute("aria-posinset") === String(size);
  }, sizes[0]);
  const last = await list.locator(`li[aria-posinset="${sizes[0]}"]`).boundingBox();
  const box = await list.boundingBox();
  assert.ok(last.y + last.height <= box.y + box.height + 1 && last.y >= box.y, "the last row is in the list's view");

  // The search brings a student far down another card into that card's view.
  await list.evaluate((element) => element.scrollTo(0, 0));
  const { result } = await ask_service(page, "GET", "/api/init");
  const names = result.list.map((row) => row["이름"]);
  const second_class = result.list.filter((row) => row["배정학급"] === result.stats[1]["학급"]);
  const found = second_class.findLastIndex(({ "이름": name }) => names.filter((other) => other.includes(name)).length === 1);
  assert.ok(found > at_top.length, "a student with a name of its own beyond the rows drawn at first");
  await page.fill("#result-search", second_class[found]["이름"]);
  const hit = page.locator(`.class-card[data-class="1"] li.is-hit[aria-posinset="${found + 1}"]`);
  await hit.waitFor();
  assert.ok(await hit.isVisible());
  const second_list = await page.locator('.class-card[data-class="1"] .student-list').boundingBox();
  const hit_box = await hit.boundingBox();
  assert.ok(hit_box.y >= second_list.y && hit_box.y + hit_box.height <= second_list.y + second_list.height + 1, "the hit is in its list's view");
  await page.fill("#result-search", "");

  // The arrow keys walk past the rows drawn at first.
  await list.locator("li[data-name]").first().focus();
  for (let step = 0; step < at_top.length + 5; step++) await page.keyboard.press("ArrowDown");
  const focused = await page.evaluate(() => Number(document.activeElement.getAttribute("aria-posinset")));
  assert.equal(focused, at_top.length + 6);
  assert.deepEqual(browser.problems, []);
});

// The number of students each card's list holds, drawn or not.
function list_sizes() {
  return page.locator(".class-card .student-list").evaluateAll((lists) =>
    lists.map((list) => Number(list.querySelector("li[data-name]")?.getAttribute("aria-setsize") ?? 0)),
  );
}

function sum(values) {
  return values.reduce((total, value) => total + value, 0);
}
