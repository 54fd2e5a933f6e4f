// The balance button of the result view: it asks the service for swaps, shows
// the measures before and after and who moved where (marked on the cards),
// counts as one undo step, and one undo gives the earlier result back. The
// students the teacher moved by hand stay where they are, unless the teacher
// unticks "직접 옮긴 학생은 그대로".

"use strict";

const assert = require("node:assert/strict");
const { after, before, test } = require("node:test");

const { ask_service, expect_toast, screenshot, settled } = require("./support/page_checks.js");
const { close_session, open_roster_session } = require("./support/session.js");

let server;
let browser;
let page;

before(async () => {
  ({ server, browser, page } = await open_roster_session(60));
});

after(() => close_session(browser, server));

const service_result = () => ask_service(page, "GET", "/api/init").then((reply) => reply.result);
const names_on_cards = () =>
  page.locator(".class-card").evaluateAll((cards) => cards.map((card) => [...card.querySelectorAll("li[data-name]")].map((row) => row.dataset.name)));

// The summary's rows as the teacher reads them: the measures before, then after.
function summary_rows() {
  return page.locator("#balance-summary tbody tr").evaluateAll((rows) => rows.map((row) => [...row.cells].map((cell) => cell.textContent)));
}

const range = ([min, max]) => (min === max ? `모두 ${min}명` : `${min}–${max}명`);
const measures = (m) => [range(m.boys), range(m.girls), `${m.former_excess}명`, `${m.spread}점`];
const expected_rows = ({ before, after }) => [
  ["전", ...measures(before)],
  ["후", ...measures(after)],
];

async function click_balance() {
  const [reply] = await Promise.all([
    page.waitForResponse((response) => response.url().endsWith("/api/balance")).then((response) => response.json()),
    page.click("#balance-button"),
  ]);
  await settled(page);
  return reply.balance;
}

test("balancing a result", { timeout: 120000 }, async (t) => {
  await page.goto(server.page_url());
  let assigned;

  await t.test("the button waits for a result", async () => {
    await page.click(".file-box [data-action=load-roster]");
    await expect_toast(page, "학생 60명을 불러왔습니다");
    await page.click("#tab-result");
    assert.ok(await page.locator("#balance-button").isDisabled());
    await page.fill("#num-classes", "4");
    await page.press("#num-classes", "Enter");
    await expect_toast(page, "4개 반으로 배정했습니다.");
    assert.ok(await page.locator("#balance-button").isEnabled());
    assigned = await service_result();
  });

  let balanced;
  await t.test("swaps are shown as measures before and after, and are one undo step", async () => {
    const balance = await click_balance();
    assert.ok(balance.swaps > 0);
    assert.equal(await page.locator(".balance-headline").textContent(), `학생 ${balance.swaps}쌍을 맞바꿨습니다`);
    assert.deepEqual(await summary_rows(), expected_rows(balance));
    assert.equal(await page.locator("#undo-count").textContent(), "1");
    balanced = await service_result();
    assert.notDeepEqual(balanced.classes, assigned.classes);
    assert.deepEqual(await names_on_cards(), balanced.classes);
    await screenshot(page, "balance-01-summary");
  });

  await t.test("a second balance finds nothing to swap and stores no step", async () => {
    const balance = await click_balance();
    assert.equal(balance.swaps, 0);
    assert.equal(await page.locator(".balance-headline").textContent(), "더 고르게 할 맞바꿈이 없어 그대로 두었습니다");
    assert.deepEqual(await summary_rows(), expected_rows(balance));
    assert.equal(await page.locator("#undo-count").textContent(), "1");
    assert.deepEqual(await service_result(), balanced);
  });

  await t.test("one undo gives the assigned result back and closes the summary", async () => {
    await page.click("#undo-button");
    await expect_toast(page, "되돌렸습니다.");
    assert.deepEqual(await service_result(), assigned);
    assert.deepEqual(await names_on_cards(), assigned.classes);
    assert.ok(await page.locator("#balance-summary").isHidden());
    assert.equal(await page.locator("#undo-count").textContent(), "");
  });

  await t.test("students moved by hand stay; the summary and the cards say who moved", async () => {
    await page.setViewportSize({ width: 1366, height: 768 });
    const hand_moved = page.locator('.class-card[data-class="0"] li[data-name]').first();
    const key = await hand_moved.locator(".s-orig").textContent();
    await hand_moved.dblclick();
    await page.locator('.class-card[data-class="3"] .move-here').click();
    await settled(page);
    const before_balance = await service_result();

    const balance = await click_balance();
    assert.equal(balance.held, 1);
    const after_balance = await service_result();
    const class_of = (result, former) => result.list.find((row) => `${row["기존반"]}-${row["기존번호"]}` === former)["배정학급"];
    assert.equal(class_of(after_balance, key), "4반");
    // Exactly the students whose class changed are listed, and marked.
    const changed = before_balance.list
      .filter((row) => class_of(after_balance, `${row["기존반"]}-${row["기존번호"]}`) !== row["배정학급"])
      .map((row) => `${row["기존반"]}-${row["기존번호"]}`)
      .sort();
    assert.ok(changed.length > 0);
    assert.deepEqual(balance.moved.map((move) => `${move["기존반"]}-${move["기존번호"]}`).sort(), changed);
    assert.equal(await page.locator(".balance-moved summary").textContent(), `옮긴 학생 ${changed.length}명 카드에 표시했습니다`);
    const marked = await page.locator("li[data-balanced] .s-orig").allTextContents();
    assert.deepEqual(marked.sort(), changed);
    assert.match(await page.locator(".balance-note").textContent(), /직접 옮긴 학생 1명은 옮기지 않았습니다/);
    await screenshot(page, "balance-02-hand-moves-kept");

    // The next change ends the marks.
    await page.click("#undo-button");
    await expect_toast(page, "되돌렸습니다.");
    assert.equal(await page.locator("li[data-balanced]").count(), 0);

    await page.uncheck("#keep-hand-moved");
    const unheld = await click_balance();
    assert.equal(unheld.held, 0);
    await page.click("#undo-button");
    await expect_toast(page, "되돌렸습니다.");
  });

  await t.test("the page logged no errors", () => {
    assert.deepEqual(browser.problems, []);
  });
});
