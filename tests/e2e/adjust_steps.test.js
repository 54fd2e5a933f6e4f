// The habits of a teacher adjusting a result on a 1366x768 laptop: undo and
// redo by button and by key, redo kept over a reload and ended by a new
// change, a question before a new assignment throws hand changes away (and
// only then), a double click opening the move choice, Escape closing the
// verification report and the questions, and the focus coming back after
// Ctrl+Z and after a question.

"use strict";

const assert = require("node:assert/strict");
const { after, before, test } = require("node:test");

const { ask_service, expect_toast, settled } = require("./support/page_checks.js");
const { close_session, open_roster_session } = require("./support/session.js");

const LAPTOP = { width: 1366, height: 768 };

let server;
let browser;
let page;

before(async () => {
  ({ server, browser, page } = await open_roster_session(60));
  await page.setViewportSize(LAPTOP);
});

after(() => close_session(browser, server));

const service_result = () => ask_service(page, "GET", "/api/init").then((reply) => reply.result);
const counts = async () => [await page.locator("#undo-count").textContent(), await page.locator("#redo-count").textContent()];

function row_in_class(index, position) {
  return page.locator(`.class-card[data-class="${index}"] li[data-name]`).nth(position);
}

// Chooses a student by a double click and moves it with the target's button.
async function move_by_double_click(from, to) {
  await row_in_class(from, 0).dblclick();
  await page.locator(`.class-card[data-class="${to}"] .move-here`).click();
  await settled(page);
}

async function press(keys, toast) {
  await page.keyboard.press(keys);
  await expect_toast(page, toast);
}

// The undo step the result view counts once the change is drawn.
async function undo_count_is(count) {
  await page.waitForFunction((expected) => document.getElementById("undo-count").textContent === expected, count);
  await settled(page);
}

async function assign(classes) {
  await page.fill("#num-classes", String(classes));
  await page.press("#num-classes", "Enter");
}

test("stepping back and forth through hand changes", { timeout: 180000 }, async (t) => {
  await page.goto(server.page_url());
  await page.click(".file-box [data-action=load-roster]");
  await expect_toast(page, "학생 60명을 불러왔습니다");
  await page.click("#tab-result");
  await assign(4);
  await expect_toast(page, "4개 반으로 배정했습니다.");

  await t.test("a new assignment right after one asks nothing", async () => {
    await assign(4);
    await expect_toast(page, "4개 반으로 배정했습니다.");
    assert.ok(await page.locator("#modal").evaluate((dialog) => !dialog.open));
  });

  const seen = [await service_result()];
  await t.test("a double click opens the move choice, as Enter does", async () => {
    await row_in_class(0, 0).dblclick();
    assert.equal(await row_in_class(0, 0).getAttribute("aria-selected"), "true");
    assert.ok(await page.locator('.class-card[data-class="1"] .move-here').isVisible());
    await page.keyboard.press("Escape");
    assert.equal(await row_in_class(0, 0).getAttribute("aria-selected"), "false");
  });

  await t.test("three changes: a move, a reorder, a balance", async () => {
    await move_by_double_click(0, 1);
    await undo_count_is("1");
    seen.push(await service_result());
    await page.locator('.class-card[data-class="0"] [data-shift="1"]').click();
    await undo_count_is("2");
    seen.push(await service_result());
    await page.click("#balance-button");
    await undo_count_is("3");
    seen.push(await service_result());
    assert.equal(new Set(seen.map((result) => JSON.stringify(result))).size, 4);
  });

  await t.test("Ctrl+Z takes them back and the focus stays where it was", async () => {
    await page.locator("#verify-button").focus();
    for (const left of [2, 1, 0]) {
      await press("Control+z", "되돌렸습니다.");
      assert.equal(await page.evaluate(() => document.activeElement.id), "verify-button");
      assert.deepEqual(await service_result(), seen[left]);
    }
    assert.deepEqual(await counts(), ["", "3"]);
    assert.ok(await page.locator("#undo-button").isDisabled());
  });

  await t.test("redo makes each again exactly, by button and both keys, also after a reload", async () => {
    await page.click("#redo-button");
    await expect_toast(page, "다시 실행했습니다. 2단계 더 다시 실행할 수 있습니다.");
    assert.deepEqual(await service_result(), seen[1]);
    await press("Control+y", "다시 실행했습니다. 1단계 더");
    assert.deepEqual(await service_result(), seen[2]);

    await page.reload();
    await page.locator("#result-body").waitFor();
    await settled(page);
    assert.deepEqual(await counts(), ["2", "1"]);
    assert.match(await page.locator("#statusbar").textContent(), /되돌리기 2단계.*다시 실행 1단계/);
    await page.locator("#verify-button").focus();
    await press("Control+Shift+z", "다시 실행했습니다.");
    assert.deepEqual(await service_result(), seen[3]);
    assert.deepEqual(await counts(), ["3", ""]);
    assert.ok(await page.locator("#redo-button").isDisabled());
  });

  await t.test("a new change ends what redo could make again", async () => {
    await press("Control+z", "되돌렸습니다.");
    assert.deepEqual(await counts(), ["2", "1"]);
    await move_by_double_click(2, 3);
    await undo_count_is("3");
    assert.deepEqual(await counts(), ["3", ""]);
    assert.deepEqual(await ask_service(page, "GET", "/api/redo_count"), { remaining: 0 });
  });

  await t.test("a new assignment over hand changes asks first, naming what goes", async () => {
    const before_question = await service_result();
    await page.locator("#num-classes").focus();
    await assign(5);
    const dialog = page.locator("#modal");
    await dialog.locator(".modal-title", { hasText: "다시 배정할까요?" }).waitFor();
    assert.match(await dialog.locator(".modal-message").textContent(), /배정 뒤 바꾼 내용 3단계/);

    // Escape answers no: nothing changes and the focus is back in the field.
    await page.keyboard.press("Escape");
    await settled(page);
    assert.ok(await dialog.evaluate((element) => !element.open));
    assert.equal(await page.evaluate(() => document.activeElement.id), "num-classes");
    assert.deepEqual(await service_result(), before_question);
    assert.deepEqual(await counts(), ["3", ""]);

    await assign(5);
    await dialog.locator(".modal-choices button", { hasText: "다시 배정하기" }).click();
    await expect_toast(page, "5개 반으로 배정했습니다.");
    assert.deepEqual(await counts(), ["", ""]);
  });

  await t.test("Escape closes the verification report", async () => {
    await page.click("#verify-button");
    await page.locator("#report").waitFor();
    await page.keyboard.press("Escape");
    await settled(page);
    assert.ok(await page.locator("#report").isHidden());
    assert.equal(await page.evaluate(() => document.activeElement.id), "verify-button");
  });

  await t.test("a moved student's row keeps the focus through Ctrl+Z", async () => {
    const row = row_in_class(0, 2);
    const name = await row.getAttribute("data-name");
    await row.focus();
    await page.keyboard.press("Enter");
    await page.locator('.class-card[data-class="1"] .move-here').click();
    await settled(page);
    // The keyboard move leaves the focus on the student in its new class.
    assert.equal(await page.evaluate(() => document.activeElement.closest(".class-card").dataset.class), "1");
    await press("Control+z", "되돌렸습니다.");
    const focused = await page.evaluate(() => ({
      name: document.activeElement.dataset.name,
      class: document.activeElement.closest(".class-card")?.dataset.class,
    }));
    assert.deepEqual(focused, { name, class: "0" });
  });

  await t.test("the page logged no errors", () => {
    assert.deepEqual(browser.problems, []);
  });
});
