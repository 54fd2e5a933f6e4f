// Names that look like markup are shown as the text they are, wherever the
// page puts them: the roster, the search message, the group lists, the
// messages, and the class cards.

"use strict";

const assert = require("node:assert/strict");
const { after, before, test } = require("node:test");

const { expect_toast, settled } = require("./support/page_checks.js");
const { close_session, open_roster_session } = require("./support/session.js");

const NAMES = ['<img src=x onerror="window.hacked=1">', "\"민준\" & '서연'", "</li><li>가짜"];
let server;
let browser;
let page;

before(async () => {
  ({ server, browser, page } = await open_roster_session(20, { names: NAMES }));
});

after(() => close_session(browser, server));

// No element was made from a name: the page holds no images, and nothing
// ran the name's script.
async function assert_no_injected_markup() {
  assert.equal(await page.locator("img").count(), 0);
  assert.equal(await page.evaluate(() => window.hacked), undefined);
}

test("names that look like markup are shown as text", { timeout: 120000 }, async () => {
  await page.goto(server.page_url());
  await page.click(".file-box [data-action=load-roster]");
  await expect_toast(page, "학생 20명을 불러왔습니다");
  const roster_names = await page.locator("#roster-rows tr td:nth-child(4)").allTextContents();
  assert.deepEqual(roster_names.slice(0, NAMES.length), NAMES);

  await page.fill("#roster-search", "<b>없음</b>");
  assert.equal(await page.locator("#roster-rows .no-match").textContent(), "'<b>없음</b>' 이름의 학생이 없습니다.");
  assert.equal(await page.locator("#roster-rows b").count(), 0);
  await page.fill("#roster-search", "");

  await page.click("#tab-groups");
  const form = page.locator('.member-form[data-kind="join"]');
  for (const name of NAMES) {
    await form.locator("input[name=name]").fill(name);
    await form.locator("input[name=name]").press("Enter");
    await settled(page);
  }
  assert.deepEqual(await page.locator('[data-groups="join"] .member-name').allTextContents(), NAMES);
  await form.locator("input[name=name]").fill("<i>없는</i>");
  await form.locator("input[name=name]").press("Enter");
  await expect_toast(page, "'<i>없는</i>' 학생을 찾을 수 없습니다.");

  await page.click("#tab-result");
  await page.fill("#num-classes", "2");
  await page.press("#num-classes", "Enter");
  await expect_toast(page, "2개 반으로 배정했습니다.");
  const card_rows = await page
    .locator(".class-card li[data-name]")
    .evaluateAll((rows) => rows.map((row) => [row.dataset.name, row.querySelector(".s-name").textContent]));
  for (const name of NAMES) assert.ok(card_rows.some(([data, text]) => data === name && text === name), name);

  await assert_no_injected_markup();
  assert.deepEqual(browser.problems, []);
});
