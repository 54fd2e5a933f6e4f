// Names a teacher brings into a group list on a 1366x768 laptop: a column of
// names pasted from a spreadsheet is added name by name, and the names not in
// the roster or shared by several students are told; the choice among
// namesakes keeps to the 반 the teacher typed.

"use strict";

const assert = require("node:assert/strict");
const { after, before, test } = require("node:test");

const { ask_service, expect_toast, settled } = require("./support/page_checks.js");
const { close_session, open_roster_session } = require("./support/session.js");
const { read_workbook } = require("./support/workbooks.js");

let server;
let browser;
let page;
let roster;

before(async () => {
  let roster_path;
  ({ server, browser, page, roster_path } = await open_roster_session(60));
  roster = read_workbook(roster_path)["성적기초자료"].slice(1);
  await page.setViewportSize({ width: 1366, height: 768 });
});

after(() => close_session(browser, server));

const form = (kind) => page.locator(`.member-form[data-kind="${kind}"]`);
const sep_entries = () => ask_service(page, "GET", "/api/sep_data");

// Pastes text into the name field as a copy from a spreadsheet arrives;
// false when the page took the paste over from the field.
function paste(kind, text) {
  return form(kind)
    .locator("input[name=name]")
    .evaluate((input, pasted) => {
      input.focus();
      const data = new DataTransfer();
      data.setData("text/plain", pasted);
      return input.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
    }, text);
}

test("names brought into the group lists", { timeout: 120000 }, async (t) => {
  await page.goto(server.page_url());
  await page.click(".file-box [data-action=load-roster]");
  await expect_toast(page, "학생 60명을 불러왔습니다");
  await page.click("#tab-groups");
  const name = (index) => roster[index][2];

  await t.test("a pasted column adds the names found and tells the rest", async () => {
    // Three names the roster holds once, one it lacks, one it holds twice.
    await paste("sep", `${name(5)}\r\n${name(6)}\r\n없는학생\r\n김민준\r\n${name(7)}\r\n`);
    const dialog = page.locator("#modal");
    await dialog.locator(".modal-title", { hasText: "붙여 넣은 이름" }).waitFor();
    const message = await dialog.locator(".modal-message").textContent();
    assert.match(message, /이름 5개 가운데 3명을 분리 그룹 1그룹에 넣었습니다\./);
    assert.match(message, /명단에 없는 이름: 없는학생/);
    assert.match(message, /같은 이름의 학생이 여럿인 이름: 김민준 \(2명\)/);
    await dialog.locator(".modal-actions button").click();
    await settled(page);
    assert.deepEqual(
      (await sep_entries()).map((entry) => [entry["그룹"], entry["반"], entry["번호"], entry["이름"]]),
      [5, 6, 7].map((index) => [1, roster[index][0], roster[index][1], name(index)]),
    );
    assert.equal(await page.locator('[data-groups="sep"] .member').count(), 3);
    assert.equal(await page.evaluate(() => document.activeElement.name), "name");
  });

  await t.test("names in a row, split by tabs or commas, all found: one short message", async () => {
    await form("join").locator("input[name=group]").fill("2");
    await paste("join", `${name(10)}\t${name(11)}, ${name(12)}`);
    await expect_toast(page, "통합 그룹 2그룹에 3명을 넣었습니다.");
    const join = await ask_service(page, "GET", "/api/join_data");
    assert.deepEqual(join.map((entry) => [entry["그룹"], entry["이름"]]), [[2, name(10)], [2, name(11)], [2, name(12)]]);
  });

  await t.test("a single pasted name is left to the field", async () => {
    assert.equal(await paste("sep", `${name(20)}\r\n`), true);
    assert.equal(await paste("sep", ` ${name(20)} `), true);
    assert.equal((await sep_entries()).length, 3);
  });

  await t.test("a namesake with the 반 typed is that 반's student, without a question", async () => {
    const sep = form("sep");
    await sep.locator("input[name=name]").fill("김민준");
    await sep.locator("input[name=ban]").fill("2");
    await sep.locator("input[name=name]").press("Enter");
    await page.locator('[data-groups="sep"] .member', { hasText: "2반 5번" }).waitFor();
    assert.ok(await page.locator("#modal").evaluate((dialog) => !dialog.open));
  });

  await t.test("a 반 that holds no such student is said, and every namesake offered", async () => {
    const join = form("join");
    await join.locator("input[name=name]").fill("김민준");
    await join.locator("input[name=ban]").fill("7");
    await join.locator("input[name=name]").press("Enter");
    const dialog = page.locator("#modal");
    await dialog.locator(".modal-title", { hasText: "같은 이름의 학생" }).waitFor();
    assert.match(await dialog.locator(".modal-message").textContent(), /^7반에는 '김민준' 학생이 없습니다\. /);
    assert.deepEqual(
      (await dialog.locator(".choice-label").allTextContents()).map((text) => text.trim()),
      ["1반 3번 김민준", "2반 5번 김민준"],
    );
    await page.keyboard.press("Escape");
  });

  await t.test("the page logged no errors", () => {
    assert.deepEqual(browser.problems, []);
  });
});
