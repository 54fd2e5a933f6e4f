// What the result view shows a teacher beyond the class lists: the counts of
// boys, girls and others and the former-class mix of every class, the group
// members marked with their group's number, the dragged one of two namesakes
// moving, a move that breaks a group told at once, a result older than its
// groups marked as such, the search across the cards, long names, and the
// layout on small and large screens.

"use strict";

const assert = require("node:assert/strict");
const { after, before, test } = require("node:test");

const { ask_service, clear_toasts, drawn, expect_toast, screenshot, settled } = require("./support/page_checks.js");
const { close_session, load_roster_form, open_roster_session } = require("./support/session.js");
const { read_workbook } = require("./support/workbooks.js");

const STUDENTS = 42;
const CLASSES = 3;
const LONG_NAME = "남궁가나다라마바사아자차카타파하";
// Student 0 gets a long name; student 4 (5반 1번) the 성별 "M", which only a
// group places. Students 20 (1반 3번) and 41 (2반 5번) are both "김민준".
const ROSTER = { names: [LONG_NAME], cells: [[4, "성별", "M"]] };
const JOIN = [
  { "그룹": 1, "반": 1, "번호": 3, "이름": "김민준" },
  { "그룹": 1, "반": 2, "번호": 5, "이름": "김민준" },
  { "그룹": 1, "이름": "장유진" },
];
// Two students by name alone.
const SEP = [
  { "그룹": 1, "이름": "윤하준" },
  { "그룹": 1, "이름": "권지유" },
];
const STALE = "그룹이 바뀌었습니다. 다시 배정하거나 검증하세요.";

let server;
let browser;
let page;
let names;
const moves = [];

before(async () => {
  let roster_path;
  ({ server, browser, page, roster_path } = await open_roster_session(STUDENTS, ROSTER));
  names = read_workbook(roster_path)["성적기초자료"].slice(1).map((row) => row[2]);
  page.on("request", (request) => {
    if (new URL(request.url()).pathname === "/api/move_student") moves.push(JSON.parse(request.postData()));
  });
});

after(() => close_session(browser, server));

function card(index) {
  return page.locator(`.class-card[data-class="${index}"]`);
}

// The rows of every card: [{ name, former: "반-번호", marks: [[text, broken]], hit }].
function cards_rows() {
  return page.locator(".class-card").evaluateAll((cards) =>
    cards.map((element) =>
      [...element.querySelectorAll("li[data-name]")].map((row) => ({
        name: row.dataset.name,
        former: row.querySelector(".s-orig").textContent,
        marks: [...row.querySelectorAll(".g-mark")].map((mark) => [mark.textContent, mark.classList.contains("is-broken")]),
        hit: row.classList.contains("is-hit"),
      })),
    ),
  );
}

// The class (from 0) that holds the student with this former 반-번호.
async function class_of(former) {
  return (await cards_rows()).findIndex((rows) => rows.some((row) => row.former === former));
}

// The marks of every marked student: { "반-번호": [[text, broken]] }.
async function marks() {
  const marked = {};
  for (const rows of await cards_rows()) for (const row of rows) if (row.marks.length) marked[row.former] = row.marks;
  return marked;
}

function row_of(former) {
  return page.locator("li[data-name]", { has: page.locator(".s-orig", { hasText: new RegExp(`^${former}$`) }) });
}

// Drags the student to the class and waits until the move is drawn.
async function drag(former, to) {
  const count = moves.length;
  await row_of(former).dragTo(card(to).locator(".class-stats"));
  await page.waitForFunction(() => !document.getElementById("content").hasAttribute("aria-busy"));
  assert.equal(moves.length, count + 1);
  await settled(page);
}

async function problems_shown() {
  return page.locator(".toast-problem .toast-text").allTextContents();
}

async function put_list(path_name, entries) {
  assert.deepEqual(await ask_service(page, "POST", path_name, entries), { ok: true });
}

