// A teacher's whole workflow in the page, against the real service: load the
// roster, build groups (with a duplicate-name pick), assign, move by drag and
// by keyboard, reorder, undo, verify, save, read the saved workbook back,
// restore on reload, and close. After every change of the result the cards
// show exactly what the service holds, and what a fresh page draws from it.

"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { after, before, test } = require("node:test");

const { open_browser } = require("./support/browser.js");
const { ask_service, drawn, expect_toast, screenshot, settled } = require("./support/page_checks.js");
const { Server } = require("./support/server.js");
const { close_session } = require("./support/session.js");
const { make_roster, read_workbook } = require("./support/workbooks.js");

const STUDENTS = 60;
let server;
let browser;
let page;
let roster_path;
let roster;
const api_requests = [];

// Names of the students on a class card, in the card's order.
function names_in_class(index) {
  return page.locator(`.class-card[data-class="${index}"] li[data-name]`).evaluateAll((rows) => rows.map((row) => row.dataset.name));
}

// Where a student is dropped on a class card: its statistics, a small part
// that is in view together with the dragged row, so that nothing scrolls
// between pressing and releasing the mouse.
function drop_zone(index) {
  return page.locator(`.class-card[data-class="${index}"] .class-stats`);
}

function stat_of_class(index, field) {
  return page
    .locator(`.class-card[data-class="${index}"] .class-stats div`, { has: page.locator("dt", { hasText: field }) })
    .locator("dd")
    .textContent();
}

function undo_count() {
  return page.locator("#undo-count").textContent();
}

// A drop is handled a moment after the mouse is released: wait for its reply.
async function undo_count_becomes(count) {
  await page.waitForFunction((expected) => document.getElementById("undo-count").textContent === expected, count);
  await settled(page);
}

// The cards show the classes the service holds now: their names, headcounts
// and students in order.
async function assert_cards_match_service() {
  const { result } = await ask_service(page, "GET", "/api/init");
  const shown = await page.locator(".class-card").evaluateAll((cards) =>
    cards.map((card) => ({
      label: card.querySelector("h3").textContent,
      counts: [...card.querySelectorAll(".class-stats dd")].slice(0, 3).map((dd) => Number(dd.textContent)),
      names: [...card.querySelectorAll("li[data-name]")].map((row) => row.dataset.name),
      numbers: [...card.querySelectorAll("li[data-name] .s-no")].map((cell) => Number(cell.textContent)),
    })),
  );
  assert.deepEqual(
    shown,
    result.stats.map((row, index) => ({
      label: row["학급"],
      counts: [row["총원"], row["남"], row["여"]],
      names: result.classes[index],
      numbers: result.classes[index].map((_, position) => position + 1),
    })),
  );
}

// Everything the result view shows, without the keyboard focus stops and the
// passing highlight of a moved student, and with attributes in name order: a
// page that changed its cards in place must show what a fresh page draws.
function result_markup() {
  return page.evaluate(() => {
    const copy = document.getElementById("result-body").cloneNode(true);
    for (const element of copy.querySelectorAll("*")) {
      const attributes = [...element.attributes].filter(({ name }) => name !== "tabindex" && name !== "data-moved");
      for (const { name } of [...element.attributes]) element.removeAttribute(name);
      attributes.sort((a, b) => a.name.localeCompare(b.name));
      // A style goes back through the style object, which the page's policy allows.
      for (const { name, value } of attributes) {
        if (name === "style") element.style.cssText = value;
        else element.setAttribute(name, value);
      }
    }
    return copy.innerHTML.replace(/>\s+</g, "><");
  });
}

before(async () => {
  server = new Server();
  await server.start();
  roster_path = path.join(server.root, "학생기초자료.xlsx");
  make_roster(roster_path, STUDENTS);
  roster = read_workbook(roster_path)["성적기초자료"].slice(1);
  browser = await open_browser();
  page = browser.page;
  page.on("request", (request) => {
    if (new URL(request.url()).pathname.startsWith("/api/")) api_requests.push(request);
  });
});

after(() => close_session(browser, server));

