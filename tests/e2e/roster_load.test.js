// Loading a roster as a teacher meets it: the trial roster in one click, a
// workbook that holds no roster previewed with what is missing and the roster form offered, a
// question before a new roster ends a result, and number fields that say in
// the page's own words what is wrong.

"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { after, before, test } = require("node:test");

const { ask_service, drawn, expect_toast, screenshot, settled } = require("./support/page_checks.js");
const { close_session, open_session } = require("./support/session.js");
const { make_roster } = require("./support/workbooks.js");

let server;
let browser;
let page;
const posted = [];

before(async () => {
  ({ server, browser, page } = await open_session());
  page.on("request", (request) => {
    if (request.method() === "POST") posted.push(new URL(request.url()).pathname);
  });
});

after(() => close_session(browser, server));

const modal = () => page.locator("#modal");

async function modal_text() {
  await modal().locator(".modal-title").waitFor();
  return {
    title: await modal().locator(".modal-title").textContent(),
    message: await modal().locator(".modal-message").textContent(),
    choices: await modal().locator(".modal-choices .choice-label").allTextContents(),
    cancel: await modal().locator(".modal-actions button").textContent(),
  };
}

function workbook(name, count, options) {
  const file = path.join(server.root, name);
  make_roster(file, count, options);
  return file;
}