test("the result view as a teacher works with it", { timeout: 240000 }, async (t) => {
  await t.test("a roster with groups is assigned", async () => {
    await page.goto(server.page_url());
    await load_roster_form(page);
    await put_list("/api/join_data", JOIN);
    await put_list("/api/sep_data", SEP);
    await page.reload();
    await page.click("#tab-result");
    await page.fill("#num-classes", String(CLASSES));
    await page.press("#num-classes", "Enter");
    await expect_toast(page, `${CLASSES}개 반으로 배정했습니다.`);
    assert.ok(await page.locator("#result-stale").isHidden());
  });

  await t.test("every group member carries its group's number", async () => {
    assert.deepEqual(await marks(), {
      "1-3": [["통1", false]],
      "2-5": [["통1", false]],
      "5-1": [["통1", false]],
      "2-1": [["분1", false]],
      "3-1": [["분1", false]],
    });
    assert.equal(await row_of("2-1").locator(".g-mark").getAttribute("title"), "분리 그룹 1그룹");
  });

  await t.test("cards and chart count boys, girls and others, and show the former-class mix", async () => {
    const with_other = await class_of("5-1");
    for (let index = 0; index < CLASSES; index++) {
      const stats = await card(index).locator(".class-stats div").evaluateAll((boxes) =>
        Object.fromEntries(boxes.map((box) => [box.querySelector("dt").textContent, box.querySelector("dd").textContent])),
      );
      const sexes = await card(index).locator("li[data-name] .s-sex").allTextContents();
      assert.deepEqual(
        [stats["총원"], stats["남"], stats["여"], stats["기타"]].map(Number),
        [sexes.length, sexes.filter((sex) => sex === "남").length, sexes.filter((sex) => sex === "여").length, index === with_other ? 1 : 0],
      );
      // Every former class has 4 or 5 students here, 2 per class when even.
      const formers = (await card(index).locator("li[data-name] .s-orig").allTextContents()).map((former) => former.split("-")[0]);
      const most = Math.max(...formers.map((former) => formers.filter((other) => other === former).length));
      assert.match(await card(index).locator(".class-mix").innerText(), new RegExp(`^기존반 최다 \\d+반 ${most}명 고르게 2명$`));
    }
    const titles = await page.locator("#chart-gender title").allTextContents();
    assert.match(titles[with_other], /^\d+반 남 \d+명, 여 \d+명, 기타 1명$/);
    assert.ok(await page.locator("#legend-other").isVisible());
  });

  await t.test("of two namesakes in a class, the dragged one moves; splitting its join group is told", async () => {
    const from = await class_of("2-5");
    assert.equal(await class_of("1-3"), from);
    // The second of the two in the list: a move by name alone would take the first.
    const [first, second] = (await cards_rows())[from].filter((row) => row.name === "김민준").map((row) => row.former);
    const [ban, bun] = second.split("-");
    const to = (from + 1) % CLASSES;
    await clear_toasts(page);
    await drag(second, to);
    assert.deepEqual(moves.at(-1), { name: "김민준", from: from + 1, to: to + 1, "반": ban, "번호": bun });
    assert.equal(await class_of(second), to);
    assert.equal(await class_of(first), from);
    const classes = [[from, "김민준, 장유진"], [to, "김민준"]].sort(([a], [b]) => a - b);
    const split = classes.map(([index, who]) => `${index + 1}반(${who})`).join(", ");
    assert.deepEqual(await problems_shown(), [`김민준 학생을 옮겨 통합 그룹 1그룹이 나뉘었습니다: ${split}.`]);
    assert.deepEqual(await marks(), {
      "1-3": [["통1", true]],
      "2-5": [["통1", true]],
      "5-1": [["통1", true]],
      "2-1": [["분1", false]],
      "3-1": [["분1", false]],
    });
    assert.equal(await row_of(second).getAttribute("data-moved"), "broke-group", "the moved student is highlighted in red");
    await row_of(second).and(page.locator(":not([data-moved])")).waitFor({ timeout: 10000 });
  });

  await t.test("a separation group broken by a drop is told; a harmless drop is not; undo clears the marks", async () => {
    const to = await class_of("3-1");
    await clear_toasts(page);
    await drag("2-1", to);
    assert.deepEqual(await problems_shown(), [`윤하준 학생을 옮겨 분리 그룹 1그룹이 깨졌습니다: ${to + 1}반에 권지유, 윤하준 학생이 함께 있습니다.`]);
    assert.deepEqual((await marks())["2-1"], [["분1", true]]);

    await clear_toasts(page);
    const bystander = (await cards_rows())[to].find((row) => !row.marks.length);
    await drag(bystander.former, (to + 1) % CLASSES);
    assert.deepEqual(await problems_shown(), []);
    assert.equal(await row_of(bystander.former).getAttribute("data-moved"), "yes");

    for (const _ of [1, 2]) {
      await page.click("#undo-button");
      await settled(page);
    }
    assert.deepEqual((await marks())["2-1"], [["분1", false]]);
  });

  await t.test("a result older than its groups is marked until it is verified", async () => {
    await page.click("#tab-groups");
    const sep = page.locator('.member-form[data-kind="sep"]');
    await sep.locator("input[name=name]").fill(names[6]);
    await sep.locator("input[name=name]").press("Enter");
    await page.locator('[data-groups="sep"] .member', { hasText: names[6] }).waitFor();
    await page.click("#tab-result");
    await drawn(page);
    assert.equal((await page.locator("#result-stale").innerText()).trim(), STALE);

    await page.reload();
    await page.locator(".class-card").first().waitFor();
    assert.ok(await page.locator("#result-stale").isVisible(), "the mark stays after a reload");

    await page.click("[data-action=verify]");
    await page.locator("#report .report-item").first().waitFor();
    assert.ok(await page.locator("#result-stale").isHidden());
    await page.reload();
    await page.locator(".class-card").first().waitFor();
    assert.ok(await page.locator("#result-stale").isHidden());
  });

  await t.test("searching marks every hit on every card, and follows a move", async () => {
    const hits = async () =>
      (await cards_rows()).flatMap((rows, index) => rows.filter((row) => row.hit).map((row) => [index, row.name]));
    await page.fill("#result-search", "김");
    await drawn(page);
    const expected = (await cards_rows()).flatMap((rows, index) => rows.filter((row) => row.name.includes("김")).map((row) => [index, row.name]));
    assert.equal(expected.length, names.filter((name) => name.includes("김")).length);
    assert.deepEqual(await hits(), expected);
    assert.equal(await page.locator("#result-found").textContent(), `${expected.length}명 찾음 · Enter로 다음`);
    assert.equal(await page.locator(".class-card.has-hit").count(), new Set(expected.map(([index]) => index)).size);

    const [from, name] = expected[0];
    const former = (await cards_rows())[from].find((row) => row.name === name).former;
    await drag(former, (from + 1) % CLASSES);
    assert.ok((await cards_rows())[(from + 1) % CLASSES].find((row) => row.former === former).hit);

    await page.fill("#result-search", "없는이름");
    await drawn(page);
    assert.deepEqual(await hits(), []);
    assert.equal(await page.locator("#result-found").textContent(), "'없는이름' 이름의 학생이 없습니다.");
    await page.fill("#result-search", "");
    await drawn(page);
    assert.equal(await page.locator(".class-card.has-hit").count(), 0);
    assert.equal(await page.locator("#result-found").textContent(), "");
  });

  await t.test("a long name is shown whole on hover and on focus", async () => {
    const name = page.locator(`li[data-name="${LONG_NAME}"] .s-name`);
    const cut = () => name.evaluate((cell) => cell.scrollWidth > cell.clientWidth);
    await page.mouse.move(0, 0);
    assert.ok(await cut(), "the long name is cut off at rest");
    await name.hover();
    assert.ok(!(await cut()));
    await page.mouse.move(0, 0);
    await page.locator(`li[data-name="${LONG_NAME}"]`).focus();
    assert.ok(!(await cut()));
  });

  await t.test("cards start above the fold on small screens and fill the width on large ones", async () => {
    for (const [width, height] of [[1280, 720], [1366, 768], [1920, 1080]]) {
      await page.setViewportSize({ width, height });
      await page.evaluate(() => window.scrollTo(0, 0));
      await drawn(page);
      const first_rows = await card(0).locator("li[data-name]").evaluateAll((rows) => rows.slice(0, 3).map((row) => row.getBoundingClientRect().bottom));
      assert.ok(Math.max(...first_rows) <= height, `${width}x${height}: the first rows are in view`);
      const [grid_right, card_right] = await page.evaluate(() => [
        document.getElementById("class-grid").getBoundingClientRect().right,
        document.querySelector(".class-card:last-child").getBoundingClientRect().right,
      ]);
      assert.ok(Math.abs(grid_right - card_right) < 1, `${width}x${height}: the cards fill the width`);
      await screenshot(page, `result-view-${width}x${height}`);
    }
  });

  await t.test("the page logged no errors", () => {
    assert.deepEqual(browser.problems, []);
  });
});
