// The result of 300 students in 10 classes on a 1366x768 laptop: the charts
// fold away and stay folded over a reload, a whole card fits below the
// result's bar and scrolls within itself, a card's head stays in sight, a
// dragged student can be dropped on any class from a strip without
// scrolling, messages step aside during a drag and a warning that names
// classes goes once a reorder renumbers them, and the title bar keeps working
// while a question waits. Screenshots during a drag at 1366x768 and 1920x1080.

"use strict";

const assert = require("node:assert/strict");
const { after, before, test } = require("node:test");

const { ask_service, expect_toast, screenshot, settled } = require("./support/page_checks.js");
const { close_session, open_roster_session } = require("./support/session.js");

const LAPTOP = { width: 1366, height: 768 };
const FULL_HD = { width: 1920, height: 1080 };
// Two students of former class 1 who must end up apart.
const SEPARATED = [
  { "그룹": 1, "반": 1, "번호": 1 },
  { "그룹": 1, "반": 1, "번호": 2 },
];

let server;
let browser;
let page;

before(async () => {
  ({ server, browser, page } = await open_roster_session(300));
  await page.setViewportSize(LAPTOP);
});

after(() => close_session(browser, server));

const service_result = () => ask_service(page, "GET", "/api/init").then((reply) => reply.result);
const card = (index) => page.locator(`.class-card[data-class="${index}"]`);
const box_of = (locator) => locator.evaluate((element) => element.getBoundingClientRect().toJSON());

// Starts dragging the first student of class `from` and moves the pointer a
// little, so that the page takes it for a drag; the student's name.
async function start_drag(from) {
  const row = card(from).locator("li[data-name]").first();
  const name = await row.getAttribute("data-name");
  const box = await row.boundingBox();
  await page.mouse.move(box.x + 40, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + 60, box.y + 30, { steps: 4 });
  await page.locator("#drop-strip:not([hidden])").waitFor();
  return name;
}

// Moves the pointer over the target, until the target shows it takes the drop.
async function pointer_to(locator) {
  const box = await locator.boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2, { steps: 4 });
  await page.mouse.move(box.x + box.width / 2 + 2, box.y + box.height / 2, { steps: 2 });
  await page.locator(".drop-into").waitFor();
}

