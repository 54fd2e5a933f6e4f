// Debian's chromium, headless, driven by playwright-core with a fresh profile;
// every console error and page error is collected for the tests to check.

"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");

let chromium;
try {
  ({ chromium } = require("playwright-core"));
} catch {
  throw new Error("playwright-core is missing: run `npm ci` in the repository first");
}

const VIEWPORT = { width: 1270, height: 800 };

async function open_browser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "hakgeup-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: "/usr/bin/chromium",
    headless: true,
    viewport: VIEWPORT,
    locale: "ko-KR",
    args: [
      "--headless",
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
  const page = context.pages()[0] ?? (await context.newPage());
  const problems = [];
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(`console: ${message.text()}`);
  });
  page.on("pageerror", (error) => problems.push(`page: ${error.message}`));
  return {
    page,
    problems,
    async close() {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

module.exports = { VIEWPORT, open_browser };
