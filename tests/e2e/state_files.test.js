// What the teacher is told of the state files: files that could not be read
// and were set aside, and a save that failed, with a mark in the status line
// that stays until a later save succeeds.

"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { after, before, test } = require("node:test");

const { open_browser } = require("./support/browser.js");
const { clear_toasts, drawn, expect_toast, screenshot, settled } = require("./support/page_checks.js");
const { Server } = require("./support/server.js");
const { close_session } = require("./support/session.js");

const STUDENT = { 반: 1, 번호: 1, 이름: "김철수", 성별: "남", 성적: 90 };

let server;
let browser;
let page;

before(async () => {
  server = new Server();
  const write = (name, text) => fs.writeFileSync(path.join(server.workdir, name), text);
  write("sep_config.json", '[{"그룹": 1, "이름": "김철수"},]');
  write("student_cache.json", JSON.stringify({ file_path: null, student_list: [STUDENT] }));
  write(
    "assign_result_cache.json",
    '{"num_classes": 1, "class_data": [[{"반": 1, "번호": 1, "이름": "김철수", "성적": NaN}]]}',
  );
  await server.start();
  browser = await open_browser();
  page = browser.page;
  await page.goto(server.page_url());
  await settled(page);
});

after(() => close_session(browser, server));

const status_line = () => page.locator("#statusbar").textContent();
const work_files = () => fs.readdirSync(server.workdir).sort();

test("files that cannot be read are set aside, and the page names each with its reason", async () => {
  const notices = await page.locator(".toast-problem .toast-text").allTextContents();
  assert.equal(notices.length, 2, notices.join("\n"));
  assert.match(notices[0], /^분리 그룹 파일\(sep_config\.json\)을 읽을 수 없어 sep_config\.json\.읽을수없음-\d{8}-\d{6}\(으\)로 옮겨 두었습니다\. JSON/);
  assert.match(notices[1], /^반 배정 결과 파일\(assign_result_cache\.json\)을 읽을 수 없어 .*성적 값이 숫자가 아닙니다: 'nan'/);
  await screenshot(page, "state_files_set_aside");
  assert.match(await status_line(), /학생 1명/);
  const files = work_files();
  assert.ok(files.some((name) => name.startsWith("sep_config.json.읽을수없음-")), files.join(" "));
  assert.ok(files.some((name) => name.startsWith("assign_result_cache.json.읽을수없음-")), files.join(" "));
  // The notices stay until the teacher closes them, and are not told twice.
  await page.waitForTimeout(200);
  assert.equal(await page.locator(".toast-problem").count(), 2);
  await page.reload();
  await settled(page);
  assert.equal(await page.locator(".toast-problem").count(), 0);
});

test("a save that fails is said at once and marked until a later save succeeds", async () => {
  // A folder where the join list's file belongs: no file can replace it.
  fs.rmSync(path.join(server.workdir, "join_config.json"), { force: true });
  fs.mkdirSync(path.join(server.workdir, "join_config.json"));
  await page.locator(".file-box [data-action=load-trial]").click();
  await page.locator(".toast-text", { hasText: "작업 내용이 저장되지 않았습니다: 같은 이름의 폴더가 있습니다" }).waitFor();
  await drawn(page);
  assert.match(await status_line(), /저장되지 않음/);
  await screenshot(page, "state_files_unsaved");
  await clear_toasts(page);

  // A reload keeps the work in memory and the mark with it.
  await page.reload();
  await settled(page);
  assert.match(await status_line(), /저장되지 않음.*학생 100명/);

  fs.rmdirSync(path.join(server.workdir, "join_config.json"));
  await page.locator(".file-box [data-action=load-trial]").click();
  await expect_toast(page, "작업 내용을 다시 저장했습니다.");
  assert.doesNotMatch(await status_line(), /저장되지 않음/);
  assert.ok(fs.statSync(path.join(server.workdir, "join_config.json")).isFile());
});
