// The page without the window's token, and pages of other sites in the same
// browser: the first says where the page works, the others can neither read
// nor change the work.

"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
const { after, before, test } = require("node:test");

const { open_browser } = require("./support/browser.js");
const { screenshot } = require("./support/page_checks.js");
const { BASE_URL, Server } = require("./support/server.js");

const ENTRY = { 그룹: 1, 반: 1, 번호: 1, 이름: "가" };
const ON_DISK = [{ 그룹: 9, 반: 9, 번호: 9, 이름: "디스크" }];

// A page of another site that tries everything a page can do to the service
// without scripts of the service's own: a picture, a form, fetches with the
// browser's cookies. Its title becomes "done" once every attempt has ended,
// and window.read holds what a read brought back.
const FOREIGN_PAGE = `<!doctype html><meta charset="utf-8">
<iframe name="sink"></iframe>
<form id="form" method="post" action="${BASE_URL}/api/clear_all" target="sink"><input name="a" value="1"></form>
<script>
const service = "${BASE_URL}";
const ended = (promise) => promise.then(() => {}, () => {});
const picture = new Promise((resolve) => {
  const img = new Image();
  img.onload = img.onerror = resolve;
  img.src = service + "/api/init";
});
const form = new Promise((resolve) => {
  document.querySelector("iframe").onload = resolve;
  document.getElementById("form").submit();
});
window.read = null;
const reading = fetch(service + "/api/sep_data", { credentials: "include" })
  .then((reply) => reply.text())
  .then((text) => (window.read = text));
const writes = [
  fetch(service + "/api/clear_all", { method: "POST", mode: "no-cors", credentials: "include", body: "{}" }),
  fetch(service + "/api/sep_data", { method: "POST", mode: "no-cors", credentials: "include", body: "[]",
    headers: { "Content-Type": "text/plain" } }),
];
Promise.all([picture, form, ended(reading), ...writes.map(ended)]).then(() => (document.title = "done"));
</script>`;

let server;
let browser;
let foreign_sites = [];

// A web server of another site on `host`, on a port of its own.
function start_foreign_site(host) {
  const site = http.createServer((_, reply) => {
    reply.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
    reply.end(FOREIGN_PAGE);
  });
  return new Promise((resolve) => site.listen(0, host, () => resolve(site)));
}

before(async () => {
  server = new Server();
  await server.start();
  await server.ask("POST", "/api/sep_data", [ENTRY]);
  browser = await open_browser();
  foreign_sites = await Promise.all(["127.0.0.1", "127.0.0.2"].map(start_foreign_site));
});

after(async () => {
  for (const site of foreign_sites) site.close();
  await browser?.close();
  await server?.stop();
});

test("a page opened without the token says it works only in the program's window", async () => {
  const page = await browser.page.context().newPage();
  await page.goto(`${BASE_URL}/`);
  const notice = page.locator("#outside-window");
  await notice.waitFor();
  assert.match(await notice.textContent(), /학급편성 프로그램의 창에서만 쓸 수 있습니다/);
  await page.keyboard.press("Escape");
  assert.ok(await notice.isVisible(), "the notice stays");
  assert.equal(await page.locator(".toast").count(), 0);
  await screenshot(page, "outside-window");
  await page.close();
});

test("foreign pages beside the window's page can neither read nor change the work", async () => {
  const window_page = browser.page;
  await window_page.goto(server.page_url());
  await window_page.locator("#view-roster:not([hidden])").waitFor();
  assert.equal(new URL(window_page.url()).search, "", "the token leaves the address");
  // What a reload of the state files (GET /api/init) would bring in.
  fs.writeFileSync(path.join(server.workdir, "sep_config.json"), JSON.stringify(ON_DISK));

  for (const site of foreign_sites) {
    const { address, port } = site.address();
    const foreign = await browser.page.context().newPage();
    await foreign.goto(`http://${address}:${port}/`);
    await foreign.waitForFunction(() => document.title === "done", null, { timeout: 30000 });
    assert.equal(await foreign.evaluate(() => window.read), null, `a read from ${address}`);
    await foreign.close();
  }

  assert.deepEqual(await server.ask("GET", "/api/sep_data"), [ENTRY]);
  const from_window = await window_page.evaluate(() => fetch("/api/sep_data").then((reply) => reply.json()));
  assert.deepEqual(from_window, [ENTRY], "the window's page still works");
});
