// Small waits and records shared by the browser tests.

"use strict";

const fs = require("node:fs");
const path = require("node:path");
const { BUILD_DIR } = require("./server.js");

const SCREENSHOT_DIR = path.join(BUILD_DIR, "e2e-screenshots");

async function screenshot(page, name) {
  fs.mkdirSync(SCREENSHOT_DIR, { recursive: true });
  await page.screenshot({ path: path.join(SCREENSHOT_DIR, `${name}.png`) });
}

// Waits for a toast that holds the text, then clears the toasts so that the
// next check sees only newer ones.
async function expect_toast(page, text) {
  await page.locator(".toast-text", { hasText: text }).first().waitFor({ timeout: 15000 });
  await page.evaluate(() => document.querySelectorAll(".toast").forEach((toast) => toast.remove()));
}

// Waits until the page is idle again after a request.
async function settled(page) {
  await page.waitForFunction(() => !document.body.classList.contains("is-busy"), null, { timeout: 30000 });
}

module.exports = { SCREENSHOT_DIR, expect_toast, screenshot, settled };