test("a result of 10 classes on a laptop's screen", { timeout: 240000 }, async (t) => {
  await page.goto(server.page_url());
  await page.click(".file-box [data-action=load-roster]");
  await expect_toast(page, "학생 300명을 불러왔습니다");
  const roster = (await ask_service(page, "GET", "/api/init")).student_list;
  const separated = SEPARATED.map((entry) => ({
    ...entry,
    "이름": roster.find((s) => s["반"] === entry["반"] && s["번호"] === entry["번호"])["이름"],
  }));
  await ask_service(page, "POST", "/api/sep_data", separated);
  await page.reload();
  await page.click("#tab-result");
  await page.fill("#num-classes", "10");
  await page.press("#num-classes", "Enter");
  await expect_toast(page, "10개 반으로 배정했습니다.");

  await t.test("a whole card fits below the result's bar and scrolls within itself", async () => {
    await card(0).scrollIntoViewIfNeeded();
    await page.locator("#content").evaluate((content) => (content.scrollTop = content.scrollHeight));
    const head = await box_of(page.locator(".result-head"));
    const content = await box_of(page.locator("#content"));
    const last = await box_of(card(9));
    assert.ok(last.height <= content.bottom - head.bottom, `card ${last.height} px, room ${content.bottom - head.bottom} px`);
    const list = await card(9).locator(".student-list").evaluate((element) => [element.scrollHeight, element.clientHeight]);
    assert.ok(list[0] > list[1], "the list scrolls within the card");
  });

  await t.test("a card's head stays in sight below the result's bar", async () => {
    await page.locator("#content").evaluate((content) => (content.scrollTop = 0));
    const top = (await box_of(card(0))).top;
    await page.locator("#content").evaluate((content, by) => (content.scrollTop = by), top + 120);
    const head = await box_of(page.locator(".result-head"));
    const card_head = await box_of(card(0).locator(".class-head"));
    assert.ok(Math.abs(card_head.top - head.bottom) <= 1, `card head at ${card_head.top}, bar ends at ${head.bottom}`);
  });

  await t.test("the charts fold away, and stay folded over a reload", async () => {
    await page.locator("#content").evaluate((content) => (content.scrollTop = 0));
    assert.ok(await page.locator("#charts").isVisible());
    await page.click("#charts-toggle");
    await settled(page);
    assert.ok(await page.locator("#charts").isHidden());
    assert.match(await page.locator("#spread-folded").textContent(), /^최고−최저 .*점 · 기준 (이내|초과)$/);
    await page.reload();
    await page.locator("#result-body").waitFor();
    await settled(page);
    assert.ok(await page.locator("#charts").isHidden());
    assert.equal((await page.locator("#charts-toggle").textContent()).trim(), "차트 펼치기");
  });

  await t.test("a dragged student goes to the last class from the strip, without scrolling", async () => {
    await page.locator("#content").evaluate((content) => (content.scrollTop = 0));
    assert.ok((await box_of(card(9))).top > LAPTOP.height, "the last class is out of sight");
    const name = await start_drag(0);
    const targets = await page.locator("#drop-strip .drop-target").allTextContents();
    assert.deepEqual(targets.map((text) => text.split(" ")[0]), ["2반", "3반", "4반", "5반", "6반", "7반", "8반", "9반", "10반"]);
    await pointer_to(page.locator('#drop-strip [data-drop-class="9"]'));
    await page.mouse.up();
    await page.locator("#drop-strip[hidden]").waitFor({ state: "attached" });
    await settled(page);
    await page.waitForFunction(() => !document.getElementById("content").hasAttribute("aria-busy"));
    const result = await service_result();
    assert.ok(result.classes[9].includes(name), `${name} in 10반`);
    assert.equal(await page.locator("#content").evaluate((content) => content.scrollTop), 0);
  });

  await t.test("a warning naming classes steps aside during a drag and goes with a reorder", async () => {
    await page.click("#charts-toggle");
    await settled(page);
    const result = await service_result();
    const rows = result.list;
    const [first, second] = separated.map((entry) =>
      rows.find((row) => row["기존반"] === String(entry["반"]) && row["기존번호"] === String(entry["번호"])),
    );
    const from = Number(first["배정학급"].replace("반", "")) - 1;
    const to = Number(second["배정학급"].replace("반", "")) - 1;
    const row = card(from).locator("li[data-name]", { has: page.locator(".s-orig", { hasText: /^1-1$/ }) });
    await row.dblclick();
    await card(to).locator(".move-here").click();
    const warning = page.locator(".toast-problem", { hasText: "분리 그룹 1그룹이 깨졌습니다" });
    await warning.waitFor();
    assert.match(await warning.textContent(), new RegExp(`${to + 1}반에`));

    await start_drag(to === 0 ? 1 : 0);
    assert.equal(await page.locator("#toasts").evaluate((box) => getComputedStyle(box).visibility), "hidden");
    await page.keyboard.press("Escape");
    await page.mouse.up();
    await page.locator("#drop-strip[hidden]").waitFor({ state: "attached" });
    assert.equal(await page.locator("#toasts").evaluate((box) => getComputedStyle(box).visibility), "visible");
    assert.ok(await warning.isVisible());

    await card(0).locator('[data-shift="1"]').click();
    await warning.waitFor({ state: "detached" });
  });

  await t.test("screenshots during a drag, at 1366x768 and 1920x1080", async () => {
    for (const [size, name] of [[LAPTOP, "laptop-1366x768-drag"], [FULL_HD, "full-hd-1920x1080-drag"]]) {
      await page.setViewportSize(size);
      await page.locator("#content").evaluate((content) => (content.scrollTop = 0));
      await start_drag(0);
      await pointer_to(page.locator('#drop-strip [data-drop-class="9"]'));
      await screenshot(page, name);
      await page.keyboard.press("Escape");
      await page.mouse.up();
      await page.locator("#drop-strip[hidden]").waitFor({ state: "attached" });
      await settled(page);
    }
    await page.setViewportSize(LAPTOP);
  });

  await t.test("the title bar works while a question waits, and the page under it does not", async () => {
    await page.click(".file-box [data-action=load-roster]");
    await page.locator("#modal .modal-title", { hasText: "새 명단을 불러올까요?" }).waitFor();
    assert.ok(await page.locator(".shell").evaluate((shell) => shell.inert));
    const [minimize] = await Promise.all([
      page.waitForRequest((request) => request.url().endsWith("/api/window/minimize")),
      page.click("#win-minimize"),
    ]);
    assert.equal(minimize.method(), "POST");
    assert.ok(await page.locator("#modal").evaluate((dialog) => dialog.open), "the question still waits");
    await page.keyboard.press("Escape");
    assert.ok(!(await page.locator(".shell").evaluate((shell) => shell.inert)));
  });

  await t.test("the page logged no errors", () => {
    assert.deepEqual(browser.problems, []);
  });
});