test("loading a roster", { timeout: 180000 }, async (t) => {
  await page.goto(server.page_url());

  await t.test("the trial roster loads from the empty start without a file dialog", async () => {
    await page.locator("#roster-empty [data-action=load-trial]").click();
    await expect_toast(page, "학생 100명을 불러왔습니다: 체험용_학생명단.xlsx");
    assert.equal(await page.locator("#file-name").textContent(), "체험용_학생명단.xlsx");
    assert.equal(await page.locator(".roster-table").getAttribute("aria-rowcount"), "101");
    assert.deepEqual(server.dialog_calls(), []);
    assert.ok(await page.locator("#roster-checks").isHidden());
  });

  // Files that hold no roster the import can read are previewed with what is
  // missing, the roster stays, and the roster form is offered.
  const not_rosters = [
    {
      what: "a sheet with no student",
      file: () => workbook("빈시트.xlsx", 0, { sheet: "Sheet1" }),
      found: "학생이 한 명도 없습니다",
      async then() {
        const form = path.join(server.root, "양식.xlsx");
        server.answer_dialog(form);
        await page.locator("#view-import [data-action=save-template]").click();
        await expect_toast(page, "명단 양식을 저장했습니다: 양식.xlsx");
        assert.ok(fs.existsSync(form));
      },
    },
    {
      what: "a workbook whose first sheet holds other columns",
      file: () => workbook("국어수학.xlsx", 4, { sheet: "과목별", header: ["학년", "번호", "이름", "국어", "수학"] }),
      found: "반과 번호 열, 또는 학번 열이 없습니다",
      async then() {
        await screenshot(page, "roster-load-01-columns-missing");
        assert.ok(await page.locator("#import-apply").isDisabled());
        assert.ok((await page.locator("#import-warnings").textContent()).includes("성적 열이 없어"));
      },
    },
  ];
  for (const { what, file, found, then } of not_rosters) {
    await t.test(`${what} is previewed with what is missing, and the roster stays`, async () => {
      server.answer_dialog(file());
      await page.click(".file-box [data-action=load-roster]");
      await page.locator("#import-errors").waitFor();
      assert.ok((await page.locator("#import-errors").textContent()).includes(found));
      assert.equal(await page.locator(".toast-problem").count(), 0);
      assert.equal(await page.locator("#nav-count-roster").textContent(), "100");
      await then();
      await page.locator("#view-import [data-action=import-cancel]").click();
    });
  }

  const roster_path = workbook("학생기초자료.xlsx", 30);

  await t.test("with a result, a new roster is loaded only after the teacher agrees", async () => {
    server.answer_dialog(roster_path);
    await page.click(".file-box [data-action=load-roster]");
    await expect_toast(page, "학생 30명을 불러왔습니다");
    await page.click("#tab-result");
    await page.fill("#num-classes", "3");
    await page.press("#num-classes", "Enter");
    await expect_toast(page, "3개 반으로 배정했습니다.");
    // One hand adjustment, made where the page does not see it.
    await ask_service(page, "POST", "/api/reorder_classes", { src: 0, tgt: 2 });
    await page.reload();
    await page.waitForFunction(() => document.getElementById("undo-count").textContent === "1");

    const dialogs = server.dialog_calls().length;
    await page.click(".file-box [data-action=load-roster]");
    assert.deepEqual(await modal_text(), {
      title: "새 명단을 불러올까요?",
      message:
        "새 명단을 불러오면 다음이 지워지고, 되돌릴 수 없습니다.\n" +
        "· 배정 결과 3개 반\n" +
        "· 배정 뒤 바꾼 내용 1단계 (되돌리기 기록)\n" +
        "분리·통합 그룹과 학급 수는 그대로 남습니다. 결과를 남기려면 먼저 결과 엑셀 저장을 하세요.",
      choices: ["새 명단 불러오기"],
      cancel: "취소",
    });
    await screenshot(page, "roster-load-02-confirm");
    await modal().locator(".modal-actions button").click();
    await drawn(page);
    assert.equal(server.dialog_calls().length, dialogs);
    assert.equal(await page.locator(".class-card").count(), 3);
    assert.equal(await page.locator("#undo-count").textContent(), "1");

    await page.click(".file-box [data-action=load-roster]");
    await modal().locator(".modal-choices button").click();
    await expect_toast(page, "학생 30명을 불러왔습니다");
    assert.equal(server.dialog_calls().length, dialogs + 1);
    assert.equal(await page.locator("#nav-count-result").textContent(), "");
    assert.ok(await page.locator("#result-body").isHidden());
  });

  // Each field with what it holds, after the fields named in `others`.
  const group_form = (group, name) => ({ '.group-sep input[name="group"]': group, '.group-sep input[name="name"]': name });
  const fields = [
    { view: "#tab-result", input: "#num-classes", value: "", message: "학급 수를 입력하세요." },
    { view: "#tab-result", input: "#num-classes", value: "0", message: "학급 수는 1 이상의 정수로 입력하세요." },
    { view: "#tab-result", input: "#num-classes", value: "2.5", message: "학급 수는 1 이상의 정수로 입력하세요." },
    {
      view: "#tab-groups",
      others: group_form("", "김민준"),
      input: '.group-sep input[name="group"]',
      value: "-1",
      message: "그룹 번호는 1 이상의 정수로 입력하세요.",
    },
    {
      view: "#tab-groups",
      others: group_form("", "김민준"),
      input: '.group-sep input[name="group"]',
      value: "",
      message: "그룹 번호를 입력하세요.",
    },
    {
      view: "#tab-groups",
      others: group_form("1", ""),
      input: '.group-sep input[name="name"]',
      value: "",
      message: "학생 이름을 입력하세요.",
    },
  ];
  for (const { view, others = {}, input, value, message } of fields) {
    await t.test(`${input} holding '${value}' is answered in the page's words: ${message}`, async () => {
      await page.click(view);
      for (const [selector, text] of Object.entries(others)) await page.fill(selector, text);
      const field = page.locator(input);
      await field.fill(value);
      const before = posted.length;
      await field.press("Enter");
      const note = field.locator("xpath=ancestor::label").locator(".field-message");
      assert.equal(await note.textContent(), message);
      assert.equal(await field.getAttribute("aria-invalid"), "true");
      assert.ok(await field.evaluate((element) => element === document.activeElement));
      assert.equal(posted.length, before);
      await field.pressSequentially("3");
      assert.equal(await note.count(), 0);
      assert.equal(await field.getAttribute("aria-invalid"), null);
    });
  }

  await t.test("the page logged no errors", async () => {
    await settled(page);
    assert.deepEqual(browser.problems, []);
  });
});
