// What the page tells a teacher about the roster and the groups before an
// assignment: scores it cannot read and genders it places nowhere, marked in
// the roster table; boys, girls and the rest counted apart; group members
// that name no roster student or several, marked and counted; groups as the
// assignment groups them; and warnings that do not stop the assignment.

"use strict";

const assert = require("node:assert/strict");
const { after, before, test } = require("node:test");

const { ask_service, drawn, expect_toast, screenshot, settled } = require("./support/page_checks.js");
const { close_session, load_roster_form, open_roster_session } = require("./support/session.js");
const { read_workbook } = require("./support/workbooks.js");

const STUDENTS = 50;
// Students 2 and 8 have scores that are no numbers; 4 and 5 a gender that is
// neither "남" nor "여" ("남 " has a space). 25 boys and 25 girls before that.
const CELLS = [
  [2, "성적", "팔십"],
  [8, "성적", "85점"],
  [4, "성별", "M"],
  [5, "성별", "남 "],
];
let server;
let browser;
let page;
let names;

before(async () => {
  let roster_path;
  ({ server, browser, page, roster_path } = await open_roster_session(STUDENTS, { cells: CELLS }));
  names = read_workbook(roster_path)["성적기초자료"].slice(1).map((row) => row[2]);
});

after(() => close_session(browser, server));

// The student at roster index i as the page names it: "#3 홍길동".
const student = (index) => `#${index + 1} ${names[index]}`;
// A group entry that names roster index i by its 반 and 번호.
const by_key = (group, index) => ({ "그룹": group, "반": (index % 10) + 1, "번호": Math.floor(index / 10) + 1, "이름": names[index] });

async function put_list(path_name, entries) {
  assert.deepEqual(await ask_service(page, "POST", path_name, entries), { ok: true });
}

