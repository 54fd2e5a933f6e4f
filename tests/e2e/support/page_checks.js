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
  await page.evaluate(() => document.querySelectorAll(".toast").forEach((toast) => toast.remove()));
}

// Waits until the page is idle again after a request and has drawn its reply.
async function settled(page) {
  await page.waitForFunction(() => !document.getElementById("content").hasAttribute("aria-busy"), null, {
    timeout: 30000,
  });
  await drawn(page);
}

module.exports = { SCREENSHOT_DIR, drawn, expect_toast, screenshot, settled };
