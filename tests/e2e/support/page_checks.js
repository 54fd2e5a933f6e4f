// Small waits and records shared by the browser tests.

"use strict";

const fs = require("node:fs");
const path = require("node:path");
const { BUILD_DIR } = require("./server.js");

const SCREENSHOT_DIR = path.join(BUILD_DIR, "e2e-screenshots");

async function screenshot(page, name) {
  fs.mkdirSync(SCREENSHOT_DIR, { recursive: true });
  await page.screenshot({ path: path.join(SCREENSHOT_DIR, `${name}.png`), caret: "initial" });
}

// The page draws a change of its state in the next animation frame: waits
// until that frame has run.
function drawn(page) {
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
}

// Waits for a toast that holds the text and for the change it reports to be
// drawn, then clears the toasts so that the next check sees only newer ones.
async function expect_toast(page, text) {
  await page.locator(".toast-text", { hasText: text }).first().waitFor({ timeout: 15000 });
  await drawn(page);
  await clear_toasts(page);
}

function clear_toasts(page) {
  return page.evaluate(() => document.querySelectorAll(".toast").forEach((toast) => toast.remove()));
}

// Sends a request to the service from the page, where the page does not see
// it, and resolves with the reply's JSON; `body` is sent as JSON when given.
function ask_service(page, method, url, body) {
  return page.evaluate(
    ([method, url, body]) =>
      fetch(url, body === null ? { method } : { method, headers: { "Content-Type": "application/json" }, body: JSON.stringify(body) }).then(
        (reply) => reply.json(),
      ),
    [method, url, body ?? null],
  );
}

// Waits until the page is idle again after a request and has drawn its reply.
async function settled(page) {
  await page.waitForFunction(() => !document.getElementById("content").hasAttribute("aria-busy"), null, {
    timeout: 30000,
  });
  await drawn(page);
}

module.exports = { SCREENSHOT_DIR, ask_service, clear_toasts, drawn, expect_toast, screenshot, settled };