test("the page marks and warns before an assignment", { timeout: 180000 }, async (t) => {
  await page.goto(server.page_url());

  await t.test("unreadable scores and other genders are marked in the roster right after the load", async () => {
    await load_roster_form(page);
    const marked = await page.locator("#roster-rows tr[aria-rowindex]").evaluateAll((rows) => {
      const heads = [...document.querySelectorAll("#roster-head th")].map((th) => th.textContent);
      return rows.flatMap((row) =>
        [...row.cells]
          .map((cell, column) => [cell, column])
          .filter(([cell]) => cell.matches(".cell-error, .cell-warning"))
          .map(([cell, column]) => [row.cells[0].textContent, heads[column], cell.className.includes("error") ? "error" : "warning"]),
      );
    });
    assert.deepEqual(marked, [
      ["3", "성적", "error"],
      ["5", "성별", "warning"],
      ["6", "성별", "warning"],
      ["9", "성적", "error"],
    ]);
    assert.deepEqual(await page.locator("#roster-checks li").allTextContents(), [
      `성적이 숫자가 아닌 학생이 2명 있어 이대로는 배정할 수 없습니다: ${student(2)}('팔십'), ${student(8)}('85점'). 명단 파일에서 고친 뒤 다시 불러오세요.`,
      `성별이 '남'이나 '여'가 아닌 학생 2명은 분리·통합 그룹에 없으면 어느 반에도 배정되지 않습니다: ${student(4)}('M'), ${student(5)}('남 ')`,
    ]);
    await screenshot(page, "checks-01-roster-marks");
  });

  await t.test("boys, girls and the rest are counted apart", async () => {
    const chips = (await page.locator("#roster-summary .chip").allTextContents()).map((text) => text.replace(/\s+/g, " ").trim());
    assert.deepEqual(chips, [`총 ${STUDENTS}명`, "남 24", "여 24", "기타 2"]);
    assert.match(await page.locator("#statusbar").textContent(), /학생 50명 \(남 24 · 여 24 · 기타 2\)/);
  });

  // Separation group 1 holds three students by key (one of them under the
  // id true, which the assignment takes for 1), a shared name and, under the
  // text id "1" (a group of its own), a name nobody has. Join group 2 holds
  // two of the separated students; join group 3 fourteen others.
  const sep = [by_key(1, 10), by_key(true, 11), by_key(1, 12), { "그룹": 1, "이름": "김민준" }, { "그룹": "1", "이름": "없는학생" }];
  const join = [by_key(2, 10), by_key(2, 11), ...Array.from({ length: 14 }, (_, k) => by_key(3, 22 + k))];

  await t.test("group members are grouped as the assignment does, and marked when they name nobody or several", async () => {
    await put_list("/api/sep_data", sep);
    await put_list("/api/join_data", join);
    await page.reload();
    await page.click("#tab-groups");
    await drawn(page);
    const cards = await page.locator('[data-groups="sep"] .group-card').evaluateAll((cards) =>
      cards.map((card) => ({
        title: card.querySelector("h3").textContent,
        twin: card.querySelector(".group-twin")?.textContent ?? "",
        // The form adds whole numbers, so only a group with a number id takes them.
        can_add: card.querySelector("[data-action=pick-group]") !== null,
        members: [...card.querySelectorAll(".member")].map((member) => [
          member.querySelector(".member-name").textContent,
          member.querySelector(".member-flag")?.textContent ?? "",
        ]),
      })),
    );
    assert.deepEqual(cards, [
      {
        title: "1그룹",
        twin: "번호가 같은 다른 그룹",
        can_add: true,
        members: [[names[10], ""], [names[11], ""], [names[12], ""], ["김민준", "같은 이름 2명"]],
      },
      { title: "1그룹", twin: "번호가 같은 다른 그룹", can_add: false, members: [["없는학생", "명단에 없음"]] },
    ]);
    assert.equal(await page.locator('.group-sep [data-count]').textContent(), "2개 · 5명 · 확인 필요 2명");
    assert.equal(await page.locator('.group-join [data-count]').textContent(), "2개 · 16명");
    // The sidebar counts in the panels' words.
    assert.equal(await page.locator("#nav-count-groups").textContent(), "4개 · 21명");
    await screenshot(page, "checks-02-group-marks");
  });

  const always = [
    `성적이 숫자가 아닌 학생이 2명 있어 이대로는 배정할 수 없습니다: ${student(2)}('팔십'), ${student(8)}('85점'). 명단 파일에서 고친 뒤 다시 불러오세요.`,
    `성별이 '남'이나 '여'가 아닌 학생 2명은 분리·통합 그룹에 없으면 어느 반에도 배정되지 않습니다: ${student(4)}('M'), ${student(5)}('남 ')`,
    "분리 그룹의 1명은 명단에 없는 학생이라 분리 조건에서 빠집니다: 1그룹 없는학생",
    "분리 그룹의 1명은 같은 이름의 학생이 여럿이라 누구인지 알 수 없어 분리 조건에서 빠집니다. 그룹에서 빼고 다시 넣어 학생을 고르세요: 1그룹 김민준(2명)",
  ];
  const contradiction = `${student(10)}, ${student(11)} 학생은 분리 1그룹과 통합 2그룹에 함께 있어 두 조건을 모두 지킬 수 없습니다.`;
  const cases = [
    { classes: "2", extra: ["분리 그룹 1그룹은 3명인데 학급은 2개라 모두 다른 반에 둘 수 없습니다."] },
    { classes: "4", extra: ["통합 그룹 3그룹은 14명이라 4개 반의 한 반 인원(13명)보다 많습니다."] },
  ];
  for (const { classes, extra } of cases) {
    await t.test(`before an assignment into ${classes} classes the page warns`, async () => {
      await page.click("#tab-result");
      await page.fill("#num-classes", classes);
      await drawn(page);
      assert.ok(await page.locator("#assign-checks details").evaluate((details) => details.open));
      assert.equal(await page.locator("#assign-checks .checks-count").textContent(), `${always.length + extra.length + 1}건`);
      assert.deepEqual(await page.locator("#assign-checks li").allTextContents(), [...always, ...extra, contradiction]);
    });
  }

  await t.test("the warnings do not stop the assignment, which the service then refuses for the score", async () => {
    await screenshot(page, "checks-03-before-assign");
    await page.press("#num-classes", "Enter");
    await expect_toast(page, "성적 값이 숫자가 아닙니다: '팔십'");
  });

  await t.test("the page logged no errors", () => {
    assert.deepEqual(browser.problems, []);
  });
});
