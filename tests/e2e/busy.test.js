// The page waits for a request from the start, but shows that it waits (the
// title bar's label, the running bar, faded controls) only once the request
// has taken 150 ms, so that quick actions do not flicker. The page's clock is
// faked and the request held, so that nothing here depends on the machine's speed.

"use strict";

const assert = require("node:assert/strict");
const { after, before, test } = require("node:test");

const { close_session, open_session } = require("./support/session.js");

let server;
let browser;
let page;

before(async () => ({ server, browser, page } = await open_session()));

after(() => close_session(browser, server));

// Holds every request to `path` until the returned release() is called;
// `arrived` resolves once the first one has been sent.
async function hold(path) {
  let release;
  const released = new Promise((resolve) => (release = resolve));
  let arrived;
  const first = new Promise((resolve) => (arrived = resolve));
  await page.route(`**${path}`, async (route) => {
    arrived();
    await released;
    await route.continue();
  });
  return { arrived: first, release };
}

function busy_state() {
  return page.evaluate(() => ({
    waiting: document.getElementById("content").hasAttribute("aria-busy"),
    shown: document.body.classList.contains("is-busy"),
    label: document.getElementById("busy").textContent,
  }));
}

// Polls from outside the page, whose own timers stand still.
async function until_idle() {
  while ((await busy_state()).waiting) await new Promise((resolve) => setTimeout(resolve, 20));
}

test("busy feedback appears only for requests longer than 150 ms", { timeout: 120000 }, async (t) => {
  await page.clock.install({ time: new Date("2026-03-02T09:00:00") });
  await page.clock.pauseAt(new Date("2026-03-02T09:00:01"));

  await t.test("a request shown after 150 ms: the page's own load", async () => {
    const init = await hold("/api/init");
    await page.goto(server.page_url());
    await init.arrived;
    await page.clock.runFor(149);
    assert.deepEqual(await busy_state(), { waiting: true, shown: false, label: "" });
    await page.clock.runFor(1);
    assert.deepEqual(await busy_state(), { waiting: true, shown: true, label: "저장된 작업을 불러오는 중…" });
    init.release();
    await until_idle();
    assert.deepEqual(await busy_state(), { waiting: false, shown: false, label: "" });
  });

  await t.test("a request that ends sooner never shows it", async () => {
    const template = await hold("/api/download_template");
    await page.click(".file-box [data-action=save-template]");
    await template.arrived;
    await page.clock.runFor(100);
    template.release();
    await until_idle();
    await page.clock.runFor(1000);
    assert.deepEqual(await busy_state(), { waiting: false, shown: false, label: "" });
  });

  assert.deepEqual(browser.problems, []);
});