test("a teacher's whole workflow", { timeout: 240000 }, async (t) => {
  await t.test("the empty start shows what to do first", async () => {
    await page.goto(server.page_url());
    await page.locator("#roster-empty").waitFor();
    assert.equal((await page.locator(".titlebar-title").innerText()).trim(), "학급편성 프로그램");
    assert.equal((await page.locator("#file-name").textContent()).trim(), "불러온 파일이 없습니다");
    await screenshot(page, "01-empty-start");

    await page.click("#tab-result");
    await page.fill("#num-classes", "3");
    await page.press("#num-classes", "Enter");
    await expect_toast(page, "엑셀 파일을 먼저 로드하세요.");
  });

  await t.test("a cancelled file dialog is no error and changes nothing", async () => {
    server.answer_dialog(null);
    await page.click(".file-box [data-action=load-roster]");
    await page.locator(".toast-note", { hasText: "파일을 고르지 않았습니다." }).waitFor();
    assert.equal(await page.locator(".toast-problem").count(), 0);
    await expect_toast(page, "파일을 고르지 않았습니다.");
    assert.ok(server.dialog_calls().at(-1).includes("--title=학생 명단 파일 선택"));
    assert.equal(await page.locator("#nav-count-roster").textContent(), "");
  });

  await t.test("loading the roster shows every student, the counts and the file name", async () => {
    server.answer_dialog(roster_path);
    await page.click(".file-box [data-action=load-roster]");
    await expect_toast(page, `학생 ${STUDENTS}명을 불러왔습니다`);
    assert.equal(await page.locator(".roster-table").getAttribute("aria-rowcount"), String(STUDENTS + 1));
    assert.equal(await page.locator("#file-name").textContent(), "학생기초자료.xlsx");
    const summary = await page.locator("#roster-summary").innerText();
    assert.match(summary, new RegExp(`총\\s*${STUDENTS}\\s*명`));
    assert.match(summary, /남\s*30/);
    assert.match(summary, /여\s*30/);
    assert.deepEqual(
      await page.locator("#roster-head th").allTextContents(),
      ["#", "반", "번호", "이름", "성별", "성적"],
    );
    await screenshot(page, "02-roster");

    await page.fill("#roster-search", "김민준");
    await page.locator("#roster-found", { hasText: "2명 찾음" }).waitFor();
    await drawn(page);
    assert.deepEqual(await page.locator("#roster-rows tr[aria-rowindex] td:nth-child(4)").allTextContents(), ["김민준", "김민준"]);
    await page.fill("#roster-search", "");
  });

  await t.test("the roster form is saved where the dialog says", async () => {
    const template = path.join(server.root, "양식.xlsx");
    server.answer_dialog(template);
    await page.click(".file-box [data-action=save-template]");
    await expect_toast(page, "명단 양식을 저장했습니다: 양식.xlsx");
    assert.ok(fs.existsSync(template));
    assert.ok(server.dialog_calls().at(-1).includes("--title=학생기초자료 양식 저장"));
  });

  await t.test("groups are built member by member, with a pick among equal names", async () => {
    await page.click("#tab-groups");
    const sep = page.locator('.member-form[data-kind="sep"]');
    await sep.locator("input[name=name]").fill("김민준");
    await sep.locator("input[name=name]").press("Enter");
    const choices = page.locator("#modal .modal-choices button");
    await choices.first().waitFor();
    assert.deepEqual(
      (await choices.locator(".choice-label").allTextContents()).map((text) => text.trim()),
      ["1반 3번 김민준", "2반 5번 김민준"],
    );
    await screenshot(page, "03-duplicate-name-pick");
    // The picker alone asks: a shared name is no error.
    assert.equal(await page.locator(".toast").count(), 0);
    await choices.nth(1).click();
    const sep_group = page.locator('[data-groups="sep"] .group-card').first();
    await sep_group.locator(".member", { hasText: "2반 5번" }).waitFor();
    assert.equal(await page.locator(".toast-problem").count(), 0);

    // A second member of the same group, by name only.
    const [, , partner] = roster[1];
    await sep.locator("input[name=name]").fill(partner);
    await sep.locator("input[name=name]").press("Enter");
    await sep_group.locator(".member", { hasText: partner }).waitFor();
    assert.equal(await sep_group.locator(".member").count(), 2);

    await sep.locator("input[name=name]").fill(partner);
    await sep.locator("input[name=name]").press("Enter");
    await expect_toast(page, "이미 분리 그룹에 추가된 학생입니다.");

    const join = page.locator('.member-form[data-kind="join"]');
    for (const [ban, bun, name] of [roster[2], roster[3], roster[4]]) {
      await join.locator("input[name=name]").fill(name);
      await join.locator("input[name=ban]").fill(String(ban));
      await join.locator("input[name=bun]").fill(String(bun));
      await join.locator("input[name=name]").press("Enter");
      await page.locator('[data-groups="join"] .member', { hasText: name }).waitFor();
    }
    await join.locator("input[name=name]").fill("없는학생");
    await join.locator("input[name=name]").press("Enter");
    await expect_toast(page, "'없는학생' 학생을 찾을 수 없습니다.");

    // Taking one member out again.
    const removed = roster[4][2];
    await page.locator('[data-groups="join"] .member', { hasText: removed }).locator("button").click();
    await page.locator('[data-groups="join"] .member', { hasText: removed }).waitFor({ state: "detached" });
    assert.equal(await page.locator('[data-groups="join"] .member').count(), 2);
    assert.equal(await page.locator("#nav-count-groups").textContent(), "2개 · 4명");
    await screenshot(page, "04-groups");
  });

  await t.test("assigning shows one card per class with statistics and charts", async () => {
    await page.click("#tab-result");
    await page.fill("#num-classes", "3");
    await page.press("#num-classes", "Enter");
    await expect_toast(page, "3개 반으로 배정했습니다.");
    assert.equal(await page.locator(".class-card").count(), 3);
    let placed = 0;
    for (let index = 0; index < 3; index++) {
      const total = Number(await stat_of_class(index, "총원"));
      assert.equal(total, (await names_in_class(index)).length);
      placed += total;
    }
    assert.equal(placed, STUDENTS);
    assert.deepEqual(
      await page.locator('.class-card[data-class="0"] .class-stats dt').allTextContents(),
      ["총원", "남", "여", "평균", "표준편차"],
    );
    assert.equal(await page.locator("#chart-averages rect.bar").count(), 3);
    assert.equal(await page.locator("#chart-gender rect.bar-boys").count(), 3);
    assert.equal(await undo_count(), "");
    assert.ok(await page.locator("#undo-button").isDisabled());
    await screenshot(page, "05-result");
  });

  await t.test("a student dragged to another class moves there", async () => {
    const [moved] = await names_in_class(0);
    const before_total = Number(await stat_of_class(0, "총원"));
    await page
      .locator(`.class-card[data-class="0"] li[data-name="${moved}"]`)
      .dragTo(drop_zone(1));
    await undo_count_becomes("1");
    assert.ok((await names_in_class(1)).includes(moved));
    assert.ok(!(await names_in_class(0)).includes(moved));
    assert.equal(Number(await stat_of_class(0, "총원")), before_total - 1);
    assert.equal(await undo_count(), "1");
    await assert_cards_match_service();
  });

  await t.test("a class dragged behind another takes that place", async () => {
    const first = await names_in_class(0);
    const third = await names_in_class(2);
    const card = page.locator('.class-card[data-class="2"]');
    const box = await card.boundingBox();
    await page
      .locator('.class-card[data-class="0"] .class-head h3')
      .dragTo(card, { targetPosition: { x: box.width * 0.8, y: 20 } });
    await undo_count_becomes("2");
    assert.deepEqual(await names_in_class(2), first);
    assert.deepEqual(await names_in_class(1), third);
    assert.equal(await page.locator('.class-card[data-class="2"] h3').textContent(), "3반");
    assert.equal(await undo_count(), "2");
    await assert_cards_match_service();
  });

  await t.test("Ctrl+Z and the undo button take the changes back one by one", async () => {
    const after_move = [await names_in_class(1), await names_in_class(2)];
    await page.locator("#content").click({ position: { x: 5, y: 5 } });
    await page.keyboard.press("Control+z");
    await undo_count_becomes("1");
    assert.deepEqual(await names_in_class(2), after_move[0]);
    await expect_toast(page, "되돌렸습니다.");
    await assert_cards_match_service();

    await page.click("#undo-button");
    await undo_count_becomes("");
    assert.ok(await page.locator("#undo-button").isDisabled());
    await assert_cards_match_service();
  });

  await t.test("the keyboard alone moves a student: choose, then pick the class", async () => {
    const [moved] = await names_in_class(0);
    await page.locator('.class-card[data-class="0"] li[data-name]').first().focus();
    await page.keyboard.press("Enter");
    assert.equal(
      await page.locator('.class-card[data-class="0"] li[aria-selected="true"]').getAttribute("data-name"),
      moved,
    );
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.textContent.trim()), "여기로 옮기기");
    await page.keyboard.press("Enter");
    await undo_count_becomes("1");
    assert.ok((await names_in_class(1)).includes(moved));
    assert.equal(await page.evaluate(() => document.activeElement.dataset.name), moved);

    // The class order buttons move a class one place, and keep the focus on it.
    const first = await names_in_class(0);
    await page.locator('.class-card[data-class="0"] [data-shift="1"]').focus();
    await page.keyboard.press("Enter");
    await undo_count_becomes("2");
    assert.deepEqual(await names_in_class(1), first);
    assert.equal(
      await page.evaluate(() => document.activeElement.closest(".class-card").dataset.class),
      "1",
    );
    await assert_cards_match_service();
  });

  await t.test("verification shows broken rules in red and kept rules in green", async () => {
    // Split the join group on purpose: move one member away from the other.
    const class_of = async (name) =>
      Number(await page.locator(".class-card", { has: page.locator(`li[data-name="${name}"]`) }).getAttribute("data-class"));
    const [member, partner] = [roster[2][2], roster[3][2]];
    const from = await class_of(member);
    const partner_class = await class_of(partner);
    const to = [0, 1, 2].find((index) => index !== from && index !== partner_class);
    await page.locator(`li[data-name="${member}"]`).dragTo(drop_zone(to));
    await undo_count_becomes("3");

    await page.click("[data-action=verify]");
    await page.locator("#report .report-item").first().waitFor();
    const errors = await page.locator("#report .report-error").allTextContents();
    const successes = await page.locator("#report .report-success").allTextContents();
    assert.ok(errors.some((text) => text.includes("(통합 그룹) 같이 있어야 할 학생들이 찢어졌습니다")));
    assert.ok(successes.some((text) => text.includes("(중복 배정) 모든 학생이 중복 없이 1개 반에 잘 배정되었습니다.")));
    const red = await page.locator("#report .report-error").first().evaluate((item) => getComputedStyle(item).backgroundColor);
    const green = await page.locator("#report .report-success").first().evaluate((item) => getComputedStyle(item).backgroundColor);
    assert.notEqual(red, green);
    await screenshot(page, "06-verify");
  });

  await t.test("the saved result workbook holds every student in the class shown", async () => {
    const out = path.join(server.root, "반배정결과.xlsx");
    server.answer_dialog(out);
    await page.click("[data-action=save-result]");
    await expect_toast(page, "배정 결과를 저장했습니다: 반배정결과.xlsx");
    assert.ok(server.dialog_calls().at(-1).includes("--title=반배정 결과 엑셀 저장"));

    const book = read_workbook(out);
    assert.deepEqual(Object.keys(book), ["전체편성", "1반", "2반", "3반", "편성통계"]);
    assert.equal(book["전체편성"].length, STUDENTS + 1);
    for (let index = 0; index < 3; index++) {
      const [header, ...rows] = book[`${index + 1}반`];
      const names = rows.map((row) => row[header.indexOf("이름")]);
      assert.deepEqual(names, await names_in_class(index));
    }
  });

  await t.test("a reload restores the result, the groups and the file name", async () => {
    await page.click("[data-action=close-report]");
    await drawn(page);
    const classes = [await names_in_class(0), await names_in_class(1), await names_in_class(2)];
    const markup = await result_markup();
    await page.reload();
    await page.locator(".class-card").first().waitFor();
    assert.equal(await page.locator("#tab-result").getAttribute("aria-selected"), "true");
    assert.deepEqual([await names_in_class(0), await names_in_class(1), await names_in_class(2)], classes);
    assert.equal(await result_markup(), markup);
    assert.equal(await page.locator("#file-name").textContent(), "학생기초자료.xlsx");
    assert.equal(await page.locator("#nav-count-groups").textContent(), "2개 · 4명");
    assert.equal(await page.inputValue("#num-classes"), "3");
    assert.equal(await undo_count(), "3");
  });

  await t.test("emptying the group lists asks first", async () => {
    await page.click("#tab-groups");
    await page.click('[data-action=clear-list][data-kind=sep]');
    await page.locator("#modal .modal-actions button").click();
    assert.equal(await page.locator('[data-groups="sep"] .member').count(), 2);

    await page.click('[data-action=clear-list][data-kind=sep]');
    await page.locator("#modal .modal-choices button").click();
    await page.locator('[data-groups="sep"] .member').first().waitFor({ state: "detached" });
    assert.equal(await page.locator('[data-groups="join"] .member').count(), 2);

    await page.click("[data-action=clear-all-groups]");
    await page.locator("#modal .modal-choices button").click();
    await page.locator('[data-groups="join"] .member').first().waitFor({ state: "detached" });
    assert.equal(await page.locator("#nav-count-groups").textContent(), "");
  });

  await t.test("the page logged no errors, and every POST carried a JSON body", () => {
    assert.deepEqual(browser.problems, []);
    const posts = api_requests.filter((request) => request.method() === "POST");
    assert.ok(posts.length > 10);
    for (const request of posts) {
      assert.equal(request.headers()["content-type"], "application/json", request.url());
      assert.doesNotThrow(() => JSON.parse(request.postData()));
    }
  });

  await t.test("the close button ends the program", async () => {
    await page.click("#win-close");
    const exit = await server.exited;
    assert.deepEqual(exit, { code: 0, signal: null });
  });
});
