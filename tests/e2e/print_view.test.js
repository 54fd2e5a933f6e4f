// The printed class lists: the "인쇄" button asks whether scores go along and
// opens the window's print dialog; what it prints is one class per A4 page,
// each with its title line and its students. Chromium prints the page to a
// PDF, and poppler's tools read it back page by page.

"use strict";

const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const { after, before, test } = require("node:test");

const { SCREENSHOT_DIR, ask_service, expect_toast } = require("./support/page_checks.js");
const { close_session, load_roster_form, open_roster_session } = require("./support/session.js");

// Classes as large as a school's: 44 students each.
const STUDENTS = 88;
const CLASSES = 2;
// A4 in PostScript points; Chromium rounds it to its own units.
const A4 = [595.3, 841.9];
let server;
let browser;
let page;

before(async () => {
  // One student of another 성별 in a join group, so that it is placed.
  ({ server, browser, page } = await open_roster_session(STUDENTS, { cells: [[4, "성별", "M"]] }));
  // The print dialog is the window's; here it only counts its calls.
  await page.addInitScript(() => {
    window.print_calls = 0;
    window.print = () => window.print_calls++;
  });
});

after(() => close_session(browser, server));

// Prints the page to a PDF: the number of its pages, their size, and the
// text of each page.
async function print_to_pdf(name) {
  const pdf = path.join(server.root, `${name}.pdf`);
  await page.pdf({ path: pdf, format: "A4", preferCSSPageSize: true });
  const info = execFileSync("pdfinfo", [pdf], { encoding: "utf8" });
  const pages = Number(info.match(/^Pages:\s+(\d+)/m)[1]);
  const size = info.match(/^Page size:\s+([\d.]+) x ([\d.]+) pts/m).slice(1).map(Number);
  const texts = [];
  for (let number = 1; number <= pages; number++) {
    texts.push(execFileSync("pdftotext", ["-layout", "-f", String(number), "-l", String(number), pdf, "-"], { encoding: "utf8" }));
  }
  // The pages as pictures, to look at.
  fs.mkdirSync(SCREENSHOT_DIR, { recursive: true });
  execFileSync("pdftoppm", ["-png", "-r", "50", pdf, path.join(SCREENSHOT_DIR, name)]);
  return { pages, size, texts };
}

// Chooses in the print question, and waits for the print dialog to be asked for.
async function print_with(choice) {
  const calls = await page.evaluate(() => window.print_calls);
  await page.click("#print-button");
  await page.locator("#modal .modal-choices button", { hasText: choice }).click();
  await page.waitForFunction((before_calls) => window.print_calls === before_calls + 1, calls);
}

function words(line) {
  return line.trim().split(/\s+/);
}

test("the result prints one class per A4 page", { timeout: 180000 }, async (t) => {
  let result;

  await t.test("the print button waits for a result", async () => {
    await page.goto(server.page_url());
    await load_roster_form(page);
    await ask_service(page, "POST", "/api/join_data", [
      { "그룹": 1, "반": 5, "번호": 1, "이름": "장유진" },
      { "그룹": 1, "반": 6, "번호": 1, "이름": "황현우" },
    ]);
    await page.reload();
    await page.click("#tab-result");
    assert.ok(await page.locator("#print-button").isDisabled());
    await page.fill("#num-classes", String(CLASSES));
    await page.press("#num-classes", "Enter");
    await expect_toast(page, `${CLASSES}개 반으로 배정했습니다.`);
    assert.ok(await page.locator("#print-button").isEnabled());
    ({ result } = await ask_service(page, "GET", "/api/init"));
  });

  await t.test("without scores: a title line and the table of each class on its own page", async () => {
    await print_with("성적 없이 인쇄");
    const { pages, size, texts } = await print_to_pdf("print-without-scores");
    size.forEach((length, index) => assert.ok(Math.abs(length - A4[index]) < 1, `page size ${size.join(" x ")}`));
    assert.equal(pages, CLASSES);
    texts.forEach((text, index) => {
      const stats = result.stats[index];
      const rows = result.list.filter((row) => row["배정학급"] === stats["학급"]);
      const lines = text.split("\n").filter((line) => line.trim());
      const others = rows.filter((row) => row["성별"] !== "남" && row["성별"] !== "여").length;
      const counts = [`${stats["총원"]}명`, `남 ${stats["남"]}명`, `여 ${stats["여"] - others}명`, ...(others ? [`기타 ${others}명`] : [])];
      assert.deepEqual(words(lines[0]), [stats["학급"], ...counts.join(" · ").split(" ")]);
      assert.deepEqual(words(lines[1]), ["번호", "이름", "성별", "기존반", "기존번호"]);
      assert.deepEqual(
        lines.slice(2).map(words),
        rows.map((row) => [String(row["번호"]), row["이름"], row["성별"], row["기존반"], row["기존번호"]]),
      );
    });
  });

  await t.test("with scores when the teacher chooses so", async () => {
    await print_with("성적 포함 인쇄");
    const { pages, texts } = await print_to_pdf("print-with-scores");
    assert.equal(pages, CLASSES);
    const lines = texts[0].split("\n").filter((line) => line.trim());
    assert.deepEqual(words(lines[1]), ["번호", "이름", "성별", "기존반", "기존번호", "성적"]);
    const first = result.list[0];
    assert.deepEqual(words(lines[2]), [String(first["번호"]), first["이름"], first["성별"], first["기존반"], first["기존번호"], first["성적"].toFixed(1)]);
  });

  await t.test("a print the page did not start prints the lists without scores", async () => {
    const { pages, texts } = await print_to_pdf("print-from-the-window");
    assert.equal(pages, CLASSES);
    assert.ok(!texts[0].includes("성적"));
  });

  await t.test("printing leaves the page as it was, without errors", async () => {
    assert.ok(await page.locator(".class-card").first().isVisible());
    assert.deepEqual(browser.problems, []);
  });
});
